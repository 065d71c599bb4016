// The cable menus of a jack and of a multi-jack: what each offers with and without cables,
// and what each choice does, with its undo.
#include "support/CableFixture.h"
#include "editor/colours/PopupColorPicker.h"

namespace
{
    // The menu's items as "text" or "text (disabled)", sub-menus marked with ">".
    juce::StringArray CableMenuItemTexts (const juce::PopupMenu& menu)
    {
        juce::StringArray texts;
        // The iterator stays on the top level by default, so the entries of a sub-menu are not
        // listed and only the ">" shows that there is one.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            texts.add (item.text + (item.subMenu != nullptr ? " >" : "") + (item.isEnabled ? "" : " (disabled)"));
        }
        return texts;
    }

    // The menu's colour picker, set to what a press on one of its swatches chooses.
    const ColorPicker& CableMenuPick (PopupColorPicker* picker, juce::Colour colour)
    {
        // The fields are written directly, in place of a press on a swatch. The returned reference
        // points into the picker, so callers keep the menu in a local while they use it.
        picker->picker.colour = colour;
        picker->picker.isRandom = false;
        return picker->picker;
    }

    // These are the item numbers that ApplyCableMenuChoice receives. A menu closed without a
    // choice gives 0, so 0 cannot be the number of an item.
    constexpr int cableMenuColourItem = 1, cableMenuDisconnectItem = 2;
}

class CableMenuTest : public CableFixture
{
protected:
    // Three different colours let a test tell a cable's old colour, its new one and that of the
    // next cable apart.
    const juce::Colour red { 0xffe02020 }, blue { 0xff2040e0 }, green { 0xff10c040 };
};

// As the product ships: no cable layer on the panel.
class CableMenuWithoutCablesTest : public CableFixture
{
protected:
    // Passing false leaves the core without a cable manager, so the jacks' menus have to work when
    // GetCableMgr returns null.
    CableMenuWithoutCablesTest() : CableFixture (false) {}
};

