// The label: what reaches the module's label object and when, text set from other threads,
// the number entry through typing, dragging and the wheel, preset loads, hover and theme
// colours, fonts and text of any length.
#include "support/LabelFixture.h"
#include "support/ResourceFixtures.h"

// Drives a label through host calls, its own setters and mouse events, then compares three things:
// the shown text, the number behind it and what the recording module object heard. Text set on the
// message thread takes effect within the call, while text set from another thread waits in a queue
// until Tick() applies it. One reported change adds two entries to the object's list, "edited" and
// then "event 17", so a size of 2 means one change. That list keeps growing during a test, so
// later checks either count on from earlier changes or clear it first.
class PSLabelTest : public LabelFixture
{
protected:
    // Types the text into the label's editor and commits it, as Return does.
    static void Type (PSLabel& label, const juce::String& text)
    {
        label.showEditor();
        // An ASSERT leaves only this helper when no editor opened; the calling test carries on
        // with its next line.
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        // setText bypasses the editor's input filter, so even "-5" reaches the check made on
        // commit. The false keeps the editor from sending its own change message.
        label.getCurrentTextEditor()->setText (text, false);
        // The false means "do not discard": the editor's contents become the label's text. Passing
        // true would drop them.
        label.hideEditor (false);
    }

    static bool TakesClicks (juce::Component& component)
    {
        // JUCE reports both flags through reference arguments. Only the component's own flag is
        // returned; the one for its children is read and ignored.
        bool self = false, children = false;
        component.getInterceptsMouseClicks (self, children);
        return self;
    }

    juce::MouseEvent Wheel (PSLabel& label) { return Mouse (label, { 5, 5 }, {}); }
    static juce::MouseWheelDetails WheelUp()
    {
        // The braces zero the other fields, so the event has no sideways movement and is neither
        // reversed nor inertial.
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = 0.5f;
        return wheel;
    }
};

TEST_F (PSLabelTest, TheModuleHearsOfEachRealChangeOnce)
{
    RecordingLabelObject labelObject;
    auto& label = MakeLabel (&labelObject, "Volume");
    EXPECT_EQ (label.getText(), "Volume");
    EXPECT_TRUE (labelObject.heard.isEmpty());

    // The label already shows "Volume", yet the module hears of it, so the shown text does not
    // decide what is reported. The repeat below is silent: the list stays at 2.
    Host().SetLabelText (label.GetHandle(), "Volume");
    EXPECT_EQ (labelObject.heard, juce::StringArray ({ "edited Volume", "event 17 Volume" }));
    Host().SetLabelText (label.GetHandle(), "Volume");
    EXPECT_EQ (labelObject.heard.size(), 2);

    // A module that keeps its payload equal to what it sets hears nothing back.
    labelObject.HoldText ("Gain");
    Host().SetLabelText (label.GetHandle(), "Gain");
    EXPECT_EQ (label.getText(), "Gain");
    EXPECT_EQ (labelObject.heard.size(), 2);
}

TEST_F (PSLabelTest, TextFromAnotherThreadShowsAfterOneTickAndTheLastOneWins)
{
    RecordingLabelObject labelObject;
    auto& label = MakeLabel (&labelObject, "Idle");
    // The handle is read here on the message thread, so the other thread needs only a plain int
    // and never touches the component.
    const int handle = label.GetHandle();
    OffMessageThread ([&] {
        Host().SetLabelText (handle, "Playing");
        Host().SetLabelText (handle, "Held");
    });
    EXPECT_EQ (label.getText(), "Idle");
    EXPECT_TRUE (labelObject.heard.isEmpty());

    // The tick applies what was queued. "Playing" is overwritten before it is ever shown, and the
    // module hears of "Held" alone.
    Tick();
    EXPECT_EQ (label.getText(), "Held");
    EXPECT_EQ (labelObject.heard, juce::StringArray ({ "edited Held", "event 17 Held" }));
    // The single entry is the current thread, the one that ran Tick(), and not the thread that set
    // the text.
    EXPECT_EQ (labelObject.threads, std::vector<juce::Thread::ThreadID> { juce::Thread::getCurrentThreadId() });
}

TEST_F (PSLabelTest, TextQueuedForALabelDeletedBeforeTheTickIsSkipped)
{
    auto& label = MakeLabel (nullptr, "Idle");
    const int handle = label.GetHandle();
    // The weak reference proves that the component is gone before the tick; if it were still
    // alive, the tick would meet a live label and the test would show nothing. After the delete,
    // the plain reference above must not be used.
    const juce::WeakReference<PSComponent> weak (&label);
    OffMessageThread ([&] { Host().SetLabelText (handle, "Gone"); });
    Host().DeleteControl (handle);
    ASSERT_FALSE (IsAlive (weak));
    Tick();
    EXPECT_EQ (Panel().FindComponentByHandle (handle).get(), nullptr);
}

