// The key component: what it reports to its listener as keys go down and up, latch mode,
// the order in which the note state tells its listeners, key labels, and the skin: key
// pictures and the shapes and colours read from it.
#include <gtest/gtest.h>
#include "controls/resources/PSSkin.h"
#include "midi/keyboard/MyKeyboardComponent.h"
#include "support/KeyboardRecorders.h"
#include "support/ResourceFixtures.h"

using namespace ResourceFixtures;

namespace
{
    // The keyboard component with a recorder as its listener. Notes are put into the shared note
    // state, which calls the component, and the component decides what to report.
    struct LatchKeyboard
    {
        LatchKeyboard() : keys (state, 0)
        {
            keys.SetListener (&reported);
        }

        // A key going down and up as the mouse plays it.
        void Press (int note)   { state.NoteOn (1, note, 1.0f); }
        void Release (int note) { state.NoteOff (1, note, 0.0f); }

        // The state comes first because the component is built on it and must not outlive it.
        MyMidiKeyboardState state;
        MyKeyboardComponent keys;
        KeyReportRecorder reported;
    };

    // Tells when the note state calls it, and whether the state already shows the note.
    struct OrderListener final : MyMidiKeyboardStateListener
    {
        OrderListener (std::vector<juce::String>& log, const char* name) : order (log), who (name) {}
        void handleNoteOn (MyMidiKeyboardState* s, int channel, int note, float) override
        {
            // The state is asked during the call itself, which shows whether its bit changes
            // before or after the listeners are told.
            order.push_back (who + (s->IsNoteOn (channel, note) ? " sees on" : " sees off"));
        }
        void handleNoteOff (MyMidiKeyboardState*, int, int, float) override { order.push_back (who + " off"); }
        // A reference, so that several listeners write into one list and their order can be
        // compared.
        std::vector<juce::String>& order;
        juce::String who;
    };

    // Listens to the key component and not to the note state, so its entry marks the component's
    // own turn among the state's listeners.
    struct OrderReporter final : TessaryKeyboardListener
    {
        explicit OrderReporter (std::vector<juce::String>& log) : order (log) {}
        void NoteOn (MyMidiKeyboardState*, int, int, float) override  { order.push_back ("keys report on"); }
        void NoteOff (MyMidiKeyboardState*, int, int, float) override { order.push_back ("keys report off"); }
        std::vector<juce::String>& order;
    };
}

TEST (MyKeyboardComponent, LatchKeepsAKeyUntilItIsPressedAgain)
{
    LatchKeyboard k;
    k.keys.SetLatch (true);
    k.Press (60);
    k.Release (60);
    EXPECT_TRUE (k.keys.IsNoteHeld (60));
    // The release is missing from the list: in latch mode a key going up reports nothing.
    EXPECT_EQ (k.reported.reports, (std::vector<juce::String> { "on 1 60 1" }));

    k.Press (60);
    k.Release (60);
    EXPECT_FALSE (k.keys.IsNoteHeld (60));
    // The off report carries velocity 1, that of the second press, where a release would carry 0.
    // So it is the press that ends the note, and the release after it adds nothing.
    EXPECT_EQ (k.reported.reports, (std::vector<juce::String> { "on 1 60 1", "off 1 60 1" }));
}

TEST (MyKeyboardComponent, SwitchingLatchOffReleasesTheLastLatchedFirst)
{
    LatchKeyboard k;
    k.keys.SetLatch (true);
    for (const int note : { 60, 64, 67 })
    {
        k.Press (note);
        k.Release (note);
    }
    // The three on reports are dropped so that only those caused by switching latch off are
    // compared.
    k.reported.reports.clear();

    k.keys.SetLatch (false);
    // Held notes are let go from the newest to the oldest, each with velocity 0.
    EXPECT_EQ (k.reported.reports, (std::vector<juce::String> { "off 1 67 0", "off 1 64 0", "off 1 60 0" }));
    EXPECT_EQ (k.keys.GetNumHeldNotes(), 0);
}

TEST (MyKeyboardComponent, ReleasingHeldNotesKeepsLatchModeOn)
{
    LatchKeyboard k;
    k.keys.SetLatch (true);
    k.Press (60);
    k.Release (60);
    // This key is not let go, so the call below has to release a key that is still pressed as well
    // as a latched one.
    k.Press (62);
    k.reported.reports.clear();

    k.keys.ReleaseHeldNotes();
    EXPECT_EQ (k.reported.reports, (std::vector<juce::String> { "off 1 62 0", "off 1 60 0" }));
    // This is the difference from SetLatch (false), which releases the same way but also ends the
    // mode.
    EXPECT_TRUE (k.keys.IsLatched());
    EXPECT_EQ (k.keys.GetNumHeldNotes(), 0);
}

