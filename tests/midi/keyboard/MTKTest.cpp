// The computer-keyboard panel: which computer key plays which note (US layout under the
// test display), octave and step bounds, sustain keys, the modulation and pitch-bend bytes
// and the bend glide, and that hiding the panel leaves no note sounding in the module.
#include <set>
#include "editor/GuiManager.h"
#include "editor/dialogs/SafeDialog.h"
#include "midi/keyboard/MTK.h"
#include "presets/PresetManager.h"
#include "support/KeyboardRecorders.h"
#include "support/ModuleFixture.h"
#include "support/TestControls.h"
#include "support/WaitUntil.h"

// Keys reach the panel without a real keyboard: Press and Release change a set of key codes and
// call keyStateChanged, and the panel then asks the query set in the constructor which keys are
// down. What the panel sends lands in the recorder as its MIDI listener.
class MTKTest : public ControlFixture
{
protected:
    MTKTest()
    {
        panel.GetKeyboard().GetKeys().SetKeyDownQuery ([this] (const juce::KeyPress& key)
        {
            // The modifiers must match exactly, so a held Tab answers to either plain Tab or
            // Shift+Tab, never to both.
            return down.count (key.getKeyCode()) > 0 && key.getModifiers() == modifiers;
        });
        // This runs before the recorder is attached, so the start-up messages don't appear in a
        // test's list.
        DeliverPostedMessages();   // the reset's slider notifications
        panel.SetMidiListener (&midi);
    }

    // The recorder is declared after the panel and so is destroyed first; the panel must let go of
    // it before that.
    ~MTKTest() override { panel.SetMidiListener (nullptr); }

    void Press (int keyCode, juce::ModifierKeys mods = {})
    {
        // The modifiers are set before the panel is told, because it queries the keys from within
        // keyStateChanged.
        modifiers = mods;
        down.insert (keyCode);
        panel.keyStateChanged (true);
    }

    void Release (int keyCode)
    {
        down.erase (keyCode);
        panel.keyStateChanged (false);
        // They are cleared only after the call, so the panel sees the key go up under the
        // modifiers it was pressed with.
        modifiers = {};
    }

    // The note a computer key plays, from the note-on it sends; -1 for none.
    int NoteOf (juce::juce_wchar key)
    {
        // Old messages are dropped so that the front one belongs to this key. The messages of this
        // press stay in the recorder afterwards for a caller to look at.
        midi.messages.clear();
        Press ((int) key);
        Release ((int) key);
        return midi.messages.empty() || ! midi.messages.front().isNoteOn() ? -1 : midi.messages.front().getNoteNumber();
    }

    MTK panel { core };
    MidiMessageRecorder midi;
    std::set<int> down;
    juce::ModifierKeys modifiers;
};

TEST_F (MTKTest, HomeAndUpperRowsPlayAPianoFromMiddleC)
{
    // The row starts at octave 5, and 5 x 12 = 60. The keys with -1 lie where a piano has no black
    // key, or to the left of the first note.
    const std::pair<char, int> table[] {
        { 'a', 60 }, { 'w', 61 }, { 's', 62 }, { 'e', 63 }, { 'd', 64 }, { 'f', 65 }, { 't', 66 }, { 'g', 67 },
        { 'y', 68 }, { 'h', 69 }, { 'u', 70 }, { 'j', 71 }, { 'k', 72 }, { 'o', 73 }, { 'l', 74 }, { 'p', 75 },
        { ';', 76 }, { 'r', -1 }, { 'i', -1 }, { 'q', -1 },
    };
    for (const auto& [key, note] : table)
    {
        SCOPED_TRACE (std::string (1, key));
        EXPECT_EQ (NoteOf ((juce::juce_wchar) key), note);
    }
    // Velocity 90 on channel 1.
    NoteOf ('a');
    // The bytes are hexadecimal: 3c is note 60 and 5a is velocity 90. The note-off carries
    // velocity 0.
    EXPECT_EQ (midi.Bytes(), (std::vector<juce::String> { "90 3c 5a", "80 3c 00" }));
    EXPECT_EQ (panel.GetKeyboard().GetKeys().GetKeyLabel (61), "W");
}

TEST_F (MTKTest, AStepUpStartsTheRowsOnTheBlackKey)
{
    // The lowest note moves from 60 to 61, a black key, which now falls to q. The home row keeps
    // the white keys, so a goes to 62 rather than 61, and r gains a note between f and g.
    panel.StepKeys (1);
    const std::pair<char, int> table[] { { 'q', 61 }, { 'a', 62 }, { 'w', 63 }, { 's', 64 }, { 'd', 65 }, { 'r', 66 } };
    for (const auto& [key, note] : table)
    {
        SCOPED_TRACE (std::string (1, key));
        EXPECT_EQ (NoteOf ((juce::juce_wchar) key), note);
    }
}

