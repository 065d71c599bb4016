/*
 * Draws the program's buttons, tabs, labels, combo boxes, text editors and tooltips in place of
 * JUCE's V4 look. The constructor sets a palette, and ApplyColors spreads it over JUCE's colour
 * ids and a table of named colours and loads the radio and switch pictures. When a button or tab
 * is painted, the helpers at the top turn its state into a key of that table; switches, radio
 * buttons and the combo arrow pick a picture by state instead. GetInstance creates one shared
 * object on first use and installs it as JUCE's default, but separate instances may exist beside
 * it.
 */
#include "controls/lookandfeel/PSLookAndFeel.h"
#include "controls/lookandfeel/LabelDrawingSettings.h"
#include "core/text/BundledFonts.h"
#include <ZenthaArt.h>

// This string and the two colours below are static objects which the constructor reads, so no
// instance may be created from a static initialiser in another source file, where they might not
// exist yet.
const juce::String PSLookAndFeel::DefaultTypefaceName ("Arial");

namespace
{
    // Set by GetInstance and cleared by the destructor. Since installing a default look-and-feel
    // belongs on JUCE's message thread, so does the first GetInstance.
    PSLookAndFeel* sharedInstance = nullptr;

    const juce::Colour black (0xff000000);
    const juce::Colour white (0xffffffff);

    // Labels whose multi-line text has no line limit of its own.
    constexpr int unlimitedLines = 9999;

    bool IsMacOS()
    {
        // JUCE's macOS values combine the MacOSX flag with a version number, so the flag is masked
        // out; comparing for equality would miss the versioned values.
        return (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::MacOSX) != 0;
    }

    // A held button takes the fill of the opposite toggle state: off and down gives
    // "button-pushed", on and down gives "button-normal". Hover counts only for a button that is
    // off and not held.
    juce::String ButtonFillKey (bool toggledOn, bool highlighted, bool down)
    {
        if (toggledOn)
            return down ? "button-normal" : "button-pushed";
        return down ? "button-pushed" : highlighted ? "button-hover" : "button-normal";
    }

    // Focused text buttons and focused tabs name their quiet outline differently.
    juce::String OutlineKey (bool focused, bool highlighted, bool down, const char* focusedQuietKey)
    {
        // The caller's key matters only while the button is neither hovered nor held. In the other
        // states a focused text button and a focused tab share one key.
        const bool quiet = ! highlighted && ! down;
        if (focused)
            return quiet ? focusedQuietKey : "button-outline-focused-hover-pushed";
        return quiet ? "button-outline-normal" : "button-outline-hover-pushed";
    }

    // Down is tested first because a held button is usually hovered too. Toggle state and focus
    // play no part, and the disabled colour is chosen by drawButtonText.
    juce::String TextKey (bool highlighted, bool down)
    {
        return down ? "button-text-pushed" : highlighted ? "button-text-hover" : "button-text-normal";
    }
}

PSLookAndFeel& PSLookAndFeel::GetInstance()
{
    // Only the call that creates the object installs it. A different default set later stays in
    // force, as further calls just return the pointer.
    if (sharedInstance == nullptr)
    {
        sharedInstance = new PSLookAndFeel();
        juce::LookAndFeel::setDefaultLookAndFeel (sharedInstance);
    }
    return *sharedInstance;
}