TEST_F (PSLabelTest, TheNumberCheckOfQueuedTextRunsWhenTheQueueAppliesIt)
{
    RecordingLabelObject labelObject;
    auto& label = MakeNumberLabel (&labelObject, 0, 100, 50);
    // The text goes straight to the label here and not through the host, and it is queued all the
    // same.
    OffMessageThread ([&] { label.SetText ("75", false); });
    // Nothing of the number changed on the calling thread, where a drag could be running.
    EXPECT_EQ (label.GetNumber(), 50);
    Tick();
    EXPECT_EQ (label.GetNumber(), 75);
    EXPECT_EQ (label.getText(), "75");

    // Refused text passes through the queue like any other. At the tick the label keeps 75 as
    // number and text, the module's list gains nothing, and one log line names the label, the text
    // and the range.
    OffMessageThread ([&] { label.SetText ("loud", false); });
    Tick();
    EXPECT_EQ (label.GetNumber(), 75);
    EXPECT_EQ (label.getText(), "75");
    EXPECT_EQ (labelObject.heard, juce::StringArray ({ "edited 75", "event 17 75" }));
    EXPECT_EQ (LogLinesStartingWith ("Label tuning: \"loud\" is no whole number within 0..100"), 1);
}

TEST_F (PSLabelTest, TypedNumbersOutsideTheRangeShowTheNumberAgainAndTellNobody)
{
    RecordingLabelObject labelObject;
    // The payload starts at "50", so showing 50 again after a refused entry is no change for the
    // module. That keeps the list empty through the loop below.
    labelObject.HoldText ("50");
    auto& label = MakeNumberLabel (&labelObject, 0, 100, 50);
    Host().SetLabelEditable (label.GetHandle(), false, true);

    // One entry above the range 0..100, one below it and one that is no number at all.
    for (const char* refused : { "150", "-5", "" })
    {
        Type (label, refused);
        EXPECT_EQ (label.getText(), "50") << refused;
        EXPECT_EQ (label.GetNumber(), 50) << refused;
    }
    EXPECT_TRUE (labelObject.heard.isEmpty());

    Type (label, "75");
    EXPECT_EQ (label.GetNumber(), 75);
    EXPECT_EQ (labelObject.heard, juce::StringArray ({ "edited 75", "event 17 75" }));
}

TEST_F (PSLabelTest, TheEditorTakesOnlyDigitsAndAMinusWhenTheRangeReachesBelowZero)
{
    auto& positive = MakeNumberLabel (nullptr, 0, 100, 5);
    Host().SetLabelEditable (positive.GetHandle(), true, false);
    positive.showEditor();
    // insertTextAtCaret runs the input filter, as typing does. With the range 0..100, "-1x2" loses
    // the minus and the x. The result is "12" and not "512", because the 5 was selected when the
    // editor opened and is replaced.
    positive.getCurrentTextEditor()->insertTextAtCaret ("-1x2");
    EXPECT_EQ (positive.getCurrentTextEditor()->getText(), "12");
    // True discards the edit, so the label keeps its 5.
    positive.hideEditor (true);

    auto& negative = MakeNumberLabel (nullptr, -10, 10, 5);
    Host().SetLabelEditable (negative.GetHandle(), true, false);
    negative.showEditor();
    // The editor is emptied first, so the minus of the inserted text lands at the very front. The
    // range -10..10 lets it through, and only the x is dropped. The -12 lies outside the range,
    // but the filter looks at characters, not at the value.
    negative.getCurrentTextEditor()->setText ({});
    negative.getCurrentTextEditor()->insertTextAtCaret ("-1x2");
    EXPECT_EQ (negative.getCurrentTextEditor()->getText(), "-12");
    negative.hideEditor (true);
}

