// The browser's search field: a text editor with a greyed "Search..." placeholder while
// empty and a clear button while not.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SearchEditBox : public juce::Component,
                      public juce::TextEditor::Listener,
                      public juce::Button::Listener
{
public:
    SearchEditBox();
    ~SearchEditBox() override;

    juce::TextEditor& GetEditor() { return editor; }
    juce::Label& GetPlaceholder() { return placeholder; }
    juce::ImageButton& GetClearButton() { return clearButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;

private:
    juce::TextEditor editor { "Search Box" };
    juce::Label placeholder { "Search Label" };
    juce::ImageButton clearButton { "Stop Search" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchEditBox)
};
