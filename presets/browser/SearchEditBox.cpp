/*
 * Stacks a text editor, a placeholder label and a clear button, and lets the editor's content
 * decide which of the last two is seen. Typing and clearing both end in textEditorTextChanged,
 * which switches them. Owners attach their own listeners to the inner editor and hear the same
 * changes.
 */
#include "presets/browser/SearchEditBox.h"
#include "editor/toolbar/ToolbarArt.h"

namespace
{
    // Gives a transparent 15 by 15 image when the picture is missing, so the button gets a valid
    // image in either case.
    juce::Image ClearPicture (const char* name)
    {
        int size = 0;
        const char* data = ToolbarArt::Find (name, size);
        auto drawable = data != nullptr ? juce::Drawable::createFromImageData (data, (size_t) size) : nullptr;
        juce::Image image (juce::Image::ARGB, 15, 15, true);
        if (drawable != nullptr)
        {
            juce::Graphics g (image);
            drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        }
        return image;
    }
}

SearchEditBox::SearchEditBox()
{
    editor.setMultiLine (false);
    editor.setReturnKeyStartsNewLine (false);
    editor.setReadOnly (false);
    editor.setScrollbarsShown (true);
    editor.setCaretVisible (true);
    editor.setPopupMenuEnabled (true);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFFBCBCBC));
    editor.setText ({});
    editor.setWantsKeyboardFocus (true);
    editor.setSelectAllWhenFocused (true);
    editor.setMouseCursor (juce::MouseCursor::IBeamCursor);
    editor.setBounds (0, 0, 150, 24);
    addAndMakeVisible (editor);

    placeholder.setText (TRANS ("Search..."), juce::dontSendNotification);
    placeholder.setFont (juce::Font (15.0f, juce::Font::italic));
    placeholder.setJustificationType (juce::Justification::centredLeft);
    placeholder.setEditable (false, false, false);
    placeholder.setColour (juce::Label::textColourId, juce::Colour (0xFF7A7A7A));
    placeholder.setColour (juce::TextEditor::textColourId, juce::Colour (0xFF000000));
    placeholder.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    // A click on the placeholder reaches the editor underneath.
    placeholder.setInterceptsMouseClicks (false, false);
    placeholder.setBounds (0, 0, 150, 24);
    // Added after the editor so that it is drawn on top of it.
    addAndMakeVisible (placeholder);

    clearButton.setTooltip ("Clear Search");
    clearButton.setButtonText ({});
    clearButton.setImages (false, true, true, ClearPicture ("browser-clear-normal"), 1.0f, {},
                           ClearPicture ("browser-clear-hover"), 1.0f, {}, ClearPicture ("browser-clear-pushed"), 1.0f, {});
    clearButton.setBounds (130, 4, 15, 15);
    // Added hidden, which matches the empty editor at the start.
    addChildComponent (clearButton);

    editor.addListener (this);
    clearButton.addListener (this);
    setSize (150, 24);
}

SearchEditBox::~SearchEditBox()
{
    editor.removeListener (this);
    clearButton.removeListener (this);
}

void SearchEditBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF323E44));
}

void SearchEditBox::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    editor.setBounds (0, 0, w, h);
    placeholder.setBounds (0, 0, w, h);
    // The limits keep sizes from going negative. At width 150 the button spans 131 to 146; at
    // width 10 it shrinks to 6 at position 0; at 4 or less it has no width.
    const int right = w - juce::jmin (w, 4);
    const int b = juce::jmin (right, 15);
    clearButton.setBounds (right - b, 0, b, h);
}

// Depends on the change message: text set without one would leave the placeholder and the button
// as they were.
void SearchEditBox::textEditorTextChanged (juce::TextEditor&)
{
    const bool empty = editor.getText().isEmpty();
    placeholder.setVisible (empty);
    clearButton.setVisible (! empty);
}

void SearchEditBox::buttonClicked (juce::Button*)
{
    // The second argument asks for a change message, so the placeholder returns, the button hides
    // and other listeners learn that the search is empty.
    editor.setText ({}, true);
}