TEST_F (MTKTest, OctaveAndStepStayWithinTheKeyboard)
{
    // Eleven steps stay within the octave; the twelfth carries over, from octave 5 step 11 to
    // octave 6 step 0.
    for (int i = 0; i < 11; ++i)
        panel.StepKeys (1);
    EXPECT_EQ (panel.GetStep(), 11);
    panel.StepKeys (1);
    EXPECT_EQ (panel.GetOctave(), 6);
    EXPECT_EQ (panel.GetStep(), 0);

    // The shift stops at octave 8 instead of being refused. There the step can still climb to 11
    // but has no octave to carry into, so the remaining steps change nothing.
    panel.ShiftOctave (10);
    EXPECT_EQ (panel.GetOctave(), 8);
    for (int i = 0; i < 20; ++i)
        panel.StepKeys (1);
    EXPECT_EQ (panel.GetOctave(), 8);
    EXPECT_EQ (panel.GetStep(), 11);

    panel.ShiftOctave (-10);
    EXPECT_EQ (panel.GetOctave(), 0);
    // The first eleven steps bring the step from 11 to 0; the other nine would borrow from an
    // octave below 0 and are ignored.
    for (int i = 0; i < 20; ++i)
        panel.StepKeys (-1);
    EXPECT_EQ (panel.GetStep(), 0);
    EXPECT_EQ (panel.GetOctave(), 0);

    // z and x move the octave.
    Press ('x');
    Release ('x');
    EXPECT_EQ (panel.GetOctave(), 1);
}

TEST_F (MTKTest, DigitsSendModulationOnceEach)
{
    for (const char key : { '5', '5', '9', '0' })
    {
        Press (key);
        Release (key);
    }
    // Four key presses give three messages, since the second 5 leaves the value as it was.
    // Controller 1 is the modulation wheel, and the values are 69, 127 and 0.
    EXPECT_EQ (midi.Bytes(), (std::vector<juce::String> { "b0 01 45", "b0 01 7f", "b0 01 00" }));
}

TEST_F (MTKTest, BendKeysGlideTheBendAndBackInTwentyTicks)
{
    Press ('+');
    EXPECT_EQ (panel.GetPitchBendTarget(), 1.0f);
    int ticks = 0;
    // The ticks are called by hand, so the test doesn't depend on real time. The limit of 100 ends
    // the loop if the timer should never stop.
    while (panel.isTimerRunning() && ticks < 100)
    {
        panel.timerCallback();
        ++ticks;
    }
    EXPECT_EQ (ticks, 20);
    ASSERT_EQ (midi.messages.size(), 20u);
    // The low seven bits come first: 8601 = 67 x 128 + 25, which is 43 and 19 in hexadecimal.
    EXPECT_EQ (midi.Bytes().front(), "e0 19 43");   // 0.05: 1.05 x 8192 = 8601
    // A full bend would be 2 x 8192 = 16384, one more than 14 bits hold, so the highest value,
    // 16383, is sent.
    EXPECT_EQ (midi.Bytes().back(), "e0 7f 7f");

    midi.messages.clear();
    Release ('+');
    while (panel.isTimerRunning())
        panel.timerCallback();
    EXPECT_EQ (midi.messages.size(), 20u);
    // 40 hexadecimal in the high byte is 64 x 128 = 8192, the centre, so the glide ends exactly at
    // rest.
    EXPECT_EQ (midi.Bytes().back(), "e0 00 40");
}

