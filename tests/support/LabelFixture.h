// A panel with labels made through the host object, a module label object that records
// what the shell tells it, and the log: for the tests of the label and its host slots.
#pragma once

#include "controls/PSLabel.h"
#include "support/ModuleFixture.h"
#include "support/ValueControlFixture.h"

// A module's label object: records the texts it is told, as "edited <text>" and
// "event 17 <text>", with the thread that told it.
class RecordingLabelObject final : public ModuleLabelControl
{
public:
    explicit RecordingLabelObject (const char* controlName = "tuning")
    {
        std::strncpy (name, controlName, sizeof (name) - 1);
    }
    ~RecordingLabelObject() = default;

    void TextEdited (const char* text) override
    {
        heard.add ("edited " + juce::String::fromUTF8 (text));
        threads.push_back (juce::Thread::getCurrentThreadId());
    }
    void HandleEvent (int event, double, int, int, int, const void* data) override
    {
        heard.add ("event " + juce::String (event) + " " + juce::String::fromUTF8 (static_cast<const char*> (data)));
    }

    void HoldText (const char* text) { std::strncpy (payload.labelText, text, sizeof (payload.labelText) - 1); }

    juce::StringArray heard;
    std::vector<juce::Thread::ThreadID> threads;
};

class LabelFixture : public ValueControlFixture
{
protected:
    PSLabel& MakeLabel (ModuleControl* labelObject, const char* text = "", juce::Rectangle<int> bounds = { 10, 10, 80, 20 })
    {
        auto& made = At<PSLabel> (Host().CreateLabel (labelObject, text));
        made.setBounds (bounds);
        return made;
    }

    // A numeric label within first..second showing the number.
    PSLabel& MakeNumberLabel (ModuleControl* labelObject, int first, int second, int number)
    {
        auto& label = MakeLabel (labelObject, juce::String (number).toRawUTF8());
        Host().SetLabelNumberRange (label.GetHandle(), first, second);
        Host().SetLabelNumeric (label.GetHandle(), true);
        return label;
    }

    int LogLinesStartingWith (const juce::String& start) const
    {
        const auto lines = log.Lines();
        return (int) std::count_if (lines.begin(), lines.end(), [&] (const juce::String& l) { return l.startsWith (start); });
    }

    LogCapture log;
    ScopedShellLog shellLog;
};