PSLookAndFeel::PSLookAndFeel()
{
    paletteLight = juce::Colour (0xffd3d3d3);
    paletteSilver = juce::Colour (0xffa6a6a6);
    paletteGrey = juce::Colour (0xff666666);
    paletteMid = juce::Colour (0xff7a7a7a);
    paletteDark = juce::Colour (0xff282828);
    paletteAccent = juce::Colour (0xff896aa8);
    paletteInk = juce::Colour (0xff010101);

    // Has to follow the palette assignments, because it copies their values. Changing a palette
    // member later does not reach the colour ids or named colours until ApplyColors runs again.
    ApplyColors();

    menuArrowImage.SetStateSvg (SkinImage::StateNormal, ZenthaArt::menu_dropdown_arrow_normal_svg,
                                ZenthaArt::menu_dropdown_arrow_normal_svgSize, 1.0f, {});
    menuArrowImage.SetStateSvg (SkinImage::StateHover, ZenthaArt::menu_dropdown_arrow_hover_svg,
                                ZenthaArt::menu_dropdown_arrow_hover_svgSize, 1.0f, {});
    menuArrowImage.SetStateSvg (SkinImage::StatePushed, ZenthaArt::menu_dropdown_arrow_pushed_svg,
                                ZenthaArt::menu_dropdown_arrow_pushed_svgSize, 1.0f, {});

    // The platform is asked once, here; getPopupMenuFont and getComboBoxFont return the stored
    // fonts whenever JUCE asks.
    menuFont = IsMacOS() ? juce::Font ("Arial Unicode MS", 17.0f, juce::Font::plain)
                         : juce::Font (DefaultTypefaceName, 15.0f, juce::Font::plain);
    comboFont = juce::Font (DefaultTypefaceName, 14.0f, juce::Font::plain);
}