TEST_F (CableMenuWithoutCablesTest, AMultiJackOffersTheGlobalColourAndADisabledDisconnect)
{
    ASSERT_EQ (core.GetCableMgr(), nullptr);
    auto& multiJack = MakeMultiJack ("mod in", 1, 4);
    PopupColorPicker* picker = nullptr;
    const auto menu = multiJack.BuildCableMenu (picker);
    EXPECT_EQ (CableMenuItemTexts (menu), juce::StringArray ("Set Global Cable Color >", "Disconnect Cables (disabled)"));
    ASSERT_NE (picker, nullptr);

    // Neither choice reaches for cables that cannot exist.
    multiJack.ApplyCableMenuChoice (cableMenuColourItem, CableMenuPick (picker, juce::Colours::red));
    multiJack.ApplyCableMenuChoice (cableMenuDisconnectItem, picker->picker);
    // An empty log and an empty history together show that both choices stopped before doing
    // anything. If the check fails, the logged calls are printed.
    EXPECT_TRUE (module.calls.isEmpty()) << module.calls.joinIntoString ("; ");
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (CableMenuTest, AJacksMenuOffersWhatItsCableAllows)
{
    auto& out = MakeJack ("out", 0);
    auto& in = MakeJack ("in", 1);
    PopupColorPicker* picker = nullptr;
    // A free jack has no cable to colour, so the colour item speaks of the global colour instead.
    // The disconnect item stays in the menu but is disabled, which keeps the layout the same in
    // both states.
    EXPECT_EQ (CableMenuItemTexts (in.BuildCableMenu (picker)),
               juce::StringArray ("Set Global Cable Color >", "Disconnect Cable (disabled)"));
    ASSERT_NE (picker, nullptr);

    Connect (out, in);
    EXPECT_EQ (CableMenuItemTexts (in.BuildCableMenu (picker)),
               juce::StringArray ("Set Cable Color >", "Disconnect Cable"));
}

TEST_F (CableMenuTest, AJacksColourChoiceRecolorsItsCableUndoably)
{
    auto& out = MakeJack ("out", 0);
    auto& in = MakeJack ("in", 1);
    // The colour is passed in so that the undo below has a known value to return to, whatever the
    // manager's current colour is.
    auto* cable = Cables().ConnectCable (out.GetHandle(), in.GetHandle(), false, &red);
    ASSERT_NE (cable, nullptr);

    PopupColorPicker* picker = nullptr;
    const auto menu = in.BuildCableMenu (picker);
    in.ApplyCableMenuChoice (cableMenuColourItem, CableMenuPick (picker, blue));
    EXPECT_EQ (in.GetCable()->GetColor(), blue);
    EXPECT_EQ (Undo().getUndoDescription(), "Set Cable Color");
    // The colour of the next cable is not touched.
    EXPECT_NE (Cables().GetCableColor(), blue);

    // The cable is asked for through the jack again after each step, so the test does not rely on
    // the old pointer staying valid over undo and redo.
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (in.GetCable()->GetColor(), red);
    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (in.GetCable()->GetColor(), blue);
}

TEST_F (CableMenuTest, AJacksDisconnectChoiceRemovesTheCableUndoably)
{
    auto& out = MakeJack ("out", 0);
    auto& in = MakeJack ("in", 1);
    Cables().ConnectCable (out.GetHandle(), in.GetHandle(), false, &red);
    module.calls.clear();

    PopupColorPicker* picker = nullptr;
    const auto menu = out.BuildCableMenu (picker);
    // The choice is made at one end only, yet both jacks must lose the cable and the module must
    // hear of both.
    out.ApplyCableMenuChoice (cableMenuDisconnectItem, picker->picker);
    EXPECT_EQ (Cables().GetCables().size(), 0);
    EXPECT_EQ (out.GetCable(), nullptr);
    EXPECT_EQ (in.GetCable(), nullptr);
    EXPECT_TRUE (module.calls.contains ("disconnected out by user"));
    EXPECT_TRUE (module.calls.contains ("disconnected in by user"));
    EXPECT_EQ (Undo().getUndoDescription(), "Disconnect Cable");

    ASSERT_TRUE (Undo().undo());
    // This check comes first because two null pointers would also compare equal, and the next line
    // would then pass with no cable at all.
    ASSERT_NE (out.GetCable(), nullptr);
    EXPECT_EQ (out.GetCable(), in.GetCable());
    EXPECT_EQ (out.GetCable()->GetColor(), red);
    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (Cables().GetCables().size(), 0);
}

TEST_F (CableMenuTest, AColourChosenOnAFreeJackIsTheNextCablesColourWithoutUndo)
{
    auto& out = MakeJack ("out", 0);
    auto& in = MakeJack ("in", 1);
    auto& plainOut = MakeJack ("plain out", 0);
    auto& multiIn = MakeMultiJack ("multi in", 1, 6);
    struct Case { const char* name; std::function<void (juce::Colour)> choose; };
    const Case cases[] {
        { "jack", [&] (juce::Colour c) { PopupColorPicker* p = nullptr; const auto m = in.BuildCableMenu (p);
                                          in.ApplyCableMenuChoice (cableMenuColourItem, CableMenuPick (p, c)); } },
        { "multi-jack", [&] (juce::Colour c) { PopupColorPicker* p = nullptr; const auto m = multiIn.BuildCableMenu (p);
                                                multiIn.ApplyCableMenuChoice (cableMenuColourItem, CableMenuPick (p, c)); } },
    };
    // The colour alternates so that every case has to make a real change: starting from green, the
    // jack chooses blue and the multi-jack then chooses green.
    juce::Colour colour = green;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        colour = colour == green ? blue : green;
        c.choose (colour);
        EXPECT_FALSE (Cables().IsRandomColor());
        EXPECT_EQ (Cables().GetCableColor(), colour);
        EXPECT_FALSE (Undo().canUndo());
    }
    // The cables made after both choices take the last colour, green, whether they end on a plain
    // jack or inside a multi-jack.
    EXPECT_EQ (Connect (out, in)->GetColor(), colour);
    EXPECT_EQ (Connect (plainOut, *multiIn.GetJack (0))->GetColor(), colour);
}

