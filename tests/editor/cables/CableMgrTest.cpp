// The cable layer: made only when the product offers cables, connecting and removing
// with the module told in order at both API levels, refused joins, new-cable colours and
// the settings that drive the signal dots and the width.
#include "support/CableFixture.h"

// Runs the cable layer through the fixture's core and a recording module. A typical case makes
// jacks with MakeJack, joins them with Connect, then compares the layer's state and the module's
// call log with what is expected. The log is shared by all steps of a case, so it is emptied just
// before the step under test. Joins leave no undo step unless they ask for one, which the refusal
// and removal cases rely on when they check the undo history.
class CableMgrTest : public CableFixture {};

TEST_F (CableMgrTest, ThePanelMakesNoLayerWhileTheProductOffersNoCables)
{
    // The preferences are one shared instance, so the option has to be off before the second core
    // below creates its host.
    PSPrefs::GetInstance()->Options.OfferCables = false;
    PSCore plain { nullptr };
    plain.CreateHost (ModuleInterface::HostApiLevel);
    EXPECT_EQ (plain.GetCableMgr(), nullptr);

    // A jack of a product without cables holds none and tells nobody.
    const int handle = plain.Host->CreateJack (nullptr, 0);
    auto* jack = dynamic_cast<PSJack*> (plain.Gui->GetContainer().FindComponentByHandle (handle).get());
    ASSERT_NE (jack, nullptr);
    // Handle 5 belongs to no cable, and without a layer there is nowhere to look it up, so the
    // jack must stay empty.
    jack->SetCableHandle (5, true);
    EXPECT_EQ (jack->GetCable(), nullptr);
}

TEST_F (CableMgrTest, ANewLayerCoversThePanelWithItsDefaults)
{
    auto& cables = Cables();
    EXPECT_EQ (cables.getParentComponent(), &Panel());
    EXPECT_EQ (cables.getBounds(), Panel().getLocalBounds());
    // The second size shows that the layer follows the panel instead of taking its bounds once.
    Panel().setSize (640, 480);
    EXPECT_EQ (cables.getBounds(), Panel().getLocalBounds());
    EXPECT_TRUE (cables.isAlwaysOnTop());
    EXPECT_EQ (cables.GetCables().size(), 0);
    EXPECT_FLOAT_EQ (cables.GetTransparency(), 0.8f);
    EXPECT_TRUE (cables.IsRandomColor());
    EXPECT_EQ (cables.GetCableColor(), juce::Colour (0xfff0eb26));
    EXPECT_TRUE (cables.IsShowingCables());
}