PSLookAndFeel::~PSLookAndFeel()
{
    // Only the installed default may be uninstalled: a look-and-feel made for one window
    // must not take the shared one down with it.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    // Cleared so that the next GetInstance builds a new object instead of returning a deleted one.
    // An instance made elsewhere leaves the pointer alone.
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

void PSLookAndFeel::ApplyColors()
{
    setColour (juce::Toolbar::backgroundColourId, juce::Colour (0xff24192f));
    setColour (juce::ListBox::backgroundColourId, paletteDark);
    setColour (juce::ListBox::outlineColourId, paletteMid);
    setColour (juce::ListBox::textColourId, juce::Colour (0xffa188b9));
    setColour (juce::TreeView::backgroundColourId, juce::Colour (0xff252525));

    // Gives JUCE a real family name for its default sans-serif placeholder; getTypefaceForFont
    // makes the same substitution before it looks among the bundled fonts.
    setDefaultSansSerifTypefaceName (DefaultTypefaceName);

    setColour (juce::TextButton::buttonColourId, paletteLight);
    setColour (juce::TextButton::buttonOnColourId, paletteAccent);
    setColour (juce::TextButton::textColourOffId, paletteInk);
    setColour (juce::TextButton::textColourOnId, paletteInk);
    setColour (juce::DrawableButton::textColourOnId, paletteAccent);

    // These keys must match the strings returned by ButtonFillKey, OutlineKey and TextKey, and the
    // compiler will not notice a mismatch. "button-focused" is used as an outline, for a focused
    // text button at rest; tabs use "button-outline-focused-normal" there. Hover and pushed share
    // the accent colour, so the fill of a button that is off does not change between hovering and
    // pressing.
    NamedColors.set ("button-normal", paletteMid);
    NamedColors.set ("button-hover", paletteAccent);
    NamedColors.set ("button-pushed", paletteAccent);
    NamedColors.set ("button-focused", paletteAccent);
    NamedColors.set ("button-outline-normal", juce::Colour (0xff555555));
    NamedColors.set ("button-outline-hover-pushed", black);
    NamedColors.set ("button-outline-focused-normal", juce::Colour (0xff808080));
    NamedColors.set ("button-outline-focused-hover-pushed", black);
    NamedColors.set ("button-text-normal", paletteInk);
    NamedColors.set ("button-text-hover", paletteInk);
    NamedColors.set ("button-text-pushed", paletteInk);
    NamedColors.set ("button-text-disabled", juce::Colour (0xff555555));

    // An id that is set neither on a component nor in its look-and-feel makes findColour assert in
    // debug builds and return black, so a new id in PSColourIds needs a line here.
    setColour (PSColourIds::dialogBackgroundColourId, paletteDark);
    setColour (PSColourIds::titleBarColourId, paletteAccent);
    setColour (PSColourIds::titleTextColourId, paletteInk);

    setColour (juce::ResizableWindow::backgroundColourId, paletteDark);
    setColour (juce::DocumentWindow::textColourId, paletteInk);
    setColour (juce::AlertWindow::backgroundColourId, paletteMid);
    setColour (juce::AlertWindow::textColourId, white);
    setColour (juce::AlertWindow::outlineColourId, paletteInk);
    setColour (juce::Label::textColourId, white);
    setColour (juce::TableHeaderComponent::textColourId, paletteLight);
    setColour (juce::TableHeaderComponent::backgroundColourId, paletteDark);
    setColour (juce::TableHeaderComponent::outlineColourId, juce::Colour (0xff664f7d));
    setColour (juce::TableHeaderComponent::highlightColourId, juce::Colour (0xff898958));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff323232));
    setColour (juce::PopupMenu::textColourId, white);
    setColour (juce::PopupMenu::headerTextColourId, white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, paletteAccent);
    setColour (juce::PopupMenu::highlightedTextColourId, white);
    setColour (juce::TextEditor::backgroundColourId, paletteLight);
    setColour (juce::TextEditor::textColourId, paletteInk);
    setColour (juce::TextEditor::highlightColourId, paletteAccent);
    setColour (juce::TextEditor::highlightedTextColourId, paletteInk);
    setColour (juce::TextEditor::outlineColourId, paletteGrey);
    setColour (juce::TextEditor::focusedOutlineColourId, paletteMid);
    setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, paletteInk);
    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, paletteLight);
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, paletteLight);
    setColour (juce::FileBrowserComponent::filenameBoxTextColourId, paletteInk);
    setColour (juce::ScrollBar::backgroundColourId, paletteDark);
    setColour (juce::ScrollBar::thumbColourId, paletteMid);
    // Label text is white at rest, which would hardly show on the light background set for text
    // editors above, so it turns dark while being edited.
    setColour (juce::Label::textWhenEditingColourId, paletteInk);
    setColour (juce::TabbedComponent::backgroundColourId, paletteDark);
    setColour (juce::BubbleComponent::backgroundColourId, paletteDark.withAlpha (0.8f));
    setColour (juce::TooltipWindow::textColourId, paletteSilver);
    setColour (juce::BubbleComponent::outlineColourId, paletteMid);

    radioOnImage.SetStateSvg (SkinImage::StateNormal, ZenthaArt::radio_on_0_svg, ZenthaArt::radio_on_0_svgSize, 1.0f, {});
    radioOnImage.SetStateSvg (SkinImage::StateDisabled, ZenthaArt::radio_on_1_svg, ZenthaArt::radio_on_1_svgSize, 1.0f, {});
    radioOffImage.SetStateData (ZenthaArt::radio_off_0_svg, ZenthaArt::radio_off_0_svgSize, SkinImage::StateNormal);
    radioOffImage.SetStateData (ZenthaArt::radio_off_1_svg, ZenthaArt::radio_off_1_svgSize, SkinImage::StateHover);
    radioOffImage.SetStateData (ZenthaArt::radio_off_2_svg, ZenthaArt::radio_off_2_svgSize, SkinImage::StatePushed);
    radioOffImage.SetStateData (ZenthaArt::radio_off_3_svg, ZenthaArt::radio_off_3_svgSize, SkinImage::StateDisabled);

    setColour (juce::ProgressBar::backgroundColourId, paletteLight);
    setColour (juce::ProgressBar::foregroundColourId, paletteAccent);
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff323232));
    setColour (juce::ComboBox::textColourId, black);
    setColour (juce::ComboBox::outlineColourId, white);
    setColour (juce::ComboBox::buttonColourId, juce::Colour (0xff7a7a7a));
    setColour (juce::ComboBox::arrowColourId, black);
    setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (0xff5a5a5a));

    switchOnImage.SetStateData (ZenthaArt::switch_on_normal_svg, ZenthaArt::switch_on_normal_svgSize, SkinImage::StateNormal);
    switchOnImage.SetStateData (ZenthaArt::switch_on_hover_svg, ZenthaArt::switch_on_hover_svgSize, SkinImage::StateHover);
    switchOffImage.SetStateData (ZenthaArt::switch_off_normal_svg, ZenthaArt::switch_off_normal_svgSize, SkinImage::StateNormal);
    switchOffImage.SetStateData (ZenthaArt::switch_off_hover_svg, ZenthaArt::switch_off_hover_svgSize, SkinImage::StateHover);
}