TEST (MyKeyboardComponent, OutsideLatchAKeyAlreadyHeldReportsNothing)
{
    LatchKeyboard k;
    k.Press (60);
    k.Press (60);   // a second finger, or a note the module queued, on the same key
    EXPECT_EQ (k.reported.reports, (std::vector<juce::String> { "on 1 60 1" }));
    // Presses are not counted, so one release ends the note after two presses.
    k.Release (60);
    EXPECT_EQ (k.reported.reports.back(), "off 1 60 0");
    EXPECT_FALSE (k.keys.IsNoteHeld (60));
}

TEST (MyKeyboardComponent, WithoutListenerOnlyLatchHoldsKeys)
{
    MyMidiKeyboardState state;
    MyKeyboardComponent keys (state, 0);
    state.NoteOn (1, 60, 1.0f);
    // The note state and the component's held notes are separate: the state shows the note, while
    // the component, with nobody to report to, doesn't keep it.
    EXPECT_TRUE (state.IsNoteOn (1, 60));
    EXPECT_FALSE (keys.IsNoteHeld (60));
    state.NoteOff (1, 60, 0.0f);

    keys.SetLatch (true);
    state.NoteOn (1, 62, 1.0f);
    state.NoteOff (1, 62, 0.0f);
    // The latch is kept by the component itself, so it works without a listener even after the
    // state has switched the note off.
    EXPECT_TRUE (keys.IsNoteHeld (62));
}

TEST (MyKeyboardComponent, TheStateTellsItsLastListenerFirstWithTheBitAlreadyChanged)
{
    std::vector<juce::String> order;
    MyMidiKeyboardState state;
    // The order of registration is what this test is about: first, then the component through its
    // constructor, then last. The calls come in the opposite order.
    OrderListener first (order, "first");
    state.AddListener (&first);
    MyKeyboardComponent keys (state, 0);   // adds itself
    OrderReporter reporter (order);
    keys.SetListener (&reporter);
    OrderListener last (order, "last");
    state.AddListener (&last);

    state.NoteOn (1, 60, 1.0f);
    state.NoteOff (1, 60, 0.0f);
    // The component's report falls between the two listeners because it is made from inside its
    // own turn. Both listeners see the note as on, so the bit is set before anyone is told.
    const std::vector<juce::String> expected { "last sees on", "keys report on", "first sees on",
                                               "last off", "keys report off", "first off" };
    EXPECT_EQ (order, expected);
    // The state outlives both listeners, so they are taken off its list before they are destroyed.
    state.RemoveListener (&first);
    state.RemoveListener (&last);
}

TEST (MyKeyboardComponent, KeyLabelsStartAtTheLabelOctave)
{
    MyMidiKeyboardState state;
    MyKeyboardComponent keys (state, 0);
    keys.SetKeyPressForNote (juce::KeyPress ('a'), 0);
    keys.SetKeyPressForNote (juce::KeyPress ('w'), 1);
    // Offset 0 now falls on note 6 x 12 = 72 and offset 1 on 73. A note below the label octave has
    // no label, as 71 shows.
    keys.SetKeyPressOctave (6);
    EXPECT_EQ (keys.GetKeyLabel (72), juce::KeyPress ('a').getTextDescription());
    EXPECT_EQ (keys.GetKeyLabel (73), juce::KeyPress ('w').getTextDescription());
    EXPECT_EQ (keys.GetKeyLabel (71), "");
    // The bounds are offsets from the label octave and not note numbers.
    EXPECT_EQ (keys.GetLowestBoundOffset(), 0);
    EXPECT_EQ (keys.GetHighestBoundOffset(), 1);

    keys.ClearKeyPresses();
    // With no keys bound the lowest offset lies above the highest, so a loop from one to the other
    // runs zero times. 128 is one past the last MIDI note.
    EXPECT_EQ (keys.GetLowestBoundOffset(), 128);
    EXPECT_EQ (keys.GetHighestBoundOffset(), 0);
}