TEST_F (PSLabelTest, DraggingAndTheWheelChangeTheNumberAndTheModuleHearsIt)
{
    RecordingLabelObject labelObject;
    auto& label = MakeNumberLabel (&labelObject, 0, 100, 0);
    Host().SetLabelWheelStepping (label.GetHandle(), true);
    Host().SetLabelNumberStep (label.GetHandle(), 5);

    // The pointer moves up from y 150 to y 126. Those 24 pixels make two steps of 5, so 0 becomes
    // 10. The number already changes during the drag, before the button is released.
    label.mouseDown (Mouse (label, { 5, 150 }));
    label.mouseDrag (Mouse (label, { 5, 126 }, juce::ModifierKeys::leftButtonModifier, { 5, 150 }, true));
    EXPECT_EQ (label.GetNumber(), 10);
    label.mouseUp (Mouse (label, { 5, 126 }, juce::ModifierKeys::leftButtonModifier, { 5, 150 }, true));
    EXPECT_EQ (label.getText(), "10");
    EXPECT_EQ (labelObject.heard, juce::StringArray ({ "edited 10", "event 17 10" }));

    // The wheel needs both the label's own stepping, switched on above, and this preference. With
    // the preference off the number stays at 10; with it on, one wheel event adds one step of 5.
    prefs.bMouseWheelingOverControlsAdjustsValue = false;
    label.mouseWheelMove (Wheel (label), WheelUp());
    EXPECT_EQ (label.GetNumber(), 10);
    prefs.bMouseWheelingOverControlsAdjustsValue = true;
    label.mouseWheelMove (Wheel (label), WheelUp());
    prefs.bMouseWheelingOverControlsAdjustsValue = false;
    EXPECT_EQ (label.getText(), "15");
}

TEST_F (PSLabelTest, NumericOnReadsTheTextAndTheRangeClampsWhatShows)
{
    auto& words = MakeLabel (nullptr, "Volume");
    // "Volume" cannot be read as a number, so the label falls back to -1 and shows it.
    Host().SetLabelNumeric (words.GetHandle(), true);
    EXPECT_EQ (words.getText(), "-1");

    RecordingLabelObject labelObject;
    auto& number = MakeLabel (&labelObject, "42");
    // "42" reads as 42 and the text stays the same, so the module hears nothing.
    Host().SetLabelNumeric (number.GetHandle(), true);
    EXPECT_EQ (number.GetNumber(), 42);
    EXPECT_TRUE (labelObject.heard.isEmpty());

    // The larger bound is passed first. 42 lies above both, so it is cut to 10, and this time the
    // shown text changes and the module is told.
    Host().SetLabelNumberRange (number.GetHandle(), 10, 0);
    EXPECT_EQ (number.getText(), "10");
    EXPECT_EQ (labelObject.heard, juce::StringArray ({ "edited 10", "event 17 10" }));
}

TEST_F (PSLabelTest, APresetLoadSetsTheTextLaterWithoutTellingTheModule)
{
    RecordingLabelObject labelObject;
    auto& label = MakeNumberLabel (&labelObject, -1200, 1200, 0);
    juce::ValueTree state ("state");
    Host().SetLabelText (label.GetHandle(), "-300");
    label.SaveState (state);
    // The state is stored under the label's name, "tuning", as the text it shows.
    EXPECT_EQ (state["tuning"].toString(), "-300");
    labelObject.heard.clear();

    Host().SetLabelText (label.GetHandle(), "25");
    // Setting 25 was reported to the module, so the list is emptied again; whatever it holds at
    // the end must come from the load.
    labelObject.heard.clear();
    label.LoadState (state);
    EXPECT_EQ (label.getText(), "25");
    // LoadState only schedules the change, so 25 is still showing. This call runs the pending
    // update at once on this thread, without waiting for the message loop.
    label.handleUpdateNowIfNeeded();
    EXPECT_EQ (label.getText(), "-300");
    EXPECT_EQ (label.GetNumber(), -300);
    EXPECT_TRUE (labelObject.heard.isEmpty());

    // A plain label keeps no state.
    auto& plain = MakeLabel (nullptr, "Title");
    EXPECT_FALSE (plain.HasState());
}

TEST_F (PSLabelTest, HoverLeavesTheTextColourOfTheColourOperationNotTheTheme)
{
    auto& label = MakeLabel (nullptr, "Hover me");
    const int handle = label.GetHandle();
    const auto colourNow = [&] { return label.findColour (juce::Label::textColourId).getARGB(); };
    Host().SetLabelTextColor (handle, 255, 0, 0, 255);
    // Four RGBA colours for "Dark": green is the normal text, blue the hovered text and 1, 2, 3
    // the background. Storing them changes nothing while the theme is not set, so the text stays
    // red.
    Host().SetLabelThemeColors (handle, "Dark", 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 255, 4, 5, 6, 255);
    EXPECT_EQ (colourNow(), 0xffff0000u);
    Host().SetLabelHoverEnabled (handle, true);
    label.SetTheme ("Dark");
    EXPECT_EQ (colourNow(), 0xff00ff00u);
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId).getARGB(), 0xff010203u);

    label.mouseMove (Mouse (label, { 5, 5 }, {}));
    EXPECT_EQ (colourNow(), 0xff0000ffu);
    // Leaving restores the red given to SetLabelTextColor, not the theme's green that was showing
    // before the mouse came in.
    label.mouseExit (Mouse (label, { 5, 5 }, {}));
    EXPECT_EQ (colourNow(), 0xffff0000u);
}