TEST_F (CableMenuTest, AMultiJacksChoicesActOnAllItsCablesInOneUndoStep)
{
    auto& multiOut = MakeMultiJack ("multi out", 0, 6);
    auto& in1 = MakeJack ("in 1", 1);
    auto& in2 = MakeJack ("in 2", 1);
    PopupColorPicker* picker = nullptr;
    EXPECT_EQ (CableMenuItemTexts (multiOut.BuildCableMenu (picker)),
               juce::StringArray ("Set Global Cable Color >", "Disconnect Cables (disabled)"));

    // The two cables start with different colours, so undoing the shared blue must give each its
    // own colour back and not one common value.
    Cables().ConnectCable (multiOut.GetJack (0)->GetHandle(), in1.GetHandle(), false, &red);
    Cables().ConnectCable (multiOut.GetJack (1)->GetHandle(), in2.GetHandle(), false, &green);
    const auto menu = multiOut.BuildCableMenu (picker);
    EXPECT_EQ (CableMenuItemTexts (menu), juce::StringArray ("Set Cable Color >", "Disconnect Cables"));

    multiOut.ApplyCableMenuChoice (cableMenuColourItem, CableMenuPick (picker, blue));
    EXPECT_EQ (in1.GetCable()->GetColor(), blue);
    EXPECT_EQ (in2.GetCable()->GetColor(), blue);
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (in1.GetCable()->GetColor(), red);
    EXPECT_EQ (in2.GetCable()->GetColor(), green);

    // The disconnect starts from the state the undo restored, so undoing it must bring back both
    // cables with red and green, not blue.
    multiOut.ApplyCableMenuChoice (cableMenuDisconnectItem, picker->picker);
    EXPECT_EQ (Cables().GetCables().size(), 0);
    EXPECT_EQ (multiOut.CountConnectedJacks(), 0);
    EXPECT_EQ (Undo().getUndoDescription(), "Disconnect Cables");
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (Cables().GetCables().size(), 2);
    EXPECT_EQ (multiOut.CountConnectedJacks(), 2);
    ASSERT_NE (in1.GetCable(), nullptr);
    EXPECT_EQ (in1.GetCable()->GetColor(), red);
    EXPECT_EQ (in2.GetCable()->GetColor(), green);
}

TEST_F (CableMenuTest, ADismissedMenuChangesNothing)
{
    auto& out = MakeJack ("out", 0);
    auto& multiIn = MakeMultiJack ("multi in", 1, 6);
    Cables().ConnectCable (out.GetHandle(), multiIn.GetJack (0)->GetHandle(), false, &red);
    // Random colour is switched on beforehand. If the dismissed menu's blue pick were applied by
    // mistake, its cleared random flag would turn this off and the check below would show it.
    Cables().SetCableColor (true, green);
    PopupColorPicker* picker = nullptr;
    const auto jackMenu = out.BuildCableMenu (picker);
    // Choice 0 arrives although the picker already holds blue, so the item number alone must
    // decide that nothing happens.
    out.ApplyCableMenuChoice (0, CableMenuPick (picker, blue));
    const auto multiMenu = multiIn.BuildCableMenu (picker);
    multiIn.ApplyCableMenuChoice (0, CableMenuPick (picker, blue));
    ASSERT_NE (out.GetCable(), nullptr);
    EXPECT_EQ (out.GetCable()->GetColor(), red);
    EXPECT_TRUE (Cables().IsRandomColor());
    EXPECT_FALSE (Undo().canUndo());
}
