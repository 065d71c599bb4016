// The toolbar's item classes on their own: the tempo item dragged and typed, buttons that
// send on a left release inside only, the toggle, and the cable items with the palette
// and the transparency popup.
#include <gtest/gtest.h>
#include "editor/colours/ColorCircle.h"
#include "editor/colours/PopupColorPicker.h"
#include "editor/toolbar/CustomToolbarButton.h"
#include "editor/toolbar/CustomToolbarColorPicker.h"
#include "editor/toolbar/CustomToolbarToggle.h"
#include "editor/toolbar/CustomTransparencyButton.h"
#include "editor/toolbar/ToolbarTempoControl.h"
#include "support/SvgCacheUser.h"
#include "support/WaitUntil.h"

namespace
{
    // Counts the change messages a broadcaster sends.
    struct ChangeCounter : juce::ChangeListener
    {
        // Registers itself for its own lifetime. Declare it after the item it watches, so that it
        // is destroyed first and can still unregister.
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int Take()
        {
            // Change messages arrive asynchronously, and JUCE merges those sent before a delivery
            // into one callback. The count is therefore of deliveries, not sends, and resets to 0
            // on each call.
            DeliverPostedMessages();
            return std::exchange (count, 0);
        }
        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    // Positions are relative to the given component. The event never carries JUCE's "dragged"
    // flag, so a movement shows only as the distance between the position and the press position.
    juce::MouseEvent MouseAt (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods,
                              juce::Point<float> downAt)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), 1, false };
    }
}

// The tempo moves by one for each pixel: ten pixels up from 120 gives 130. Dragging, releasing and
// outside updates differ in whether they send a change.
TEST (ToolbarTempoTest, DraggingUpTenPixelsGives130AndEachChangeIsAnnounced)
{
    ToolbarTempoControl tempo (16, "TempoControl");
    ChangeCounter changes (tempo);
    EXPECT_EQ (tempo.GetLabel().getText(), "120.00");

    const juce::Point<float> start (80.0f, 20.0f);
    // Despite its name, this holds the left button.
    const auto none = juce::ModifierKeys::leftButtonModifier;
    tempo.mouseDown (MouseAt (tempo, start, none, start));
    // Every step keeps the same press position and moves one pixel further up, as a real drag
    // reports it.
    for (int dy = 1; dy <= 10; ++dy)
        tempo.mouseDrag (MouseAt (tempo, start.translated (0.0f, (float) -dy), none, start));
    EXPECT_FLOAT_EQ (tempo.GetTempo(), 130.0f);
    EXPECT_EQ (tempo.GetLabel().getText(), "130.00");
    // At least one, because the ten drag steps may be merged into fewer messages. Taking them here
    // leaves the counter at 0 for the release, which must send exactly one.
    EXPECT_GE (changes.Take(), 1);
    tempo.mouseUp (MouseAt (tempo, start.translated (0.0f, -10.0f), {}, start));
    EXPECT_EQ (changes.Take(), 1);

    // Far down stops at the minimum.
    tempo.mouseDown (MouseAt (tempo, start, none, start));
    // From 130, 400 pixels down would lead to -270, so the value must stop at 1.
    tempo.mouseDrag (MouseAt (tempo, start.translated (0.0f, 400.0f), none, start));
    EXPECT_FLOAT_EQ (tempo.GetTempo(), 1.0f);
    tempo.mouseUp (MouseAt (tempo, start.translated (0.0f, 400.0f), {}, start));

    // Values pushed from outside outside the range are ignored, without a message.
    changes.Take();
    tempo.SetTempoDisplay (500.0f);
    EXPECT_FLOAT_EQ (tempo.GetTempo(), 1.0f);
    // A value within the range is shown with two decimals but sends nothing, so an update from
    // outside does not come back as a user's change.
    tempo.SetTempoDisplay (98.5f);
    EXPECT_EQ (tempo.GetLabel().getText(), "98.50");
    EXPECT_EQ (changes.Take(), 0);
}

