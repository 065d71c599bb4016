// The about box of one instance: the product's name and version over the editor, until
// it is clicked.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AboutBox : public juce::Component
{
public:
    // Shown inside that editor root.
    explicit AboutBox (juce::Component& editorRoot);

    // Fills the texts and shows the box in front, centred in the editor root.
    void Show();

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent&) override { setVisible (false); }

    juce::String GetText() const { return text; }

private:
    juce::Component& root;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutBox)
};
