// The demo module's patch sockets with cables forced on: they are on its panel and in the
// cable layer, connections reach the module, the module adds sockets to its multi-jack when
// asked, and cables and the cable settings come back from a preset and from the host's
// saved state. With cables off the sockets stay hidden.
#include "support/DemoProcessorFixture.h"
#include "support/EditorAccess.h"
#include "support/WaitUntil.h"
#include "controls/PSJack.h"
#include "controls/PSMultiJack.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableFormats.h"
#include "editor/cables/CableMgr.h"
#include "presets/PresetManager.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

namespace
{
    // The other end of the cable in a jack, or null.
    PSJack* DemoFarEnd (PSJack& jack)
    {
        auto* cable = jack.GetCable();
        if (cable == nullptr)
            return nullptr;
        // A jack can be at either end of its cable, so the end that is not this jack is the far
        // one.
        return cable->GetStartJack() == &jack ? cable->GetEndJack() : cable->GetStartJack();
    }
}

// Runs the demo module with cables offered. The option sets are copied when the fixture is
// constructed, changed in SetUp and put back in TearDown, because they are shared by the whole
// process and later tests expect the shipped values.
class DemoModuleCablesTest : public DemoProcessorFixture
{
protected:
    // Cables on from the instance's start, so that the module's jacks meet the cable layer.
    void SetUp() override
    {
        ProductOptions::ForNewInstances().OfferCables = true;
        DemoProcessorFixture::SetUp();
    }

    void TearDown() override
    {
        // The base fixture is taken down first, while the options are still those it ran with.
        DemoProcessorFixture::TearDown();
        ProductOptions::ForNewInstances() = savedForNewInstances;
        PSPrefs::GetInstance()->Options = saved;
    }

    // Valid only while cables are offered, since the layer is null otherwise.
    CableMgr& CablesOf (PspluginAudioProcessor& p) { return *p.GetCore()->GetCableMgr(); }

    // Finds a control by name in the given processor, for tests that run a second one beside the
    // fixture's own. The name is printed when the control is missing or of another class.
    template <typename ControlClass>
    ControlClass& ControlOf (PspluginAudioProcessor& p, const juce::String& name)
    {
        auto* control = dynamic_cast<ControlClass*> (p.GetCore()->Gui->GetContainer().FindComponentByName (name).get());
        EXPECT_NE (control, nullptr) << name;
        return *control;
    }

    Cable* Connect (PspluginAudioProcessor& p, PSJack& a, PSJack& b, bool withUndo = false)
    {
        // The null colour leaves the choice to the layer; tests that need a certain colour set it
        // on the returned cable.
        return CablesOf (p).ConnectCable (a.GetHandle(), b.GetHandle(), withUndo, nullptr);
    }

    ProductOptions saved = PSPrefs::GetInstance()->Options;
    ProductOptions savedForNewInstances = ProductOptions::ForNewInstances();
};