TEST (ToolbarTempoTest, TypedValuesOutsideOneTo450OrNotNumbersBringBackThePreviousValue)
{
    // Each row types one text into a new control at 120. 1 and 450 are the accepted ends, 0 and
    // 451 lie just past them, and a refused text sends no message.
    struct Row
    {
        const char* typed;
        float expected;
        int messages;
    };
    const Row rows[] {
        { "90", 90.0f, 1 },
        { "0", 120.0f, 0 },
        { "451", 120.0f, 0 },
        { "NaN", 120.0f, 0 },
        { "fast", 120.0f, 0 },
        { "-5", 120.0f, 0 },
        { "1", 1.0f, 1 },
        { "450", 450.0f, 1 },
    };
    for (const auto& row : rows)
    {
        ToolbarTempoControl tempo (16, "TempoControl");
        ChangeCounter changes (tempo);
        // The synchronous notification runs the control's handler before the call returns, so the
        // tempo can be read on the next line.
        tempo.GetLabel().setText (row.typed, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (tempo.GetTempo(), row.expected) << row.typed;
        // The label is rewritten in both cases: "90" becomes "90.00", and a refused "451" becomes
        // "120.00" again.
        EXPECT_EQ (tempo.GetLabel().getText(), juce::String (row.expected, 2)) << row.typed;
        EXPECT_EQ (changes.Take(), row.messages) << row.typed;
    }
}

TEST (ToolbarTempoTest, AClickWithoutMovementOpensTheEditorWithThePlainNumber)
{
    // The items' pictures come through the shared SVG cache, as in an editor.
    const SvgCacheUser svgCache;
    juce::Component parent;
    parent.setSize (200, 40);
    ToolbarTempoControl tempo (16, "TempoControl");
    parent.addAndMakeVisible (tempo);
    tempo.setBounds (0, 0, 139, 37);
    const juce::Point<float> at (80.0f, 20.0f);
    tempo.mouseDown (MouseAt (tempo, at, juce::ModifierKeys::leftButtonModifier, at));
    // Released where it was pressed, so the control takes it as a click and opens its text editor
    // instead of ending a drag.
    tempo.mouseUp (MouseAt (tempo, at, {}, at));
    auto* editor = tempo.GetLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "120");
    // The whole number is selected, so typing replaces it.
    EXPECT_EQ (editor->getHighlightedText(), "120");
}

TEST (ToolbarButtonTest, OnlyALeftReleaseInsideSendsAndAMenuCanSwallowOne)
{
    // The items' pictures come through the shared SVG cache, as in an editor.
    const SvgCacheUser svgCache;
    CustomToolbarButton button (12, "Zoom", "zoom");
    button.setBounds (0, 0, 38, 37);
    int preferred = 0, minimum = 0, maximum = 0;
    ASSERT_TRUE (button.getToolbarItemSizes (37, false, preferred, minimum, maximum));
    EXPECT_EQ (juce::Point<int> (preferred, maximum), juce::Point<int> (38, 38));
    ChangeCounter changes (button);

    // The button is 38 wide, so x = 50 lies beyond its right edge.
    const juce::Point<float> inside (10.0f, 10.0f), outside (50.0f, 10.0f);
    button.mouseUp (MouseAt (button, inside, juce::ModifierKeys::leftButtonModifier, inside));
    EXPECT_EQ (changes.Take(), 1);
    // The press was inside, but the place of the release decides. This and the right-button
    // release are checked together by one count of 0.
    button.mouseUp (MouseAt (button, outside, juce::ModifierKeys::leftButtonModifier, inside));
    button.mouseUp (MouseAt (button, inside, juce::ModifierKeys::rightButtonModifier, inside));
    EXPECT_EQ (changes.Take(), 0);

    // The flag swallows a single release: the first sends nothing, the second sends again without
    // the flag being reset by the test.
    button.SkipNextClick = true;
    button.mouseUp (MouseAt (button, inside, juce::ModifierKeys::leftButtonModifier, inside));
    EXPECT_EQ (changes.Take(), 0);
    button.mouseUp (MouseAt (button, inside, juce::ModifierKeys::leftButtonModifier, inside));
    EXPECT_EQ (changes.Take(), 1);
}