TEST_F (PSLabelTest, FontsByNameAndFromTheModuleAndMissingOnesLogged)
{
    auto& label = MakeLabel (nullptr, "Title");
    // The name is split into the family "Arial" and the style "Black", and asking for bold does
    // not replace that style.
    label.SetFont ("Arial Black", 12, true, false);
    EXPECT_EQ (label.GetLabelFont().getTypefaceName(), "Arial");
    EXPECT_EQ (label.GetLabelFont().getTypefaceStyle(), "Black");
    label.SetFont ("Trebuchet", 14, false, true);
    EXPECT_EQ (label.GetLabelFont().getTypefaceName(), "Trebuchet MS");
    EXPECT_TRUE (label.GetLabelFont().isItalic());
    EXPECT_EQ (label.GetLabelFont().getHeight(), 14.0f);
    EXPECT_EQ (LogLinesStartingWith ("Label "), 0);

    label.SetFont ("No Such Face", 14, false, false);
    // The label has no name, which is why nothing stands between "Label" and the colon.
    EXPECT_EQ (LogLinesStartingWith ("Label : font \"No Such Face\" is neither"), 1);

    using namespace ResourceFixtures;
    ASSERT_TRUE (SystemFontFile().existsAsFile()) << "the font tests need fonts-dejavu-core";
    juce::MemoryBlock fontFile;
    SystemFontFile().loadFileAsData (fontFile);
    ResourceManager::GetInstance()->AddResources (Resources ({ Entry (IdText (70), ResourceType::Font,
                                                                      FontBytes (fontFile, "PanelTitle")) }), {});
    // The module's font wins, and asking for bold does not trade it for a system face.
    label.SetFont ("PanelTitle", 20, true, false);
    // Comparing the typeface pointers proves that the very object the resource manager holds is
    // used, not a system face of the same name.
    EXPECT_EQ (label.GetLabelFont().getTypefacePtr(), ResourceManager::GetInstance()->FindFont ("PanelTitle"));
    EXPECT_EQ (label.GetLabelFont().getHeight(), 20.0f);
}

TEST_F (PSLabelTest, TextOfAnyLengthIsShownAndCutToThePayloadAtACharacterBoundary)
{
    RecordingLabelObject labelObject;
    auto& label = MakeLabel (&labelObject, "");
    // Bytes above 127 are characters of their own, two UTF-8 bytes each towards the module.
    std::string text (3000, '\xe9');
    Host().SetLabelText (label.GetHandle(), text.c_str());
    EXPECT_EQ (label.getText().length(), 3000);
    EXPECT_EQ (label.getText()[0], (juce::juce_wchar) 0xe9);

    const auto held = std::strlen (labelObject.payload.labelText);
    // One byte of the capacity goes to the terminator. The odd number left cannot end on half of a
    // two-byte character, so one more byte stays unused.
    EXPECT_EQ (held, (size_t) ModuleInterface::LabelPayloadCapacity - 2);
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (labelObject.payload.labelText, (int) held));
    EXPECT_EQ (labelObject.heard.size(), 2);

    // The same long text again is no change.
    Host().SetLabelText (label.GetHandle(), text.c_str());
    // The payload holds only the cut text. Comparing it with all 3000 characters would find a
    // difference on every call.
    EXPECT_EQ (labelObject.heard.size(), 2);
}

TEST_F (PSLabelTest, MouseClicksFollowEditabilityNumberEditingAndHover)
{
    auto& label = MakeNumberLabel (nullptr, 0, 10, 3);
    EXPECT_TRUE (TakesClicks (label));
    // Switching off editing takes the clicks away although the label holds a number. Making it
    // numeric brings them back, since dragging needs them.
    Host().SetLabelEditable (label.GetHandle(), false, false);
    EXPECT_FALSE (TakesClicks (label));
    Host().SetLabelNumeric (label.GetHandle(), true);
    EXPECT_TRUE (TakesClicks (label));

    auto& plain = MakeLabel (nullptr, "Title");
    EXPECT_FALSE (TakesClicks (plain));
    // Hover alone is enough to take clicks, even for a label that cannot be edited.
    Host().SetLabelHoverEnabled (plain.GetHandle(), true);
    EXPECT_TRUE (TakesClicks (plain));
}