TEST_F (CableMgrTest, ConnectingAndRemovingTellTheModuleInOrderAtEitherApiLevel)
{
    struct Case { int apiLevel; juce::StringArray connect, remove; };
    // Both levels keep one order. The module creates its object and gets the handle before either
    // end is told, output end first. On removal both ends are told before the object is deleted,
    // so the module never hears of a cable it no longer has.
    const Case cases[] {
        { 2, { "create cable 0", "cable handle cable0", "connected out cable0", "connected in cable0" },
             { "disconnected out by user", "disconnected in by user", "delete cable cable0" } },
        // Older modules hear it on the jack objects themselves.
        { 1, { "create cable 0", "cable handle cable0", "jack connected out cable0", "jack connected in cable0" },
             { "jack disconnected out by user", "jack disconnected in by user", "delete cable cable0" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.apiLevel);
        core.ApiLevel = c.apiLevel;
        // Both passes expect the name cable0. Deleting a cable does not restart the numbering, so
        // the module's list is emptied here.
        module.cables.clear();
        auto& out = MakeJack ("out", 0);
        auto& in = MakeJack ("in", 1);
        module.calls.clear();

        auto* cable = Connect (out, in);
        ASSERT_NE (cable, nullptr);
        EXPECT_EQ (module.calls, c.connect);
        // The module's object and the layer's cable share one handle, which ties the two sides
        // together.
        EXPECT_EQ (module.cables.back()->handle, cable->GetHandle());
        EXPECT_EQ (cable->GetName(), "cable0");
        EXPECT_EQ (out.GetCable(), cable);
        EXPECT_EQ (in.GetCable(), cable);

        module.calls.clear();
        EXPECT_TRUE (Cables().RemoveCable (cable->GetHandle(), true));
        EXPECT_EQ (module.calls, c.remove);
        EXPECT_EQ (out.GetCable(), nullptr);
        EXPECT_EQ (in.GetCable(), nullptr);
        // An unknown handle is reported as false.
        EXPECT_FALSE (Cables().RemoveCable (12345, true));
    }
}

TEST_F (CableMgrTest, SettingTheSameHandleTwiceTellsTheModuleOnce)
{
    auto& out = MakeJack ("out", 0);
    auto& in = MakeJack ("in", 1);
    auto* cable = Connect (out, in);
    module.calls.clear();
    // The jack already holds this handle. A repeated call must stay silent, or the module would
    // hear of one connection twice.
    out.SetCableHandle (cable->GetHandle(), false);
    EXPECT_TRUE (module.calls.isEmpty());
}

TEST_F (CableMgrTest, RefusedJoinsKeepNoCable)
{
    // Both jacks are of type 0, while a type 0 jack joins with one of type 1.
    auto& a = MakeJack ("a", 0);
    auto& b = MakeJack ("b", 0);
    module.calls.clear();

    // No jack has the start handle: nothing at all happens.
    EXPECT_EQ (Cables().ConnectCable (987654, b.GetHandle(), true, nullptr), nullptr);
    EXPECT_TRUE (module.calls.isEmpty());

    // Two jacks of one type: the module's cable object is given back and no cable stays.
    EXPECT_EQ (Connect (a, b, true), nullptr);
    EXPECT_EQ (Cables().GetCables().size(), 0);
    EXPECT_EQ (a.GetCable(), nullptr);
    EXPECT_EQ (b.GetCable(), nullptr);
    // Only the first and last calls are fixed: the module's object exists before the join is
    // refused, so the refusal has to end with its deletion.
    EXPECT_EQ (module.calls[0], "create cable 0");
    EXPECT_EQ (module.calls[module.calls.size() - 1], "delete cable cable0");
    // The join was asked for with undo, but a refused one must leave no step behind.
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (CableMgrTest, MidiCablesHaveNoModuleObject)
{
    auto& out = MakeJack ("midi out", 2);
    auto& in = MakeJack ("midi in", 3);
    module.calls.clear();
    auto* cable = Connect (out, in);
    ASSERT_NE (cable, nullptr);
    // Jacks of types 2 and 3 give a cable of type 1.
    EXPECT_EQ (cable->GetType(), 1);
    // The log has no create, handle or delete entry, and "none" stands where another cable's name
    // would be.
    EXPECT_EQ (module.calls, juce::StringArray ({ "connected midi out none", "connected midi in none" }));
    EXPECT_TRUE (cable->GetName().isEmpty());
}

TEST_F (CableMgrTest, RandomColoursAreOpaqueAndBrightenedWhenDark)
{
    // The colours are random, so many draws are needed to meet both light and dark ones.
    for (int i = 0; i < 500; ++i)
    {
        const auto colour = Cables().GetNewCableColor();
        ASSERT_EQ (colour.getAlpha(), 255);
        const float r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
        // The weights add up to 1, so white gives 1.0, while pure blue gives only the root of
        // 0.068, about 0.26.
        const float perceived = std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
        // A colour left dark was lifted to brightness 0.7; saturated blues stay below 0.7.
        if (perceived < 0.69f)
        {
            // Brightness is the largest channel, not the perceived value. Pure blue lifted to 0.7
            // is still perceived as about 0.18, so only the brightness can be checked. The
            // tolerance covers rounding to 8-bit channels.
            ASSERT_NEAR (colour.getBrightness(), 0.7f, 0.01f);
        }
    }

    Cables().SetCableColor (false, juce::Colour (0xff123456));
    EXPECT_EQ (Cables().GetNewCableColor(), juce::Colour (0xff123456));
}

TEST_F (CableMgrTest, SignalAnimationIntensitySetsTheDotTimers)
{
    struct Case { double intensity; bool on; int interval; float speed; };
    // More intensity means more frequent and faster dots: from 0.5 to 1.0 the interval falls from
    // 1290 to 490 ms and the speed rises from 152 to 244. An intensity of 7.0 acts like 1.0, and
    // 0.005 already counts as off.
    const Case cases[] { { 0.005, false, 0, 0.0f }, { 1.0, true, 490, 244.0f }, { 0.5, true, 1290, 152.0f },
                         { 7.0, true, 490, 244.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.intensity);
        // Turning the animation off first stops the timers. Otherwise the emission timer would
        // keep the previous case's interval until its next tick.
        Cables().SetSignalAnimation (0.0, false);
        Cables().SetSignalAnimation (c.intensity, false);
        auto& prefs = Cables().GetCablePrefs();
        EXPECT_EQ (prefs.signalAnimationOn, c.on);
        EXPECT_EQ (Cables().isTimerRunning (CableMgr::DotEmitTimer), c.on);
        EXPECT_EQ (Cables().isTimerRunning (CableMgr::DotStepTimer), c.on);
        if (c.on)
        {
            EXPECT_EQ (prefs.dotEmitInterval, c.interval);
            EXPECT_NEAR (prefs.dotSpeed, c.speed, 0.001f);
            EXPECT_EQ (Cables().getTimerInterval (CableMgr::DotEmitTimer), c.interval);
        }
    }

    // A change while the emission timer runs takes effect at its next tick.
    Cables().SetSignalAnimation (0.0, false);
    Cables().SetSignalAnimation (0.5, false);
    Cables().SetSignalAnimation (1.0, false);
    EXPECT_EQ (Cables().getTimerInterval (CableMgr::DotEmitTimer), 1290);
    // The tick is called by hand, so the test need not wait 1290 ms for it.
    Cables().timerCallback (CableMgr::DotEmitTimer);
    EXPECT_EQ (Cables().getTimerInterval (CableMgr::DotEmitTimer), 490);
}

TEST_F (CableMgrTest, ThicknessIsClampedAndWidensTheCables)
{
    auto& out = MakeJack ("out", 0, { 0, 0, 40, 40 });
    auto& in = MakeJack ("in", 1, { 300, 0, 40, 40 });
    auto* cable = Connect (out, in);
    // The width is ten times the stored value, which is held between 0.1 and 1.0: asking for 5.0
    // stores 1.0 and gives 10, asking for 0.0 stores 0.1 and gives 1.
    for (auto [asked, stored, width] : { std::tuple { 5.0, 1.0, 10.0f }, { 0.0, 0.1, 1.0f }, { 0.5, 0.5, 5.0f } })
    {
        Cables().SetCableThickness (asked);
        EXPECT_NEAR (Cables().GetCablePrefs().CableThickness, stored, 1e-6);
        // The same cable is measured in each pass, so a new thickness must reach cables that are
        // already plugged in.
        EXPECT_FLOAT_EQ (cable->GetWidth(), width);
    }
}

TEST_F (CableMgrTest, RemovingWithUndoWhenTheEndJackIsGoneRecordsNothingButUnplugsTheStart)
{
    auto& out = MakeJack ("out", 0);
    auto* in = &MakeJack ("in", 1);
    auto* cable = Connect (out, *in);
    // The jack goes while its cable is still plugged in. The cable outlives it, since its handle
    // is read again below.
    in->Destroy();
    module.calls.clear();
    Undo().beginNewTransaction();

    EXPECT_TRUE (Cables().RemoveCable (cable->GetHandle(), true));
    EXPECT_FALSE (Undo().canUndo());
    // Handle 0 means that the jack holds no cable.
    EXPECT_EQ (out.GetCableHandle(), 0);
    // Only the remaining end is told, yet the module's object is still deleted.
    EXPECT_EQ (module.calls, juce::StringArray ({ "disconnected out by user", "delete cable cable0" }));
}

TEST_F (CableMgrTest, OpacityIsClampedAndShowingIsStored)
{
    Cables().SetShowCables (false);
    EXPECT_FALSE (Cables().IsShowingCables());
    // Values outside 0 to 1 are held at the nearer limit.
    Cables().SetTransparency (1.7f);
    EXPECT_FLOAT_EQ (Cables().GetTransparency(), 1.0f);
    Cables().SetTransparency (-1.0f);
    EXPECT_FLOAT_EQ (Cables().GetTransparency(), 0.0f);
}