TEST_F (MTKTest, TabSustainsWhileHeldAndShiftTabLocksIt)
{
    Press (juce::KeyPress::tabKey);
    EXPECT_TRUE (panel.IsSustainOn());
    Release (juce::KeyPress::tabKey);
    EXPECT_FALSE (panel.IsSustainOn());

    Press (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    Release (juce::KeyPress::tabKey);
    EXPECT_TRUE (panel.IsSustainOn());
    // With the lock on, a plain Tab must not end the sustain when it is let go.
    Press (juce::KeyPress::tabKey);
    Release (juce::KeyPress::tabKey);
    EXPECT_TRUE (panel.IsSustainOn());

    Press (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    Release (juce::KeyPress::tabKey);
    EXPECT_FALSE (panel.IsSustainOn());
    // Once unlocked, Tab has to work as a momentary key again.
    Press (juce::KeyPress::tabKey);
    EXPECT_TRUE (panel.IsSustainOn());
    Release (juce::KeyPress::tabKey);
}

TEST_F (MTKTest, WithoutListenerTheModulationSliderSendsNothing)
{
    panel.SetMidiListener (nullptr);
    // The synchronous notification runs the slider's callback before the checks. With nobody to
    // send to, the panel doesn't take over the value either.
    panel.GetModSlider().setValue (0.5, juce::sendNotificationSync);
    EXPECT_TRUE (midi.messages.empty());
    EXPECT_EQ (panel.GetModulation(), 0.0f);
}

TEST_F (MTKTest, WhileAModalDialogShowsNoKeyActs)
{
    // The panel learns of the dialog through these action messages, so no dialog has to be opened
    // here.
    panel.actionListenerCallback ("preset-drop-showing");
    Press ('a');
    Release ('a');
    EXPECT_TRUE (midi.messages.empty());
    panel.actionListenerCallback ("preset-drop-hiding");
    EXPECT_EQ (NoteOf ('a'), 60);
}

TEST_F (MTKTest, LosingTheFocusLetsHeldKeysGo)
{
    Press ('a');
    Press ('+');
    // Both keys are still in the set of held keys, so the releases must come from the loss of
    // focus and not from a query.
    panel.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (midi.Bytes().front(), "90 3c 5a");
    // No timer tick is run here, so no bend message follows and the note-off is the last one.
    EXPECT_EQ (midi.Bytes().back(), "80 3c 00");
    EXPECT_EQ (panel.GetPitchBendTarget(), 0.0f);
}

TEST_F (MTKTest, AVelocityBarIsItsShareOfTheInnerWidth)
{
    panel.GetVelocitySlider().setValue (90.0, juce::dontSendNotification);
    EXPECT_EQ (panel.GetVelocitySlider().GetBarArea().getWidth(), 77);
    // At rest the bend slider still has a bar, one pixel wide.
    EXPECT_EQ (panel.GetBendSlider().GetBarArea().getWidth(), 1);
}

//==============================================================================
class MTKProcessorTest : public ModuleFixture {};

TEST_F (MTKProcessorTest, HidingThePanelLeavesNoLatchedNoteSounding)
{
    auto processor = MakeProcessor();
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    processor->prepareToPlay (48000.0, 64);
    auto& gui = *processor->GetCore()->Gui;
    gui.ShowQwertyKeyboard (true);
    auto* panel = gui.FindQwertyKeyboard();
    ASSERT_NE (panel, nullptr);
    ASSERT_TRUE (gui.IsKeyboardShowing());

    std::set<int> keysDown;
    // This query ignores modifiers, which the test doesn't use.
    panel->GetKeyboard().GetKeys().SetKeyDownQuery ([&] (const juce::KeyPress& key) { return keysDown.count (key.getKeyCode()) > 0; });
    // With sustain on, letting a and d go sends no note-off, so both notes are still latched when
    // the panel is hidden.
    panel->SetSustain (true);
    for (const int key : { 'a', 'd' })
    {
        keysDown.insert (key);
        panel->keyStateChanged (true);
        keysDown.erase (key);
        panel->keyStateChanged (false);
    }
    gui.ShowQwertyKeyboard (false);
    EXPECT_FALSE (gui.IsKeyboardShowing());

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 64);
    // This is the only block processed, so the module gets the notes and their releases together.
    processor->processBlock (buffer, midi);

    std::set<int> sounding;
    for (const auto& call : Probe (*processor).calls)
        for (size_t i = 0; i + 2 < call.midi.size(); i += 3)
        {
            // The recorded bytes are read as messages of three bytes. A note-on with velocity 0
            // counts as a note-off, as MIDI defines it.
            if ((call.midi[i] & 0xf0) == 0x90 && call.midi[i + 2] > 0)
                sounding.insert (call.midi[i + 1]);
            else if ((call.midi[i] & 0xf0) == 0x80 || (call.midi[i] & 0xf0) == 0x90)
                sounding.erase (call.midi[i + 1]);
        }
    EXPECT_TRUE (sounding.empty());
    // No notes would sound either if nothing had reached the module, so the byte count proves that
    // the messages came through: 4 x 3 = 12.
    size_t bytes = 0;
    for (const auto& call : Probe (*processor).calls)
        bytes += call.midi.size();
    EXPECT_EQ (bytes, 12u);   // two note-ons and their two note-offs
}

TEST_F (MTKProcessorTest, APanelTurnedOffWhileThePresetListHidItStaysOffAndComesBackWithItsKeys)
{
    auto processor = MakeProcessor();
    auto& gui = *processor->GetCore()->Gui;
    gui.setSize (800, 600);
    gui.ShowQwertyKeyboard (true);
    auto* panel = gui.FindQwertyKeyboard();
    ASSERT_NE (panel, nullptr);
    auto& presets = gui.GetPresetManager();

    // The preset list opens and hides the panel; the user turns the panel off meanwhile.
    ASSERT_TRUE (presets.ShowPresetDropList (&gui, { 10, 10 }));
    // The panel isn't taken off the screen within the call that opens the list, so the test waits
    // for its dialog to lose its parent.
    ASSERT_TRUE (WaitUntil ([&] { return panel->GetDialog()->getParentComponent() == nullptr; }));
    // The panel is already out of sight, so this call can only change whether it comes back when
    // the list closes.
    gui.ShowQwertyKeyboard (false);
    EXPECT_FALSE (gui.IsKeyboardShowing());

    // Closing the list leaves it off.
    presets.HidePresetDropList();
    DeliverPostedMessages();
    EXPECT_EQ (panel->GetDialog()->getParentComponent(), nullptr);
    EXPECT_FALSE (gui.IsKeyboardShowing());

    // Turned on again, it shows and its keys reach the processor.
    gui.ShowQwertyKeyboard (true);
    EXPECT_NE (panel->GetDialog()->getParentComponent(), nullptr);
    EXPECT_FALSE (panel->AreKeysSuspended());
    // Being visible isn't enough: without a listener the keys would move on screen and send
    // nothing.
    EXPECT_NE (panel->GetKeyboard().GetMidiListener(), nullptr);
}
