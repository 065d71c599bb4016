/*
 * Makes one object both the combo box and the look-and-feel JUCE asks for its fonts, label layout,
 * menu options and painting. The constructor sets the list's colours and then installs the object
 * on itself; the destructor takes it off again. The mouse handlers keep a hover flag and repaint,
 * and drawComboBox draws the outline and arrow only while that flag is set.
 */
#include "MyComboBox.h"

MyComboBox::MyComboBox (const juce::String& name, juce::Component* parent, int columns, int number)
    : juce::ComboBox (name),
      labelFont ("Arial", LabelFontHeight, juce::Font::plain),
      menuFont ("Arial", MenuFontHeight, juce::Font::plain),
      popupParent (parent),
      minimumColumns (columns),
      secondNumber (number)
{
    // Both base classes have a setColour; the qualified call puts the colours in the
    // look-and-feel, where the popup menu finds them, not on the box.
    juce::LookAndFeel_V4::setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff323232));
    juce::LookAndFeel_V4::setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    juce::LookAndFeel_V4::setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff896aa8));
    juce::LookAndFeel_V4::setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    juce::LookAndFeel_V4::setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff7a7a7a));
    // Comes last because it makes the box rebuild its label at once through createComboBoxTextBox,
    // which needs labelFont.
    setLookAndFeel (this);
}

MyComboBox::~MyComboBox()
{
    // The look-and-feel part dies before the combo box part: nothing (the box, its label, an
    // open list) may still refer to it then. Does nothing when no look-and-feel is set on it.
    setLookAndFeel (nullptr);
}

void MyComboBox::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    // The text is a child label that paints itself, so it stays visible when nothing is drawn
    // here.
    if (! hover)
        return;

    g.setColour (juce::Colours::white);
    g.drawRect (0, 0, width, height, 1);
    // In a box of 100 by 20 the arrow points down along x = 94, from y = 6 to y = 15.
    const float arrowX = (float) (width - 6);
    g.drawArrow ({ arrowX, (float) (height / 2 - 4), arrowX, (float) (height / 2 + 5) }, 1.0f, 5.0f, 5.0f);
}

juce::Font MyComboBox::getComboBoxFont (juce::ComboBox&)
{
    return labelFont;
}

juce::Label* MyComboBox::createComboBoxTextBox (juce::ComboBox& box)
{
    // The combo box that asked for the label takes ownership of it.
    auto* textBox = new juce::Label ("comboLabel", {});
    textBox->setSize (box.getWidth() - ArrowAreaWidth, box.getHeight());
    textBox->setFont (labelFont);
    return textBox;
}

void MyComboBox::positionComboBoxText (juce::ComboBox& box, juce::Label& textBox)
{
    // The jmin keeps the width from going negative: a box 5 pixels wide gives a label of width 0.
    textBox.setBounds (0, 0, box.getWidth() - juce::jmin (box.getWidth(), ArrowAreaWidth), box.getHeight());
}

// popupParent is a safe pointer: if the parent has been deleted it yields null, and the list opens
// as a window of its own.
juce::PopupMenu::Options MyComboBox::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& textBox)
{
    juce::String longest;
    for (int i = 0; i < box.getNumItems(); ++i)
    {
        const auto text = box.getItemText (i);
        if (text.length() > longest.length())
            longest = text;
    }
    const int textWidth = (int) std::ceil (textBox.getFont().getStringWidthFloat (longest));

    // The default target area is the mouse position.
    return juce::PopupMenu::Options()
        .withParentComponent (popupParent.getComponent())
        .withMinimumWidth (juce::jmax (box.getWidth() - 2, textWidth))
        .withMinimumNumColumns (minimumColumns);
}

void MyComboBox::drawLabel (juce::Graphics& g, juce::Label& labelToDraw)
{
    g.fillAll (labelToDraw.findColour (juce::Label::backgroundColourId));

    // A label is disabled with its box or with any parent of the box.
    const float alpha = labelToDraw.isEnabled() ? 1.0f : 0.5f;
    // During editing the label's text editor shows the text, so only the outline is left to draw.
    if (! labelToDraw.isBeingEdited())
    {
        g.setColour (labelToDraw.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (labelFont);
        const auto area = labelToDraw.getBorderSize().subtractedFrom (labelToDraw.getLocalBounds());
        g.drawText (labelToDraw.getText(), area, labelToDraw.getJustificationType(), true);
        g.setColour (labelToDraw.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (labelToDraw.isEnabled())
    {
        g.setColour (labelToDraw.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (labelToDraw.getLocalBounds());
}

juce::Font MyComboBox::getPopupMenuFont()
{
    return menuFont;
}

void MyComboBox::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void MyComboBox::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void MyComboBox::mouseUp (const juce::MouseEvent& e)
{
    // The box returns to its plain look on release even if the pointer is still over it; the next
    // mouseEnter brings the outline back.
    hover = false;
    juce::ComboBox::mouseUp (e);
    repaint();
}