//==============================================================================
class MyKeyboardComponentSkinTest : public ::testing::Test
{
protected:
    // A skin with a one-picture section for each named key (red, the top C blue, a sharp
    // green) and the property entries given.
    PSSkin& MakeSkin (const juce::StringArray& pictureSections, std::initializer_list<juce::ValueTree> propertySections)
    {
        juce::ValueTree sections (SkinDefinition::SectionsKey);
        juce::ValueTree resources ("resources");
        for (const auto& name : pictureSections)
        {
            // The counter belongs to the fixture and keeps rising, so a second skin made in the
            // same test gets new ids for its pictures.
            const auto idText = IdText (++nextId);
            // The colour tells which picture was drawn when a test reads a pixel back.
            const auto colour = name == "topC" ? juce::Colours::blue : name.endsWith ("sharp") ? juce::Colours::green : juce::Colours::red;
            resources.appendChild (Entry (idText, ResourceType::Image, PngBytes (colour, 4, 8)), nullptr);
            // The section names the picture by its id only; the picture itself is in the resources
            // tree.
            sections.appendChild (Section (name, { PictureEntry ("normal", idText) }), nullptr);
        }
        // A ValueTree can have only one parent, so a copy is added and the caller's tree stays
        // free.
        for (const auto& section : propertySections)
            sections.appendChild (section.createCopy(), nullptr);
        // The pictures are handed to the manager before the skin that refers to them is loaded.
        user.manager.AddResources (resources, {});
        // Each call loads into the same skin object, so the reference returned by an earlier call
        // then shows the new contents. Id 200 keeps clear of the picture ids, which count up from
        // 1.
        skin.Load (juce::ValueTree ("skin", { { SkinDefinition::IdKey, IdText (200) } }, { sections }));
        return skin;
    }

    static juce::ValueTree PropertyEntry (const char* element, const char* property, const juce::var& value)
    {
        return juce::ValueTree (element, { { property, value } });
    }

    static juce::StringArray WhiteKeysAndTopC()
    {
        return { "C", "D", "E", "F", "G", "A", "B", "topC" };
    }

    ManagerUser user;
    PSSkin skin;
    int nextId = 0;
    // Declared before the component, which is built on it.
    MyMidiKeyboardState state;
    MyKeyboardComponent keys { state, 0 };
};

TEST_F (MyKeyboardComponentSkinTest, SkinModeNeedsEveryWhiteKeyAndTopC)
{
    keys.ApplySkin (MakeSkin (WhiteKeysAndTopC(), {}));
    // The five sharps are missing here and skin mode is still on, so they are not required.
    EXPECT_TRUE (keys.IsInSkinMode());

    auto withoutTopC = WhiteKeysAndTopC();
    withoutTopC.removeString ("topC");
    // All sharps are added this time, so only the missing top C can be the reason for leaving skin
    // mode.
    withoutTopC.addArray ({ "C-sharp", "D-sharp", "F-sharp", "G-sharp", "A-sharp" });
    keys.ApplySkin (MakeSkin (withoutTopC, {}));
    EXPECT_FALSE (keys.IsInSkinMode());
}

TEST_F (MyKeyboardComponentSkinTest, ShapesAndColoursAreReadFromTheSkin)
{
    // No pictures are given, so the keyboard stays out of skin mode while its shapes and colours
    // are still read. All values are text, as they stand in a skin.
    keys.ApplySkin (MakeSkin ({}, {
        Section ("Shapes", { PropertyEntry ("showArrowButtons", "showab", "Yes"),
                             PropertyEntry ("whiteKeyWidth", "wkwidth", "20"),
                             PropertyEntry ("blackKeyWidthRatio", "bkwr", "0"),
                             PropertyEntry ("blackKeyLengthRatio", "bklr", "0.5"),
                             PropertyEntry ("scrollbuttonWidth", "sbw", "9") }),
        Section ("ColorsUsedWithSkinOrColorMode", { PropertyEntry ("playOverlayColor", "playcolor", "ff00ff00"),
                                                    PropertyEntry ("keySepLineColor", "kslcolor", "#80112233"),
                                                    PropertyEntry ("transparentBackground", "transb", "yes") }),
        Section ("ColorsOnlyUsedInColorOnlyMode", { PropertyEntry ("whiteNotecolor", "wncolor", "FFEEDDCC") }),
    }));

    // Only the exact word "yes" shows the arrows.
    EXPECT_FALSE (keys.AreScrollButtonsVisible());
    EXPECT_EQ (keys.GetKeyWidth(), 20.0f);
    EXPECT_EQ (keys.GetBlackNoteWidthProportion(), 0.7f);   // 0 keeps the old ratio
    EXPECT_EQ (keys.GetBlackNoteLengthProportion(), 0.5f);
    EXPECT_EQ (keys.GetScrollButtonWidth(), 9);
    // The colour text is accepted with or without a leading # and in either letter case, as this
    // and the next two checks show.
    EXPECT_EQ (keys.GetPlayOverlayColour(), juce::Colour (0xff00ff00));
    EXPECT_EQ (keys.findColour (MyMidiKeyboardComponent::keySeparatorLineColourId), juce::Colour (0x80112233));
    EXPECT_EQ (keys.findColour (MyMidiKeyboardComponent::whiteNoteColourId), juce::Colour (0xffeeddcc));
    EXPECT_TRUE (keys.HasTransparentBackground());
    // A component with a transparent background must not claim to be opaque, or JUCE would not
    // paint what lies behind it.
    EXPECT_FALSE (keys.isOpaque());
    // A colour the skin lacks becomes fully transparent.
    EXPECT_EQ (keys.findColour (MyMidiKeyboardComponent::keyDownOverlayColourId), juce::Colour (0x00000000));
    EXPECT_EQ (keys.GetArrowBorderColour(), juce::Colour (0x00000000));
    EXPECT_FALSE (keys.IsInSkinMode());
}