juce::Typeface::Ptr PSLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    auto name = font.getTypefaceName();
    // The default name is a placeholder of JUCE's and not a family, so a lookup among the bundled
    // fonts would not find it as it stands.
    if (name == juce::Font::getDefaultSansSerifFontName())
        name = DefaultTypefaceName;
    if (auto typeface = FindBundledTypeface (name, font.getTypefaceStyle()))
        return typeface;
    // The font goes on unchanged, so families that are not bundled are resolved by JUCE as usual.
    return LookAndFeel_V4::getTypefaceForFont (font);
}

//==============================================================================
int PSLookAndFeel::getDefaultScrollbarWidth()
{
    return ScrollbarWidth;
}

// The unnamed colour is the one JUCE picked from the button's own colour ids. It is ignored here,
// so setting buttonColourId on a single button does not change its fill.
void PSLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    g.setColour (GetNamedColor (ButtonFillKey (button.getToggleState(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown)));
    g.fillRect (bounds);
    // Passing true counts focus held by a child component as the button's own; drawTabButton
    // passes false and counts only the tab itself.
    g.setColour (GetNamedColor (OutlineKey (button.hasKeyboardFocus (true), shouldDrawButtonAsHighlighted,
                                            shouldDrawButtonAsDown, "button-focused")));
    g.drawRect (bounds, 1.0f);
}

void PSLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Disabled wins over hover and down. No font is set here, so the text uses whichever font the
    // graphics context holds.
    g.setColour (GetNamedColor (button.isEnabled() ? TextKey (shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown)
                                                   : juce::String ("button-text-disabled")));
    g.drawText (button.getButtonText(), button.getLocalBounds().toFloat(), juce::Justification::centred, true);
}

void PSLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The switch look is opted into through the button's "style" property. Other toggle buttons go
    // to JUCE, whose drawing calls back into drawTickBox below, and that is how radio buttons get
    // their pictures.
    if (button.getProperties()["style"].toString() != "custom_checkbox_slider")
    {
        LookAndFeel_V4::drawToggleButton (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    auto& picture = button.getToggleState() ? switchOnImage : switchOffImage;
    // The switch pictures are loaded for normal and hover only, so a held switch asks for the
    // hover one.
    const auto state = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown ? SkinImage::StateHover : SkinImage::StateNormal;
    const auto area = button.getLocalBounds();
    picture.Draw (g, state, false, 0.0f, &area);
}

void PSLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                 bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto* toggle = dynamic_cast<juce::ToggleButton*> (&component);
    // Group id 0 is JUCE's value for a button in no radio group. Such a button, or a component
    // that is no toggle button, gets the standard tick box.
    if (toggle == nullptr || toggle->getRadioGroupId() == 0)
    {
        LookAndFeel_V4::drawTickBox (g, component, x, y, w, h, ticked, isEnabled,
                                     shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    // The ticked picture has no hover or pushed state: those draw its normal one.
    const auto state = ! component.isEnabled()    ? SkinImage::StateDisabled
                       : shouldDrawButtonAsDown        ? SkinImage::StatePushed
                       : shouldDrawButtonAsHighlighted ? SkinImage::StateHover
                                                       : SkinImage::StateNormal;
    // The picture is drawn in whole pixels, so each value is rounded by itself: y 3.75 becomes 4
    // and a height of 16.4 becomes 16.
    const juce::Rectangle<int> area (juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h));
    (ticked ? radioOnImage : radioOffImage).Draw (g, state, false, 0.0f, &area);
}

int PSLookAndFeel::getTabButtonSpaceAroundImage()
{
    return 0;
}

void PSLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    // Unlike a toggled button in ButtonFillKey, the selected tab keeps the pushed fill while the
    // mouse is held on it.
    const auto fillKey = isMouseDown || button.getToggleState() ? "button-pushed" : isMouseOver ? "button-hover" : "button-normal";
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();
    constexpr float corner = 5.0f;

    // The outer tabs round only their outer top corner: the shape reaches past the other
    // edges, where the button clips it.
    const int index = button.getIndex();
    // With three tabs, index 0 is first, 2 is last and 1 is plain. A lone tab counts as first, so
    // only its left corner is rounded.
    const bool first = index == 0;
    const bool last = ! first && index == button.getTabbedButtonBar().getNumTabs() - 1;
    // For a tab of 100 by 30 the first shape runs from x 0 to 105 and the last from -5 to 100,
    // both down to y 35. The unwanted corners thus lie outside the button.
    const auto rounded = first ? juce::Rectangle<float> (0.0f, 0.0f, width + corner, height + corner)
                               : juce::Rectangle<float> (-corner, 0.0f, width + corner, height + corner);
    const auto plain = juce::Rectangle<float> (0.0f, 0.0f, width, height);

    g.setColour (GetNamedColor (fillKey));
    if (first || last)
        g.fillRoundedRectangle (rounded, corner);
    else
        g.fillRect (plain);

    g.setColour (GetNamedColor (OutlineKey (button.hasKeyboardFocus (false), isMouseOver, isMouseDown,
                                            "button-outline-focused-normal")));
    // Uses the same shapes as the fill, so an outer tab shows no line along its bottom or inner
    // side, while a middle tab gets all four sides.
    if (first || last)
        g.drawRoundedRectangle (rounded, corner, 1.0f);
    else
        g.drawRect (plain, 1.0f);

    g.setColour (GetNamedColor (TextKey (isMouseOver, isMouseDown)));
    // Leaves 4 pixels free at either side: a width of 100 gives the text 92. A tab narrower than 8
    // pixels gets a width of 0, never a negative one.
    g.drawFittedText (button.getButtonText(), { 4, 0, juce::jmax (button.getWidth() - 8, 0), juce::jmax (button.getHeight(), 0) },
                      juce::Justification::centred, 1);
}

//==============================================================================
void PSLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Asked of the editor and not of this object, so a colour set on one editor is honoured.
    auto colour = editor.findColour (juce::TextEditor::backgroundColourId);
    if (! editor.isEnabled())
        colour = colour.darker (DisabledEditorDarkening);

    g.setColour (colour);
    // Looks only at the direct parent: an editor nested deeper inside an alert window is filled as
    // an ordinary one.
    if (dynamic_cast<juce::AlertWindow*> (editor.getParentComponent()) == nullptr)
    {
        g.fillAll();
        return;
    }

    // In an alert window the editor is a field with a rule under it.
    g.fillRect (0, 0, width, height);
    if (width > 0)
    {
        // The rule takes the lowest row inside the field, row 23 for a height of 24, and is
        // painted after the fill, which would cover it otherwise.
        g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
        g.fillRect (0, height - 1, width, 1);
    }
}

juce::Font PSLookAndFeel::getPopupMenuFont()
{
    return menuFont;
}

