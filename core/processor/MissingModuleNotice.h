// What the editor of an instance without its module shows over the empty panel: which
// files are missing, and a button that lets the user locate them.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class MissingModuleNotice : public juce::Component
{
public:
    MissingModuleNotice();

    // The files the last load missed; none when they were there but did not load.
    void ShowMissingFiles (const juce::StringArray& files);

    // Called when the user asks to locate the files.
    std::function<void()> onLocate;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int Width = 560;
    static constexpr int Height = 200;

private:
    juce::Label message;
    juce::TextButton locateButton { "Locate Module..." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MissingModuleNotice)
};