TEST_F (MyKeyboardComponentSkinTest, ASkinWithoutSectionsChangesNothing)
{
    // The buttons are switched off beforehand so that a fall back to some default would be
    // noticed.
    keys.SetScrollButtonsVisible (false);
    PSSkin empty;
    keys.ApplySkin (empty);
    EXPECT_FALSE (keys.AreScrollButtonsVisible());
    // The play colour is still the one the component starts with, not the full transparency given
    // for a colour missing from a skin that has sections.
    EXPECT_EQ (keys.GetPlayOverlayColour(), juce::Colour (0x80ffa500));
}

TEST_F (MyKeyboardComponentSkinTest, TheLastCOfTheRangeTakesTheTopCPicture)
{
    keys.ApplySkin (MakeSkin (WhiteKeysAndTopC(), {}));
    keys.SetAvailableRange (48, 72);
    auto* topC = keys.GetKeyPicture (72);
    ASSERT_NE (topC, nullptr);
    EXPECT_NE (keys.GetKeyPicture (60), topC);
    EXPECT_EQ (keys.GetKeyPicture (60), keys.GetKeyPicture (48));
    // The range now ends on a B. Note 60 is the highest C left, yet it keeps the ordinary picture.
    keys.SetAvailableRange (48, 71);
    EXPECT_NE (keys.GetKeyPicture (60), topC);

    keys.SetScrollButtonsVisible (false);
    keys.setSize (15 * 16, 40);
    keys.setVisible (true);
    juce::Image image (juce::Image::ARGB, keys.getWidth(), keys.getHeight(), true);
    {
        // The graphics context lives in its own block so that drawing is finished before the pixel
        // is read.
        juce::Graphics g (image);
        keys.paintEntireComponent (g, false);
    }
    // This point lies near the foot of the first key, note 48, and red is the colour of the
    // ordinary C picture.
    EXPECT_EQ (image.getPixelAt (4, 35), juce::Colour (0xffff0000));
}

TEST_F (MyKeyboardComponentSkinTest, EveryKeyDrawsItsPictureOffScreen)
{
    auto pictures = WhiteKeysAndTopC();
    pictures.addArray (juce::StringArray (MyKeyboardComponent::KeyPictureNames, 12));
    // The list of twelve names may repeat keys already present; a skin should get one section for
    // each.
    pictures.removeDuplicates (false);
    keys.ApplySkin (MakeSkin (pictures, {}));
    keys.SetAvailableRange (48, 72);
    keys.SetScrollButtonsVisible (false);
    keys.SetKeyWidth (16.0f);
    // Notes 48 to 72 have 15 white keys, so at 16 pixels each they fill the width exactly and
    // every key can be checked without scrolling.
    keys.setSize (15 * 16, 40);
    keys.setVisible (true);
    ASSERT_TRUE (keys.IsInSkinMode());

    juce::Image image (juce::Image::ARGB, keys.getWidth(), keys.getHeight(), true);
    {
        juce::Graphics g (image);
        keys.paintEntireComponent (g, false);
    }

    for (int note = 48; note <= 72; ++note)
    {
        // Near the foot of a white key, below the black keys; in the middle of a black key.
        const auto area = keys.GetRectangleForKey (note);
        const bool black = juce::MidiMessage::isMidiNoteBlack (note);
        const auto spot = black ? area.getCentre().toInt()
                                : juce::Point<int> ((int) area.getCentreX(), (int) area.getBottom() - 4);
        // Note 72 is tested first: it is a white key too and would otherwise be expected in red.
        const auto expected = note == 72 ? juce::Colours::blue : black ? juce::Colours::green : juce::Colours::red;
        EXPECT_EQ (image.getPixelAt (spot.x, spot.y), expected) << "note " << note << " at " << spot.toString();
    }
}
