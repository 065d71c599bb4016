// The host object's button, toggle and switch operations: what each does for a table of
// arguments, and that a handle naming nothing or another kind of control changes nothing.
#include "support/ValueControlFixture.h"

// Calls the host by handle and then reads the result back from the control itself, which shows
// both that the handle reached the right object and what the call left there. MakeButton,
// MakeToggle and MakeSwitch return a reference to the new control, whose handle goes into the host
// call. State stays on the control between calls, so order matters within a test and several
// expectations rest on what an earlier call left. Where a RecordingControl is the module, its
// empty heard list shows that a change was made without calling it back.
class PSHostButtonsTest : public ValueControlFixture
{
};

TEST_F (PSHostButtonsTest, ANewSwitchHoldsItsDefaultUntilItsSkinGivesPositions)
{
    RecordingControl module ("wave", "Wave");
    // The empty list leaves the switch without positions, so the starting value 3 has nothing to
    // be checked against. The maximum stays at 1000000 meanwhile, wide enough that the value is
    // not cut down before a skin arrives.
    auto& made = MakeSwitch (&module, 3, {});
    EXPECT_EQ (made.getValue(), 3.0);
    EXPECT_EQ (made.GetDefaultValue(), 3.0);
    EXPECT_EQ (made.getDoubleClickReturnValue(), 3.0);
    EXPECT_EQ (made.getMaximum(), 1000000.0);
    EXPECT_EQ (Host().GetSwitchPositionCount (made.GetHandle()), 0);

    // The skin brings two positions, so the range becomes 0 to 1 and the held 3 no longer fits.
    // Value, default and double-click value all go to 0, not to the nearest position 1, and the
    // module hears nothing of it.
    Host().SetSkin (made.GetHandle(), "Two");
    EXPECT_EQ (Host().GetSwitchPositionCount (made.GetHandle()), 2);
    EXPECT_EQ (made.getMaximum(), 1.0);
    EXPECT_EQ (made.getValue(), 0.0);
    EXPECT_EQ (made.GetDefaultValue(), 0.0);
    EXPECT_EQ (made.getDoubleClickReturnValue(), 0.0);
    EXPECT_TRUE (module.heard.isEmpty());
}

TEST_F (PSHostButtonsTest, SwitchDragSensitivityAndDefault)
{
    auto& made = MakeSwitch (nullptr, 1);
    EXPECT_EQ (made.getMouseDragSensitivity(), 40);
    struct Case { double sensitivity; int pixels; };
    // The sensitivity is a factor on 40 pixels, cut to a whole number and held between 5 and 1000.
    // So 0.99 gives 39.6 and then 39, 0.1 gives 4 and is raised to 5, 100 gives 4000 and is
    // lowered to 1000, and a negative factor ends at the lower limit.
    for (const auto& c : { Case { 1.0, 40 }, Case { 0.1, 5 }, Case { 100.0, 1000 }, Case { 0.99, 39 }, Case { -2.0, 5 } })
    {
        Host().SetSwitchDragSensitivity (made.GetHandle(), c.sensitivity);
        EXPECT_EQ (made.getMouseDragSensitivity(), c.pixels) << c.sensitivity;
    }

    // A new default also moves the double-click value, but the switch stays at the position 1 it
    // was made with.
    Host().SetSwitchDefault (made.GetHandle(), 2);
    EXPECT_EQ (made.GetDefaultValue(), 2.0);
    EXPECT_EQ (made.getDoubleClickReturnValue(), 2.0);
    EXPECT_EQ (made.getValue(), 1.0);
}

