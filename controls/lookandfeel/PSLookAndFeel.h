// The one look-and-feel of the whole program: every stock JUCE component without a look of
// its own (buttons, toggles, tabs, labels, combo boxes, popup menus, tooltips, text editors,
// alert windows, lists and tables) is drawn in the program's colours and fonts. One shared
// instance serves every plug-in instance of the process; it is JUCE's default look-and-feel
// while it lives. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/lookandfeel/PSColourIds.h"
#include "controls/resources/SkinImage.h"

class PSLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The shared instance; the first call makes it and installs it as JUCE's default.
    static PSLookAndFeel& GetInstance();

    PSLookAndFeel();
    ~PSLookAndFeel() override;

    // The typeface name every font without one of its own uses.
    static const juce::String DefaultTypefaceName;

    // ScrollBar
    int getDefaultScrollbarWidth() override;

    // Button
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // TextEditor
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    // PopupMenu
    juce::Font getPopupMenuFont() override;

    // ComboBox
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    // Label
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // TooltipWindow
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // TabbedButtonBar
    int getTabButtonSpaceAroundImage() override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    // The program's own fonts stand in for the common font names the designs use.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // Sets every colour, the named colours and the radio and switch pictures.
    virtual void ApplyColors();

    // The tooltip text laid out for a tooltip box in that colour.
    static juce::TextLayout LayoutTooltipText (const juce::String& text, juce::Colour colour);

    // A named colour; transparent black for a key that has none.
    juce::Colour GetNamedColor (const juce::String& key) const { return NamedColors[key]; }

    // Tooltip box geometry.
    static constexpr int TooltipOffsetRight = 24;
    static constexpr int TooltipOffsetLeft = 12;
    static constexpr int TooltipOffsetY = 6;
    static constexpr int TooltipMarginWidth = 14;
    static constexpr int TooltipMarginHeight = 6;
    static constexpr float TooltipCornerSize = 5.0f;
    static constexpr float TooltipTextHeight = 17.0f;
    static constexpr float TooltipWrapWidth = 400.0f;

    static constexpr int ScrollbarWidth = 11;
    static constexpr int ComboArrowInset = 6;
    static constexpr juce::uint32 DisabledComboVeil = 0x663c3c3c;
    // A disabled text editor's background is darkened by 1 / (1 + this).
    static constexpr float DisabledEditorDarkening = 0.8f;

    SkinImage menuArrowImage;
    SkinImage radioOnImage;
    SkinImage radioOffImage;
    SkinImage switchOnImage;
    SkinImage switchOffImage;
    juce::HashMap<juce::String, juce::Colour> NamedColors;
    juce::Font menuFont;
    juce::Font comboFont;
    juce::Colour paletteLight;
    juce::Colour paletteSilver;
    juce::Colour paletteGrey;
    juce::Colour paletteMid;
    juce::Colour paletteDark;
    juce::Colour paletteAccent;
    juce::Colour paletteInk;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSLookAndFeel)
};