TEST (ToolbarButtonTest, TheToggleShowsItsOnPicturesWithoutAClick)
{
    // The items' pictures come through the shared SVG cache, as in an editor.
    const SvgCacheUser svgCache;
    CustomToolbarToggle toggle (19, "Show/Hide Cables", "cables");
    toggle.setBounds (0, 0, 38, 37);
    // Both images start out transparent, so differing pixels can come only from what the toggle
    // paints.
    juce::Image off (juce::Image::ARGB, 38, 37, true), on (juce::Image::ARGB, 38, 37, true);
    {
        juce::Graphics g (off);
        toggle.paintEntireComponent (g, true);
    }
    // Switches the state from code, with no mouse event, and the second picture must already show
    // it.
    toggle.SetOn (true);
    {
        juce::Graphics g (on);
        toggle.paintEntireComponent (g, true);
    }
    EXPECT_TRUE (toggle.IsOn());
    // Both loops stop at the first differing pixel, since one is enough.
    bool differ = false;
    for (int y = 0; y < 37 && ! differ; ++y)
        for (int x = 0; x < 38 && ! differ; ++x)
            differ = off.getPixelAt (x, y) != on.getPixelAt (x, y);
    EXPECT_TRUE (differ);
}

TEST (ColourPickerTest, APressPicksAnOpaqueSwatchAndElsewhereKeepsTheColour)
{
    // The items' pictures come through the shared SVG cache, as in an editor.
    const SvgCacheUser svgCache;
    juce::Component root;
    root.setSize (600, 400);
    ColorCircle swatch;
    EXPECT_EQ (swatch.colour, juce::Colour (0xffff0000));
    EXPECT_EQ (swatch.hoverOutlineColour, juce::Colour (0xffffffff));
    EXPECT_EQ (swatch.picker.colour, juce::Colour (0xffffa500));
    root.addAndMakeVisible (swatch);
    swatch.setBounds (10, 10, 16, 16);
    ChangeCounter changes (swatch);

    // The rows share one swatch and run in order, so a press that hits no colour expects the
    // colour of the row before it.
    struct Row
    {
        juce::Point<float> inPicker;
        juce::uint32 expected;
    };
    const Row rows[] {
        { { 6.0f, 5.0f }, 0xfff79979 },   // row 0, column 0
        { { 22.0f, 5.0f }, 0xfff79979 },  // the gap between two swatches keeps it
        { { 24.0f, 60.0f }, 0xff9f4423 }, // row 3, column 1
        { { 400.0f, 300.0f }, 0xff9f4423 }, // outside the picker
    };
    for (const auto& row : rows)
    {
        // A release on the swatch opens the picker in the root, right below it: the swatch starts
        // at y = 10 and is 16 high, hence y = 26.
        swatch.mouseUp (MouseAt (swatch, { 1.0f, 1.0f }, {}, { 1.0f, 1.0f }));
        ASSERT_EQ (swatch.picker.getParentComponent(), &root);
        EXPECT_EQ (swatch.picker.getPosition(), juce::Point<int> (10, 26));
        const auto onRoot = row.inPicker + swatch.picker.getPosition().toFloat();
        // The event is given relative to the root, because the picker must also notice presses
        // outside itself. The first row's (6, 5) becomes (16, 31).
        swatch.picker.mouseDown (MouseAt (root, onRoot, juce::ModifierKeys::leftButtonModifier, onRoot));
        EXPECT_EQ (swatch.picker.getParentComponent(), nullptr);
        // Each press closes the picker and sends one message, even when the colour stays the same.
        EXPECT_EQ (changes.Take(), 1);
        EXPECT_EQ (swatch.colour, juce::Colour (row.expected));
        EXPECT_FALSE (swatch.isRandom);
    }

    swatch.mouseUp (MouseAt (swatch, { 1.0f, 1.0f }, {}, { 1.0f, 1.0f }));
    swatch.picker.GetRandomButton().triggerClick();
    // The click is posted, so the test waits for it. Choosing "Random" sets the flag and closes
    // the picker but keeps the last colour.
    ASSERT_TRUE (WaitUntil ([&] { return swatch.isRandom; }));
    EXPECT_EQ (swatch.colour, juce::Colour (0xff9f4423));
    EXPECT_EQ (swatch.picker.getParentComponent(), nullptr);

    // The menu form shows the swatch rows only, without "Random".
    PopupColorPicker menuPicker;
    int width = 0, height = 0;
    menuPicker.getIdealSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (351, 100));
    // The button starts at or below the menu form's height of 100, so it is cut off there.
    EXPECT_GE (menuPicker.picker.GetRandomButton().getY(), 100);
}