TEST_F (PSHostButtonsTest, ButtonPicturesResolveInOverlayThenImage)
{
    auto& button = MakeButton (nullptr);
    const int handle = button.GetHandle();
    const auto arrow = ResourceFixtures::Id (60);
    const auto photo = ResourceFixtures::Id (61);

    struct Case { const char* name; int state; int checkedState; ResourceId expected; };
    // The rows run in order on one button, so a row may expect what an earlier one left. "nothing"
    // in state 0 still shows the arrow that "both" put there, and the rows for states 4 and -1
    // look at state 3 to see that its arrow survived. Moving a row can change what the later ones
    // should expect.
    const Case cases[] = {
        { "photo",   0, 0, photo },         // only the image map knows it
        { "both",    0, 0, arrow },         // the overlay map first
        { "nothing", 0, 0, arrow },         // unresolved: state 0 keeps its picture
        { "missing", 0, 0, arrow },         // resolved, but no such resource
        { "arrow",   1, 1, arrow },
        { "nothing", 1, 1, {} },            // unresolved clears states 1-3
        { "arrow",   3, 3, arrow },
        { "photo",   4, 3, arrow },         // other states change nothing
        { "photo",  -1, 3, arrow },
        { nullptr,   3, 3, {} },            // no name is an unknown name
    };
    for (const auto& c : cases)
    {
        // SetButtonImage takes no state and fills state 0, where a failed lookup keeps the old
        // picture. The call with a state clears the slot instead, so the two paths need separate
        // rows.
        if (c.state == 0)
            Host().SetButtonImage (handle, c.name);
        else
            Host().SetButtonStateImage (handle, c.name, c.state);
        EXPECT_EQ (button.GetOverlayId (c.checkedState), c.expected) << (c.name != nullptr ? c.name : "null") << " " << c.state;
    }

    // The picture shows once the content does.
    EXPECT_TRUE (button.HasOverlay());
    // Setting pictures does not reveal the content of a button; that takes its own call. A toggle
    // differs, as the next test shows.
    EXPECT_FALSE (button.IsContentVisible());
    Host().SetButtonContentVisible (handle, true);
    EXPECT_TRUE (button.IsContentVisible());
}

TEST_F (PSHostButtonsTest, ToggleOnPicturesResolveInOverlayOnly)
{
    auto& toggle = MakeToggle (nullptr, false, 0);
    const int handle = toggle.GetHandle();
    const auto arrow = ResourceFixtures::Id (60);

    // "photo" is known to the image map alone, which the on-state pictures do not consult. The
    // slot stays empty, and a failed lookup does not make the content visible either.
    Host().SetToggleOverlayImage (handle, "photo", 0);
    EXPECT_TRUE (toggle.GetOnOverlayId (0).IsZero());
    EXPECT_FALSE (toggle.IsContentVisible());

    // A name that resolves fills the slot and also turns the content on, with no call to
    // SetButtonContentVisible.
    Host().SetToggleOverlayImage (handle, "arrow", 2);
    EXPECT_EQ (toggle.GetOnOverlayId (2), arrow);
    EXPECT_TRUE (toggle.IsContentVisible());
    // The slot held the arrow until now, so this shows that an unresolved name clears an on-state
    // picture instead of keeping it.
    Host().SetToggleOverlayImage (handle, "photo", 2);
    EXPECT_TRUE (toggle.GetOnOverlayId (2).IsZero());

    // The button slots reach a toggle's off-state pictures.
    Host().SetButtonImage (handle, "arrow");
    EXPECT_EQ (toggle.GetOverlayId (0), arrow);
    EXPECT_TRUE (toggle.GetOnOverlayId (0).IsZero());
}

