// The drop-down list in the rows of the MIDI mapping and MPE tables: a JUCE combo box that
// is its own look-and-feel, drawn flat so that a row shows only its text until the pointer
// is over it, and whose list opens at the mouse position inside the editor. Message thread
// only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyComboBox : public juce::ComboBox,
                   public juce::LookAndFeel_V4
{
public:
    // Width kept free on the right of the text for the arrow.
    static constexpr int ArrowAreaWidth = 7;
    static constexpr float LabelFontHeight = 12.0f;
    static constexpr float MenuFontHeight = 13.0f;

    // The list opens inside popupParent (not owned) with at least minimumColumns columns.
    // secondNumber is only stored.
    MyComboBox (const juce::String& name, juce::Component* popupParent, int minimumColumns, int secondNumber);
    ~MyComboBox() override;

    bool IsHovered() const { return hover; }
    int GetSecondNumber() const { return secondNumber; }
    void SetMinimumColumns (int columns) { minimumColumns = columns; }
    int GetMinimumColumns() const { return minimumColumns; }

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& textBox) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& textBox) override;
    void drawLabel (juce::Graphics& g, juce::Label& labelToDraw) override;
    juce::Font getPopupMenuFont() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    // Declared in this order so that the menu font goes first.
    juce::Font labelFont;
    juce::Font menuFont;
    bool hover = false;
    juce::Component::SafePointer<juce::Component> popupParent;
    int minimumColumns = 1;
    int secondNumber = 0;

    JUCE_DECLARE_NON_COPYABLE (MyComboBox)
};