// The four unnamed numbers are JUCE's button area. They are not needed, as the arrow is placed
// from the box's own size and the fill comes from the palette.
void PSLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                  int, int, int, int, juce::ComboBox& box)
{
    // The box's label draws the text.
    g.fillAll (paletteSilver);

    const int arrowWidth = menuArrowImage.GetWidth (true);
    const int arrowHeight = menuArrowImage.GetHeight (true);
    // The inset moves the left edge and narrows the area by the same amount, so the arrow always
    // ends at the box's right edge. With a box 100 wide, an arrow 20 wide and an inset of 4, the
    // area starts at 84 and is 16 wide.
    const juce::Rectangle<int> arrowArea (width - arrowWidth + ComboArrowInset, height / 2 - arrowHeight / 2,
                                          arrowWidth - ComboArrowInset, arrowHeight);
    menuArrowImage.Draw (g, isButtonDown ? SkinImage::StatePushed : SkinImage::StateNormal, false, 0.0f, &arrowArea);

    // Comes last so that it covers both fill and arrow. The label is a child component, painted
    // after its parent, so its text stays above this layer.
    if (! box.isEnabled())
        g.fillAll (juce::Colour (DisabledComboVeil));
}

juce::Font PSLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return comboFont;
}

juce::PopupMenu::Options PSLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The popup is at least as wide as its longest item (by characters; the first on a tie).
    juce::String longest;
    for (int i = 0; i < box.getNumItems(); ++i)
    {
        const auto text = box.getItemText (i);
        if (text.length() > longest.length())
            longest = text;
    }
    // Rounded up so that no fraction of a pixel is lost: 80.2 becomes 81. For a box without items
    // this is 0 and the box's own width decides.
    const auto textWidth = (int) std::ceil (label.getFont().getStringWidthFloat (longest));

    return juce::PopupMenu::Options().withTargetComponent (&box)
                                     .withMinimumWidth (juce::jmax (box.getWidth() - 2, textWidth));
}

void PSLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The work runs in three steps: background, text, border. The border at the end is drawn in
    // whatever colour is current, so each branch between here and there has to leave the right one
    // set.
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (label.isBeingEdited())
    {
        // The editor draws the text; a disabled label keeps whatever colour is current.
        if (label.isEnabled())
            g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    else
    {
        // Multiplied into the text and outline colours, so transparency they already have is kept:
        // an alpha of 0.5 becomes 0.25 on a disabled label.
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);
        const auto textColour = label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha);
        g.setColour (textColour);
        g.setFont (font);

        const auto& properties = label.getProperties();
        // A property that was not set reads as empty text and as the number 0, so such a label is
        // single-line and uncompressed, and maxLines falls back to unlimitedLines.
        const bool compress = properties["allowHorizontalCompression"].toString() == "1";
        const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());

        // A module's label may space its lines and shear its text; a plain label does neither.
        const auto* settings = dynamic_cast<const LabelDrawingSettings*> (&label);
        // The cast goes sideways, from Label to an unrelated base, and succeeds only for a class
        // that derives from both. Its null result stands for a plain label.
        const float lineSpacing = settings != nullptr ? settings->GetLineSpacing() : 0.0f;
        const auto shearAmounts = settings != nullptr ? settings->GetShear() : juce::Point<float>();
        // The shear is taken about the label's top left corner, not the text area's. With 0.2
        // along x, a point at (10, 20) moves to (14, 20).
        const auto shear = juce::AffineTransform::shear (shearAmounts.x, shearAmounts.y);

        if (properties["multiLine"].toString() == "on")
        {
            // Any spacing other than exactly 0 takes the attributed-text path, where maxLines and
            // the compression setting have no effect either.
            if (lineSpacing != 0.0f)
            {
                // Spaced lines are laid out as attributed text, which cannot be sheared.
                juce::AttributedString text;
                text.append (label.getText(), font, textColour);
                text.setJustification (label.getJustificationType());
                text.setLineSpacing (lineSpacing);
                text.setWordWrap (juce::AttributedString::byWord);
                text.draw (g, textArea.toFloat());
            }
            else
            {
                int maxLines = (int) properties["maxLines"];
                if (maxLines == 0)
                    maxLines = unlimitedLines;
                juce::GlyphArrangement glyphs;
                // As the smallest horizontal scale, 0 stands for JUCE's default squashing limit
                // and 1 forbids squashing altogether.
                glyphs.addFittedText (font, label.getText(), (float) textArea.getX(), (float) textArea.getY(),
                                      (float) textArea.getWidth(), (float) textArea.getHeight(),
                                      label.getJustificationType(), maxLines, compress ? 0.0f : 1.0f);
                glyphs.draw (g, shear);
            }
        }
        else
        {
            // Restores the context when the block ends, so the shear slants the text but not the
            // border drawn afterwards.
            juce::Graphics::ScopedSaveState state (g);
            if (! shear.isIdentity())
                g.addTransform (shear);
            // As many lines as fit in whole: 50 pixels with a 15 pixel font give 3. An area lower
            // than one line gives 0, which is raised to 1 so the text still appears.
            const int lines = juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight()));
            g.drawFittedText (label.getText(), textArea, label.getJustificationType(), lines,
                              compress ? label.getMinimumHorizontalScale() : 1.0f);
        }

        // Set only after the text is drawn, because the text paths use the current colour, and
        // outside the saved state, which would have put the old colour back.
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }

    // The top border alone decides: a label whose top border is 0 gets no outline, and otherwise
    // its size is the thickness on all four sides.
    const int border = label.getBorderSize().getTop();
    if (border > 0)
        g.drawRect (label.getLocalBounds().toFloat(), (float) border);
}

