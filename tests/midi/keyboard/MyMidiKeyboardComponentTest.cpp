// The piano keyboard's geometry in its three orientations, hit testing, scrolling, and
// playing by computer keys and channel changes.
#include <gtest/gtest.h>
#include <set>
#include "midi/keyboard/MyMidiKeyboardComponent.h"
#include "support/WaitUntil.h"

namespace
{
    // Notes 48..72 with 16 px white keys and no scrolling, so the first key is 48 and the
    // strip starts at 0.
    struct GeometryKeyboard
    {
        explicit GeometryKeyboard (int orientation)
            : keys (state, orientation)
        {
            // The buttons would take room at the ends of the strip and move the first key away
            // from 0.
            keys.SetScrollButtonsVisible (false);
            keys.SetAvailableRange (48, 72);
            // The keys are 80 pixels long either way, and the strip has 300 pixels for 15 x 16 =
            // 240 pixels of keys. Only the direction differs between the orientations.
            if (orientation == MyMidiKeyboardComponent::horizontal)
                keys.setSize (300, 80);
            else
                keys.setSize (80, 300);
            // Hit testing asks the window the keyboard is in.
            holder.setSize (400, 400);
            holder.addAndMakeVisible (keys);
            holder.addToDesktop (0);
            holder.setVisible (true);
        }

        // The state is declared before the component that is built on it.
        MyMidiKeyboardState state;
        MyMidiKeyboardComponent keys;
        juce::Component holder;
    };

    struct KeyRectangleCase
    {
        int orientation;
        int note;
        juce::Rectangle<float> expected;
    };

    struct HitCase
    {
        int orientation;
        juce::Point<float> point;
        // -1 stands for a point that hits no key.
        int expectedNote;
    };

    void ExpectRectangleNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
    {
        // Positions such as 9.28 have no exact float value, so a hundredth of a pixel is allowed.
        EXPECT_NEAR (actual.getX(), expected.getX(), 0.01f);
        EXPECT_NEAR (actual.getY(), expected.getY(), 0.01f);
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 0.01f);
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 0.01f);
    }

    // Records what reaches the note state, in order.
    struct StateRecorder final : MyMidiKeyboardStateListener
    {
        void handleNoteOn (MyMidiKeyboardState*, int channel, int note, float velocity) override
        {
            // The velocity is written with two decimals, so the entries can be compared as plain
            // text.
            heard.push_back ("on " + juce::String (channel) + " " + juce::String (note) + " " + juce::String (velocity, 2));
        }
        void handleNoteOff (MyMidiKeyboardState*, int channel, int note, float velocity) override
        {
            heard.push_back ("off " + juce::String (channel) + " " + juce::String (note) + " " + juce::String (velocity, 2));
        }
        std::vector<juce::String> heard;
    };
}