TEST_F (PSHostButtonsTest, TextFontColoursAreaAndJustification)
{
    auto& button = MakeButton (nullptr);
    const int handle = button.GetHandle();

    Host().SetButtonText (handle, "Oct +");
    EXPECT_EQ (button.GetText(), "Oct +");
    Host().SetButtonText (handle, nullptr);
    EXPECT_EQ (button.GetText(), "");

    Host().SetButtonFont (handle, "DejaVu Sans", 15, true, false);
    EXPECT_EQ (button.GetFont().getTypefaceName(), "DejaVu Sans");
    EXPECT_EQ (button.GetFont().getHeight(), 15.0f);
    EXPECT_TRUE (button.GetFont().isBold());
    EXPECT_FALSE (button.GetFont().isItalic());

    struct Area { int x, y, w, h; bool on; };
    // The width decides whether the area is on: 0 x 20 leaves it off, while 10 x 0 turns it on and
    // keeps the zero height. The rectangle is compared just for the rows that turn it on.
    for (const auto& a : { Area { 1, 2, 0, 20, false }, Area { 1, 2, 10, 0, true }, Area { 3, 4, 30, 10, true } })
    {
        const int area[4] = { a.x, a.y, a.w, a.h };
        Host().SetButtonContentArea (handle, area);
        EXPECT_EQ (button.IsContentAreaOn(), a.on) << a.w << "x" << a.h;
        if (a.on)
        {
            EXPECT_EQ (button.GetContentArea(), juce::Rectangle<int> (a.x, a.y, a.w, a.h));
        }
    }

    struct Code { int code; int flags; };
    for (const auto& c : { Code { 3, juce::Justification::top }, Code { 4, juce::Justification::bottom },
                           Code { 5, juce::Justification::verticallyCentred } })
    {
        Host().SetButtonTextJustification (handle, c.code);
        EXPECT_EQ (button.GetTextJustification(), c.flags) << c.code;
    }

    // Colours are passed as int with alpha in the top byte. An opaque value such as 0xff102030
    // does not fit a positive int, hence the cast; the bits come back unchanged as unsigned.
    Host().SetButtonTextColor (handle, (int) 0xff102030);
    EXPECT_EQ (button.GetTextColour (0), 0xff102030u);
    Host().SetButtonStateTextColor (handle, (int) 0x80aabbcc, 5);
    EXPECT_EQ (button.GetTextColour (5), 0x80aabbccu);
    // States run from 0 to 5, so 6 and -1 have no slot. The loop checks states 1 to 4, which
    // nothing has set, to show that the white did not land in one of them.
    Host().SetButtonStateTextColor (handle, (int) 0xffffffff, 6);
    Host().SetButtonStateTextColor (handle, (int) 0xffffffff, -1);
    for (int state = 1; state < 5; ++state)
        EXPECT_EQ (button.GetTextColour (state), 0u);
}

TEST_F (PSHostButtonsTest, ToggleOnColoursTakeTheLowEightBitsOfEachComponent)
{
    auto& toggle = MakeToggle (nullptr, false, 0);
    // The components come as red, green, blue, alpha and then the state. 300 is 0x12c, and its low
    // eight bits are 0x2c, so red wraps to 44 instead of stopping at 255.
    Host().SetToggleOnTextColor (toggle.GetHandle(), 300, 0, 0, 255, 0);
    EXPECT_EQ (toggle.GetOnTextColour (0), 0xff2c0000u);
    Host().SetToggleOnTextColor (toggle.GetHandle(), 1, 2, 3, 4, 5);
    EXPECT_EQ (toggle.GetOnTextColour (5), 0x04010203u);
    // State 6 is one past the last slot; state 1 was never set and must still read 0.
    Host().SetToggleOnTextColor (toggle.GetHandle(), 1, 2, 3, 4, 6);
    EXPECT_EQ (toggle.GetOnTextColour (1), 0u);
}