//==============================================================================
juce::TextLayout PSLookAndFeel::LayoutTooltipText (const juce::String& text, juce::Colour colour)
{
    // Shared by getTooltipBounds and drawTooltip, so that the text wraps when drawn exactly as it
    // did when measured. Changing font or wrap width in only one of them would make the text
    // overflow its box.
    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.append (text, juce::Font (TooltipTextHeight, juce::Font::plain), colour);

    juce::TextLayout layout;
    // Breaks the text into lines of similar length instead of filling each to the limit, which
    // avoids a short last line.
    layout.createLayoutWithBalancedLineLengths (string, TooltipWrapWidth);
    return layout;
}

juce::Rectangle<int> PSLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                      juce::Rectangle<int> parentArea)
{
    // Only the size of this layout is used, so the colour does not matter.
    const auto layout = LayoutTooltipText (tipText, black);
    // The margin is added before the fraction is cut off: text 120.6 wide with a margin of 14
    // gives 134.
    const int width = (int) (layout.getWidth() + (float) TooltipMarginWidth);
    const int height = (int) (layout.getHeight() + (float) TooltipMarginHeight);

    // The box opens away from the nearer edges, off the mouse pointer.
    const int x = screenPos.x > parentArea.getCentreX() ? screenPos.x - width - TooltipOffsetLeft
                                                        : screenPos.x + TooltipOffsetRight;
    // In a parent area from 0 to 1000 with the pointer at y 800, a box 40 high starts at 760 less
    // the offset. A pointer exactly on the centre opens the box downwards.
    const int y = screenPos.y > parentArea.getCentreY() ? screenPos.y - height - TooltipOffsetY
                                                        : screenPos.y + TooltipOffsetY;
    // Moves the box back inside the parent area, and shrinks it if it is larger than that area.
    return juce::Rectangle<int> (x, y, width, height).constrainedWithin (parentArea);
}

void PSLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, TooltipCornerSize);

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax ((float) width - 1.0f, 0.0f), juce::jmax ((float) height - 1.0f, 0.0f) },
                            TooltipCornerSize, 1.0f);

    // Laid out again with the real colour. The text is centred in the box, which splits the
    // margins from getTooltipBounds evenly between opposite sides.
    LayoutTooltipText (text, findColour (juce::TooltipWindow::textColourId)).draw (g, bounds);
}