TEST_F (DemoModuleCablesTest, ThePanelHasPatchableJacksInTheCableLayer)
{
    ASSERT_NE (processor->GetCore()->GetCableMgr(), nullptr);
    auto& output = Control<PSJack> ("output");
    auto& envelopeOut = Control<PSJack> ("envelopeOut");
    auto& input = Control<PSJack> ("input");
    auto& modulation = Control<PSMultiJack> ("modulation");

    struct Case { juce::Component* control; int type; juce::Rectangle<int> bounds; };
    // The sockets form a grid of two columns, 44 pixels apart, with the inputs 50 pixels above the
    // outputs. The multi-jack counts as an input, type 1.
    const Case cases[] { { &output, 0, { 804, 264, 36, 36 } }, { &envelopeOut, 0, { 760, 264, 36, 36 } },
                         { &input, 1, { 804, 214, 36, 36 } }, { &modulation, 1, { 760, 214, 36, 36 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.control->getName());
        EXPECT_TRUE (c.control->isVisible());
        EXPECT_EQ (c.control->getBounds(), c.bounds);
        // The case holds plain components, so the control is cast to whichever jack class it has
        // before its type is read.
        const int type = dynamic_cast<PSJack*> (c.control) != nullptr ? dynamic_cast<PSJack*> (c.control)->GetJackType()
                                                                     : dynamic_cast<PSMultiJack*> (c.control)->GetJackType();
        EXPECT_EQ (type, c.type);
    }
    EXPECT_EQ (modulation.GetNumJacks(), 6);
    // The three plain jacks and the six sub-jacks.
    EXPECT_EQ (CablesOf (*processor).GetJacks().size(), 9);
}

TEST_F (DemoModuleCablesTest, ConnectionsReachTheModuleAndUndoTakesThemBack)
{
    auto& output = Control<PSJack> ("output");
    auto& input = Control<PSJack> ("input");
    auto& envelopeOut = Control<PSJack> ("envelopeOut");
    auto& modulation = Control<PSMultiJack> ("modulation");
    // Each socket's value text is the module's count of the cables it was told of.
    auto& undo = GuiOf (*processor).GetUndoManager();
    // Each connection gets its own transaction, so that one undo takes back one cable.
    undo.beginNewTransaction();
    ASSERT_NE (Connect (*processor, output, input, true), nullptr);
    EXPECT_EQ (output.GetValueText(), "1 cable");
    EXPECT_EQ (input.GetValueText(), "1 cable");
    undo.beginNewTransaction();
    ASSERT_NE (Connect (*processor, envelopeOut, *modulation.GetJack (0), true), nullptr);
    // The multi-jack's text changes with its sub-jack's, while the neighbouring socket still
    // reports no cable.
    EXPECT_EQ (modulation.GetValueText(), "1 cable");
    EXPECT_EQ (modulation.GetJack (0)->GetValueText(), "1 cable");
    EXPECT_EQ (modulation.GetJack (1)->GetValueText(), "no cable");

    // The newest step goes first, so the cable to the multi-jack is taken back before the one
    // between output and input.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (modulation.GetValueText(), "no cable");
    EXPECT_EQ (envelopeOut.GetValueText(), "no cable");
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (output.GetCable(), nullptr);
    EXPECT_EQ (output.GetValueText(), "no cable");
    EXPECT_EQ (input.GetValueText(), "no cable");
}

TEST_F (DemoModuleCablesTest, TheModuleMakesAndTakesBackTheMultiJacksSockets)
{
    auto& modulation = Control<PSMultiJack> ("modulation");
    auto* added = modulation.RequestNewJack (false);
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (modulation.GetNumJacks(), 7);
    // There were six sockets at positions 0 to 5, so the new one is at position 6.
    EXPECT_EQ (modulation.GetJack (6), added);
    // The new socket has the multi-jack's own name, so only its position or handle tells it from
    // the others.
    EXPECT_EQ (added->GetName(), "modulation");
    EXPECT_NE (added->GetModuleControl(), nullptr);
    // The layer must know the new socket too, or no cable could be joined to it by handle.
    EXPECT_EQ (CablesOf (*processor).FindJack (added->GetHandle()), added);

    EXPECT_TRUE (modulation.RemoveJack (added->GetHandle(), false));
    EXPECT_EQ (modulation.GetNumJacks(), 6);

    // A preset naming a later socket has the module make the ones up to it.
    auto& output = Control<PSJack> ("output");
    // A hand-made cable list with one entry, which names each end by jack name and index.
    // PlainJackIndex marks an end that is not part of a multi-jack.
    juce::ValueTree list ("cables"), entry ("cable_0");
    entry.setProperty (CableFormats::Jack1Name, "output", nullptr);
    entry.setProperty (CableFormats::Jack1Index, CableFormats::PlainJackIndex, nullptr);
    entry.setProperty (CableFormats::Jack2Name, "modulation", nullptr);
    // Index 8 is the ninth socket. Six exist at this point, so loading has to make three more, at
    // positions 6, 7 and 8.
    entry.setProperty (CableFormats::Jack2Index, 8, nullptr);
    list.appendChild (entry, nullptr);
    CablesOf (*processor).LoadCablesFromValueTree (list);
    EXPECT_EQ (modulation.GetNumJacks(), 9);
    // The cable must end at the socket named in the entry, not at the first free one.
    EXPECT_EQ (DemoFarEnd (output), modulation.GetJack (8));
}

TEST_F (DemoModuleCablesTest, APresetBringsBackEveryCablePlainJacksIncluded)
{
    auto& output = Control<PSJack> ("output");
    auto& envelopeOut = Control<PSJack> ("envelopeOut");
    auto& input = Control<PSJack> ("input");
    auto& modulation = Control<PSMultiJack> ("modulation");
    // Two different colours show that each cable gets back its own.
    const juce::Colour red (0xffe02020), blue (0xff2040e0);
    Connect (*processor, output, input)->SetColor (red);
    Connect (*processor, envelopeOut, *modulation.GetJack (2))->SetColor (blue);

    auto& presets = GuiOf (*processor).GetPresetManager();
    // The preset is written to memory and read back from there, so the test leaves no preset file
    // behind.
    juce::MemoryOutputStream out;
    ASSERT_TRUE (presets.WritePresetFile (out, presets.CurrentPreset));

    // With all cables removed, whatever is found after loading must come from the preset.
    CablesOf (*processor).RemoveAllCables();
    ASSERT_EQ (output.GetCable(), nullptr);
    // The false tells the stream not to copy the data, so the output stream has to outlive it.
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    ASSERT_TRUE (presets.LoadPresetFromStream (in, true));

    // Exactly two cables, so loading has neither lost nor doubled one.
    EXPECT_EQ (CablesOf (*processor).GetCables().size(), 2);
    EXPECT_EQ (DemoFarEnd (output), &input);
    EXPECT_EQ (DemoFarEnd (envelopeOut), modulation.GetJack (2));
    ASSERT_NE (output.GetCable(), nullptr);
    EXPECT_EQ (output.GetCable()->GetColor(), red);
    ASSERT_NE (envelopeOut.GetCable(), nullptr);
    EXPECT_EQ (envelopeOut.GetCable()->GetColor(), blue);
}

TEST_F (DemoModuleCablesTest, TheHostsSavedStateKeepsTheCablesAndTheirSettingsForANewEditor)
{
    auto& cables = CablesOf (*processor);
    Connect (*processor, Control<PSJack> ("output"), Control<PSJack> ("input"));
    // These three settings differ from the layer's defaults of 0.8, random colours and cables
    // shown, so a state that was not restored would be noticed.
    cables.SetTransparency (0.4f);
    cables.SetCableColor (false, juce::Colour (0xff123456));
    cables.SetShowCables (false);
    juce::MemoryBlock state;
    processor->getStateInformation (state);

    // A second processor takes the state while the first is still alive, so nothing can be left
    // over from the first one's layer.
    auto restored = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
    ASSERT_NE (restored->GetCore()->GetCableMgr(), nullptr);
    auto& again = CablesOf (*restored);
    // The new instance starts with cables shown, which makes the hidden state checked below proof
    // of the restored setting.
    ASSERT_TRUE (again.IsShowingCables());
    restored->setStateInformation (state.getData(), (int) state.getSize());
    // The cable need not be there as soon as the call returns, so the test waits for it.
    ASSERT_TRUE (WaitUntil ([&] { return again.GetCables().size() == 1; }));

    // The second opening shows that closing and reopening the editor neither resets the settings
    // nor drops the cable.
    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE (opening);
        auto editor = OpenEditor (*restored);
        ASSERT_NE (editor, nullptr);
        // Work posted while the editor opened has to run before the state is checked, since it
        // could still change the layer.
        DeliverPostedMessages();
        // The layer is fetched again in each pass instead of trusting a reference from before the
        // editor opened.
        auto& shown = CablesOf (*restored);
        EXPECT_FLOAT_EQ (shown.GetTransparency(), 0.4f);
        EXPECT_FALSE (shown.IsRandomColor());
        EXPECT_EQ (shown.GetCableColor(), juce::Colour (0xff123456));
        EXPECT_FALSE (shown.IsShowingCables());
        EXPECT_EQ (DemoFarEnd (ControlOf<PSJack> (*restored, "output")), &ControlOf<PSJack> (*restored, "input"));
    }
}

// Without the option the product ships with, the plain sockets are made but never shown;
// the multi-jack stays on the panel.
class DemoModuleWithoutCablesTest : public DemoProcessorFixture
{
};

// Uses the fixture without changing the options, so the processor starts with no cable layer.
TEST_F (DemoModuleWithoutCablesTest, ThePlainJacksStayHiddenAndTheMultiJackShows)
{
    EXPECT_EQ (processor->GetCore()->GetCableMgr(), nullptr);
    const std::pair<const char*, bool> cases[] { { "output", false }, { "envelopeOut", false }, { "input", false },
                                                 { "modulation", true } };
    for (const auto& [name, shown] : cases)
    {
        SCOPED_TRACE (name);
        // Hidden sockets are still registered, so they are found by name and only their visibility
        // differs.
        auto* control = processor->GetCore()->Gui->GetContainer().FindComponentByName (name).get();
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (control->GetComponent()->isVisible(), shown);
    }
}