TEST (ColourPickerTest, TheToolbarItemsSwatchSitsInItsRingAndAnnouncesThePick)
{
    // The items' pictures come through the shared SVG cache, as in an editor.
    const SvgCacheUser svgCache;
    juce::Component root;
    root.setSize (600, 400);
    CustomToolbarColorPicker item (18, "Cable Color");
    root.addAndMakeVisible (item);
    item.setBounds (100, 0, 40, 37);
    EXPECT_EQ (item.Swatch.getBounds(), juce::Rectangle<int> (11, 10, 16, 16));
    EXPECT_EQ (item.getTooltip(), "Cable Color");
    ChangeCounter changes (item);

    item.triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return item.Swatch.picker.getParentComponent() == &root; }));
    // The picker opens at the lower left corner of the item, not of the swatch: the item starts at
    // x = 100 and is 37 high.
    EXPECT_EQ (item.Swatch.picker.getPosition(), juce::Point<int> (100, 37));
    const auto onRoot = juce::Point<float> (6.0f, 5.0f) + item.Swatch.picker.getPosition().toFloat();
    item.Swatch.picker.mouseDown (MouseAt (root, onRoot, juce::ModifierKeys::leftButtonModifier, onRoot));
    // Only a lower bound, as the test does not fix how many messages the item makes of one pick.
    EXPECT_GE (changes.Take(), 1);
    EXPECT_EQ (item.Swatch.colour, juce::Colour (0xfff79979));
}

TEST (TransparencyItemTest, ThePopupMovesInTenthsAndClosesOnAPressOutside)
{
    // The items' pictures come through the shared SVG cache, as in an editor.
    const SvgCacheUser svgCache;
    juce::Component root;
    root.setSize (600, 400);
    CustomTransparencyButton item (17, "Transparency");
    root.addAndMakeVisible (item);
    item.setBounds (50, 0, 38, 37);
    ChangeCounter changes (item);

    const juce::Point<float> at (5.0f, 5.0f);
    item.mouseDown (MouseAt (item, at, juce::ModifierKeys::leftButtonModifier, at));
    item.mouseUp (MouseAt (item, at, {}, at));
    ASSERT_TRUE (item.Popup.IsShowing());
    // The popup opens directly under the item, which starts at x = 50 and is 37 high.
    EXPECT_EQ (item.Popup.getBounds(), juce::Rectangle<int> (50, 37, 121, 33));
    // A click on the item itself never sends.
    EXPECT_EQ (changes.Take(), 0);

    item.Popup.GetSlider().setValue (0.83);
    // The slider moves in steps of 0.1, so 0.83 is rounded to 0.8 and the tooltip reads 80%.
    EXPECT_DOUBLE_EQ (item.Popup.GetValue(), 0.8);
    EXPECT_EQ (changes.Take(), 1);
    EXPECT_EQ (item.getTooltip(), "Transparency (80%)");

    // A press on the item while the popup shows closes it without opening it again: the
    // item hears the press first, then the popup as a listener of every press.
    const auto onRoot = juce::Point<float> (55.0f, 5.0f);
    item.mouseDown (MouseAt (item, at, juce::ModifierKeys::leftButtonModifier, at));
    // In the root, (55, 5) is the item's own (5, 5) moved by its left edge at 50. It lies above
    // the popup, which starts at y = 37, so it counts as a press outside.
    item.Popup.mouseDown (MouseAt (root, onRoot, juce::ModifierKeys::leftButtonModifier, onRoot));
    // By now the popup is already closed, so the item must go by what it saw at the press. Looking
    // only at the present state would open the popup again.
    item.mouseUp (MouseAt (item, at, {}, at));
    EXPECT_FALSE (item.Popup.IsShowing());
}