TEST_F (PSHostButtonsTest, AToggleMadeOnInItsGroupSilentlyTurnsTheOlderMemberOff)
{
    RecordingControl first ("first"), second ("second");
    auto& older = MakeToggle (&first, true, 3);
    // Both toggles are made on in group 3, and a group keeps one member on, so making the second
    // switches the first off. That change comes from building the controls and not from the user,
    // so neither module is called and there is nothing to undo.
    auto& newer = MakeToggle (&second, true, 3);
    EXPECT_FALSE (older.getToggleState());
    EXPECT_EQ (older.GetValue(), 0.0);
    EXPECT_TRUE (newer.getToggleState());
    EXPECT_EQ (newer.GetValue(), 1.0);
    EXPECT_EQ (newer.GetDefaultValue(), 1.0);
    EXPECT_TRUE (newer.IsInRadioGroup());
    EXPECT_TRUE (first.heard.isEmpty());
    EXPECT_TRUE (second.heard.isEmpty());
    EXPECT_FALSE (Undo().canUndo());

    // A toggle in a radio group still reports drag-across as off after being asked to turn it on.
    Host().SetButtonDragAcross (newer.GetHandle(), true);
    EXPECT_FALSE (newer.GetDragAcross());
}

TEST_F (PSHostButtonsTest, WrongHandlesAndWrongKindsChangeNothing)
{
    auto& knob = MakeControl (nullptr, false, "knob");
    auto& button = MakeButton (nullptr);
    auto& made = MakeSwitch (nullptr, 1);
    const int area[4] = { 1, 2, 3, 4 };

    // The knob's handle names a real control that is neither a button, a toggle nor a switch,
    // while the other two are meant to name nothing. Both kinds of miss must end the same way,
    // with false or 0 from the calls that return something.
    for (const int handle : { knob.GetHandle(), 987654, -1 })
    {
        Host().SetButtonImage (handle, "arrow");
        Host().SetButtonStateImage (handle, "arrow", 1);
        Host().SetButtonAutoRepeat (handle, true);
        Host().SetButtonContentVisible (handle, true);
        Host().SetButtonContentArea (handle, area);
        Host().SetButtonFont (handle, "X", 40, true, true);
        Host().SetButtonText (handle, "text");
        Host().SetButtonTextJustification (handle, 3);
        Host().SetButtonDragAcross (handle, true);
        Host().SetButtonTextColor (handle, 1);
        Host().SetButtonStateTextColor (handle, 1, 1);
        EXPECT_FALSE (Host().StartFileDrag (handle, "/tmp/x"));
        EXPECT_EQ (Host().GetSwitchPositionCount (handle), 0);
        Host().SetSwitchDragSensitivity (handle, 3.0);
        Host().SetSwitchDefault (handle, 2);
        Host().SetToggleOverlayImage (handle, "arrow", 1);
        Host().SetToggleOnTextColor (handle, 1, 2, 3, 4, 0);
    }
    // A button is not a toggle, nor a switch; a switch is not a button.
    Host().SetToggleOverlayImage (button.GetHandle(), "arrow", 1);
    Host().SetToggleOnTextColor (button.GetHandle(), 1, 2, 3, 4, 0);
    Host().SetSwitchDefault (button.GetHandle(), 2);
    Host().SetButtonText (made.GetHandle(), "text");
    // This call is valid and should work, unlike those above it. It gives 2.0 x 40 = 80 pixels;
    // the 3.0 sent to the wrong handles would have given 120 had it reached this switch.
    Host().SetSwitchDragSensitivity (made.GetHandle(), 2.0);

    // The knob records what is done to it, so empty lists show that it was not touched at all,
    // beyond merely ending with the same values.
    EXPECT_TRUE (knob.setValueCalls.empty());
    EXPECT_TRUE (knob.properties.empty());
    EXPECT_FALSE (knob.HasDefault());
    EXPECT_FALSE (button.HasOverlay());
    EXPECT_FALSE (button.HasDefault());
    EXPECT_EQ (button.GetText(), "");
    EXPECT_EQ (Host().GetSwitchPositionCount (button.GetHandle()), 0);
    EXPECT_EQ (made.getMouseDragSensitivity(), 80);
    // The default is still the 1 the switch was made with, though a default of 2 was sent to the
    // knob, the button and the unknown handles.
    EXPECT_EQ (made.GetDefaultValue(), 1.0);
}