// Orientation 1 runs down from the top with its black keys at the right, from x = 80 - 56 = 24.
// Orientation 2 runs up from the bottom: note 48 starts at 300 - 16 = 284, note 49 at 300 - 9.28 -
// 11.2 = 279.52. Note 60 has seven white keys before it, so it lies 7 x 16 = 112 along the strip.
TEST (MyMidiKeyboardComponent, KeyRectanglesInEachOrientation)
{
    // Black key 49 starts at 16 x (1 - 0.6 x 0.7) = 9.28 and is 0.7 x 16 = 11.2 wide; black
    // keys are 0.7 x 80 = 56 long.
    const KeyRectangleCase cases[] {
        { 0, 48, { 0, 0, 16, 80 } },
        { 0, 49, { 9.28f, 0, 11.2f, 56 } },
        { 0, 50, { 16, 0, 16, 80 } },
        { 0, 60, { 112, 0, 16, 80 } },
        { 1, 48, { 0, 0, 80, 16 } },
        { 1, 49, { 24, 9.28f, 56, 11.2f } },
        { 1, 60, { 0, 112, 80, 16 } },
        { 2, 48, { 0, 284, 80, 16 } },
        { 2, 49, { 0, 279.52f, 56, 11.2f } },
        { 2, 60, { 0, 172, 80, 16 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("orientation " + std::to_string (c.orientation) + ", note " + std::to_string (c.note));
        // Each case gets a new keyboard, so no case can depend on the one before.
        GeometryKeyboard keyboard (c.orientation);
        ExpectRectangleNear (keyboard.keys.GetRectangleForKey (c.note), c.expected);
    }
}

// In orientation 2 the distance is measured from the bottom: y = 288 is 12 along the strip, within
// black key 49, which covers 9.28 to 20.48. At x = 20 that key is hit; at x = 75 the point is past
// its 56 pixels and the white key 48 is found.
TEST (MyMidiKeyboardComponent, PointsFindTheirNotesInEachOrientation)
{
    const HitCase cases[] {
        { 0, { 5, 70 }, 48 },      // white key below the black keys
        { 0, { 12, 20 }, 49 },     // the black key lies over the white one
        { 0, { 12, 70 }, 48 },
        { 0, { 17, 70 }, 50 },
        { 0, { 299, 70 }, -1 },    // past the last key
        { 0, { -1, 5 }, -1 },      // outside the component
        { 1, { 60, 12 }, 49 },
        { 1, { 5, 12 }, 48 },
        { 1, { 5, 20 }, 50 },
        { 2, { 20, 288 }, 49 },
        { 2, { 75, 288 }, 48 },
        { 2, { 75, 280 }, 50 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("orientation " + std::to_string (c.orientation) + " at " + c.point.toString().toStdString());
        GeometryKeyboard keyboard (c.orientation);
        EXPECT_EQ (keyboard.keys.XYToNote (c.point), c.expectedNote);
    }
}

TEST (MyMidiKeyboardComponent, MouseVelocityGrowsDownTheKey)
{
    GeometryKeyboard keyboard (0);
    // The start value lies outside the velocity range, so a call that left it alone would be
    // noticed.
    float velocity = -1.0f;
    EXPECT_EQ (keyboard.keys.RemappedXYToNote ({ 12, 28 }, velocity), 49);
    // The velocity is the depth divided by the length of the key that was hit. Black key 49 is 56
    // pixels long, so 28 gives 0.5; the white key is measured over 80.
    EXPECT_FLOAT_EQ (velocity, 0.5f);
    EXPECT_EQ (keyboard.keys.RemappedXYToNote ({ 5, 0 }, velocity), 48);
    EXPECT_FLOAT_EQ (velocity, 0.0f);
    EXPECT_EQ (keyboard.keys.RemappedXYToNote ({ 5, 79 }, velocity), 48);
    EXPECT_NEAR (velocity, 79.0f / 80.0f, 1e-6);
}

TEST (MyMidiKeyboardComponent, NarrowerBlackKeysAlsoMove)
{
    GeometryKeyboard keyboard (0);
    keyboard.keys.SetBlackNoteWidthProportion (0.5f);
    const auto pos = keyboard.keys.GetKeyPos (49);
    // The start depends on the width as well: 16 x (1 - 0.6 x 0.5) = 11.2, against 9.28 at the
    // usual 0.7. The new length is 0.5 x 16 = 8.
    EXPECT_NEAR (pos.getStart(), 16.0f * 0.7f, 1e-4);
    EXPECT_NEAR (pos.getLength(), 8.0f, 1e-4);
}

TEST (MyMidiKeyboardComponent, AnUnknownOrientationDrawsNoKeys)
{
    // Every orientation other than horizontal gets the tall size, so the point below lies inside
    // the component.
    GeometryKeyboard keyboard (7);
    EXPECT_TRUE (keyboard.keys.GetRectangleForKey (60).isEmpty());
    // Hit testing treats it as facing right.
    EXPECT_EQ (keyboard.keys.XYToNote ({ 75, 288 }), 48);
}

TEST (MyMidiKeyboardComponent, ScrollButtonsStepToTheNextC)
{
    MyMidiKeyboardState state;
    MyMidiKeyboardComponent keys (state, 0);
    keys.setSize (200, 60);
    ASSERT_EQ (keys.GetLowestVisibleKey(), 48.0f);
    ASSERT_TRUE (keys.GetScrollButton (false).isVisible());

    keys.GetScrollButton (false).triggerClick();
    // triggerClick only posts the click, so the key position changes once the message has been
    // delivered.
    DeliverPostedMessages();
    EXPECT_EQ (keys.GetLowestVisibleKey(), 36.0f);

    // Back to the start position, so that the upward step is measured from 48 too.
    keys.SetLowestVisibleKey (48);
    keys.GetScrollButton (true).triggerClick();
    DeliverPostedMessages();
    EXPECT_EQ (keys.GetLowestVisibleKey(), 60.0f);

    keys.SetLowestVisibleKey (0);
    // At the start of the range there is nothing further down to scroll to, so that button goes
    // away.
    EXPECT_FALSE (keys.GetScrollButton (false).isVisible());
}

TEST (MyMidiKeyboardComponent, ARangeThatFitsShowsFromItsStartWithoutButtons)
{
    MyMidiKeyboardState state;
    MyMidiKeyboardComponent keys (state, 0);
    // The full range of 128 notes has 75 white keys: 70 in ten octaves and 5 from 120 to 127. At
    // 16 pixels each they need 1200, and 10 are left over.
    keys.setSize (16 * 75 + 10, 60);
    EXPECT_EQ (keys.GetLowestVisibleKey(), 0.0f);
    EXPECT_FALSE (keys.GetScrollButton (false).isVisible());
    EXPECT_FALSE (keys.GetScrollButton (true).isVisible());
}

TEST (MyMidiKeyboardComponent, ComputerKeysPlayFromTheMappingOctaveAndAChannelChangeReleasesThem)
{
    MyMidiKeyboardState state;
    MyMidiKeyboardComponent keys (state, 0);
    StateRecorder recorder;
    state.AddListener (&recorder);

    std::set<int> down;
    keys.SetKeyDownQuery ([&] (const juce::KeyPress& key) { return down.count (key.getKeyCode()) > 0; });
    // Offset 0 falls on 5 x 12 = 60, so w at offset 1 plays 61.
    keys.SetKeyPressBaseOctave (5);
    keys.SetVelocity (0.5f, true);

    down.insert ('w');   // offset 1 of the default "awsed..." mapping
    // The return value tells whether this call started or ended a note, so the second call with
    // the same keys down gives false.
    EXPECT_TRUE (keys.keyStateChanged (true));
    EXPECT_FALSE (keys.keyStateChanged (true));   // nothing new
    EXPECT_TRUE (state.IsNoteOn (1, 61));

    keys.SetMidiChannel (1);                       // the same channel releases nothing
    EXPECT_TRUE (state.IsNoteOn (1, 61));
    // A channel above 16 is limited to 16. The held note has to end on channel 1, where it began,
    // or it would sound on.
    keys.SetMidiChannel (20);
    EXPECT_EQ (keys.GetMidiChannel(), 16);
    EXPECT_FALSE (state.IsNoteOn (1, 61));

    const std::vector<juce::String> expected { "on 1 61 0.50", "off 1 61 0.00" };
    EXPECT_EQ (recorder.heard, expected);
    // The recorder is destroyed before the state, so it must be off the list by then.
    state.RemoveListener (&recorder);
}

TEST (MyMidiKeyboardComponent, TheLaterMappingOfANoteWinsAndLosingFocusReleasesKeys)
{
    MyMidiKeyboardState state;
    MyMidiKeyboardComponent keys (state, 0);
    std::set<int> down;
    keys.SetKeyDownQuery ([&] (const juce::KeyPress& key) { return down.count (key.getKeyCode()) > 0; });
    keys.SetKeyPressBaseOctave (5);
    // Offset 0 belonged to a in the default mapping. A note has one key at a time, so q takes it
    // over and a plays nothing.
    keys.SetKeyPressForNote (juce::KeyPress ('q'), 0);

    down.insert ('a');
    EXPECT_FALSE (keys.keyStateChanged (true));
    down.insert ('q');
    EXPECT_TRUE (keys.keyStateChanged (true));
    EXPECT_TRUE (state.IsNoteOn (1, 60));

    // q still counts as down in the query, so the note ends because of the lost focus and not
    // because the key went up.
    keys.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (state.IsNoteOn (1, 60));
}
