// The program's look-and-feel: its colours, named colours, pictures and fonts, how it draws
// buttons, toggles, radio boxes and tabs, and how long the shared instance lives.
#include "support/LookAndFeelFixture.h"
#include "support/ModuleFixture.h"
#include "support/WaitUntil.h"
#include "editor/GuiManager.h"

using namespace LookAndFeelPictures;

namespace
{
    // Expected pixel colours shared by the drawing tests below. Pixels are compared exactly, so
    // black (0xff000000), used for hover and press outlines, stays distinct from ink (0xff010101),
    // used for text, although they differ by one step per channel.
    const juce::Colour accent (0xff896aa8), mid (0xff7a7a7a), outlineNormal (0xff555555), black (0xff000000),
                       ink (0xff010101);
}

class PSLookAndFeelTest : public LookAndFeelFixture {};

// Checks the colours from four sides: ids against literal values, the numeric values of the
// program's own ids, a sample of ids against an untouched JUCE look-and-feel, and the palette
// members. A palette change therefore has to be made here both in the table and in the member
// checks.
TEST_F (PSLookAndFeelTest, ColourIdsHoldThePalette)
{
    struct Case { int id; juce::uint32 argb; };
    // The ids come from many unrelated JUCE enums and are stored as plain int so that one table
    // can hold them. The bubble background is the one entry that is not opaque: its alpha is 0xcc,
    // so what lies behind it shows through.
    const Case cases[] = {
        { 0x5000000, 0xff282828 }, { 0x5000001, 0xff896aa8 }, { 0x5000002, 0xff010101 },
        { juce::Toolbar::backgroundColourId, 0xff24192f },
        { juce::ListBox::backgroundColourId, 0xff282828 }, { juce::ListBox::outlineColourId, 0xff7a7a7a },
        { juce::ListBox::textColourId, 0xffa188b9 }, { juce::TreeView::backgroundColourId, 0xff252525 },
        { juce::TextButton::buttonColourId, 0xffd3d3d3 }, { juce::TextButton::buttonOnColourId, 0xff896aa8 },
        { juce::TextButton::textColourOffId, 0xff010101 }, { juce::TextButton::textColourOnId, 0xff010101 },
        { juce::DrawableButton::textColourOnId, 0xff896aa8 },
        { juce::ResizableWindow::backgroundColourId, 0xff282828 }, { juce::DocumentWindow::textColourId, 0xff010101 },
        { juce::AlertWindow::backgroundColourId, 0xff7a7a7a }, { juce::AlertWindow::textColourId, 0xffffffff },
        { juce::AlertWindow::outlineColourId, 0xff010101 }, { juce::Label::textColourId, 0xffffffff },
        { juce::TableHeaderComponent::textColourId, 0xffd3d3d3 },
        { juce::TableHeaderComponent::backgroundColourId, 0xff282828 },
        { juce::TableHeaderComponent::outlineColourId, 0xff664f7d },
        { juce::TableHeaderComponent::highlightColourId, 0xff898958 },
        { juce::ComboBox::backgroundColourId, 0xff323232 }, { juce::ComboBox::textColourId, 0xff000000 },
        { juce::ComboBox::outlineColourId, 0xffffffff }, { juce::ComboBox::buttonColourId, 0xff7a7a7a },
        { juce::ComboBox::arrowColourId, 0xff000000 }, { juce::ComboBox::focusedOutlineColourId, 0xff5a5a5a },
        { juce::PopupMenu::backgroundColourId, 0xff323232 }, { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::headerTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff896aa8 },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::TextEditor::backgroundColourId, 0xffd3d3d3 }, { juce::TextEditor::textColourId, 0xff010101 },
        { juce::TextEditor::highlightColourId, 0xff896aa8 }, { juce::TextEditor::highlightedTextColourId, 0xff010101 },
        { juce::TextEditor::outlineColourId, 0xff666666 }, { juce::TextEditor::focusedOutlineColourId, 0xff7a7a7a },
        { juce::FileBrowserComponent::currentPathBoxTextColourId, 0xff010101 },
        { juce::FileBrowserComponent::currentPathBoxBackgroundColourId, 0xffd3d3d3 },
        { juce::FileBrowserComponent::filenameBoxBackgroundColourId, 0xffd3d3d3 },
        { juce::FileBrowserComponent::filenameBoxTextColourId, 0xff010101 },
        { juce::ScrollBar::backgroundColourId, 0xff282828 }, { juce::ScrollBar::thumbColourId, 0xff7a7a7a },
        { juce::Label::textWhenEditingColourId, 0xff010101 }, { juce::TabbedComponent::backgroundColourId, 0xff282828 },
        { juce::BubbleComponent::backgroundColourId, 0xcc282828 }, { juce::TooltipWindow::textColourId, 0xffa6a6a6 },
        { juce::BubbleComponent::outlineColourId, 0xff7a7a7a },
        { juce::ProgressBar::backgroundColourId, 0xffd3d3d3 }, { juce::ProgressBar::foregroundColourId, 0xff896aa8 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Laf().findColour (c.id).getARGB(), c.argb) << "colour id 0x" << juce::String::toHexString (c.id);

    // The first three table rows use bare numbers. Pinning the enumerators to those numbers links
    // the two: titleBarColourId is 0x5000001, and that row expects 0xff896aa8. Renumbering an
    // enumerator fails here even if the colours are still set.
    EXPECT_EQ (PSColourIds::dialogBackgroundColourId, 0x5000000);
    EXPECT_EQ (PSColourIds::titleBarColourId, 0x5000001);
    EXPECT_EQ (PSColourIds::titleTextColourId, 0x5000002);

    // Every other id keeps JUCE's dark scheme.
    juce::LookAndFeel_V4 jucesOwn;
    // The casts give the braced list a single element type, which enumerators from different
    // classes would not. Expected values are read from a live LookAndFeel_V4, so the check
    // compares against the JUCE in use and not against copied numbers.
    for (const int id : { (int) juce::TooltipWindow::backgroundColourId, (int) juce::TooltipWindow::outlineColourId,
                          (int) juce::Slider::thumbColourId, (int) juce::Label::backgroundColourId,
                          (int) juce::Label::outlineColourId, (int) juce::ToggleButton::tickColourId })
        EXPECT_EQ (Laf().findColour (id), jucesOwn.findColour (id)) << "colour id 0x" << juce::String::toHexString (id);

    // These members repeat values seen in the table: paletteLight is the text button and text
    // editor background, paletteSilver the tooltip text, paletteGrey the text editor outline, and
    // paletteDark the window background.
    EXPECT_EQ (Laf().paletteLight.getARGB(), 0xffd3d3d3u);
    EXPECT_EQ (Laf().paletteSilver.getARGB(), 0xffa6a6a6u);
    EXPECT_EQ (Laf().paletteGrey.getARGB(), 0xff666666u);
    EXPECT_EQ (Laf().paletteMid.getARGB(), 0xff7a7a7au);
    EXPECT_EQ (Laf().paletteDark.getARGB(), 0xff282828u);
    EXPECT_EQ (Laf().paletteAccent.getARGB(), 0xff896aa8u);
    EXPECT_EQ (Laf().paletteInk.getARGB(), 0xff010101u);
}

// Named colours are looked up by string key, apart from JUCE's integer ids. The test checks each
// known key, then the number of entries, then what a failed lookup gives back.
TEST_F (PSLookAndFeelTest, NamedColorsAndUnknownKeys)
{
    const std::pair<const char*, juce::uint32> named[] = {
        { "button-normal", 0xff7a7a7a }, { "button-hover", 0xff896aa8 }, { "button-pushed", 0xff896aa8 },
        { "button-focused", 0xff896aa8 }, { "button-outline-normal", 0xff555555 },
        { "button-outline-hover-pushed", 0xff000000 }, { "button-outline-focused-normal", 0xff808080 },
        { "button-outline-focused-hover-pushed", 0xff000000 }, { "button-text-normal", 0xff010101 },
        { "button-text-hover", 0xff010101 }, { "button-text-pushed", 0xff010101 },
        { "button-text-disabled", 0xff555555 },
    };
    for (const auto& [key, argb] : named)
        EXPECT_EQ (Laf().GetNamedColor (key).getARGB(), argb) << key;
    // The table above has twelve distinct keys, so this count shows that the map holds no others.
    // Adding a named colour means adding a row and raising this number.
    EXPECT_EQ (Laf().NamedColors.size(), 12);

    // There is a focused fill but no focused text colour, so this key is unknown. A failed lookup
    // yields transparent black (ARGB 0) and raises no error, which means a mistyped key would draw
    // nothing visible.
    EXPECT_EQ (Laf().GetNamedColor ("button-text-focused").getARGB(), 0u);
    // Keys are case-sensitive: the lower-case spelling of this key is found above, while this one
    // counts as unknown.
    EXPECT_EQ (Laf().GetNamedColor ("Button-Normal").getARGB(), 0u);
}

TEST_F (PSLookAndFeelTest, PicturesAndFonts)
{
    for (auto* picture : { &Laf().menuArrowImage, &Laf().radioOnImage, &Laf().radioOffImage,
                           &Laf().switchOnImage, &Laf().switchOffImage })
        EXPECT_TRUE (picture->IsLoaded (true));
    // Drawing code elsewhere depends on these natural sizes. The 29 by 29 arrow fixes the layout
    // of the combo box's right end, and the toggle test below stretches the 31 by 17 switch to
    // exactly twice its size.
    EXPECT_EQ (Laf().menuArrowImage.GetWidth (true), 29);
    EXPECT_EQ (Laf().menuArrowImage.GetHeight (true), 29);
    // Of the two radio pictures one is measured for width and the other for height; the two switch
    // pictures are treated the same way.
    EXPECT_EQ (Laf().radioOffImage.GetWidth (true), 15);
    EXPECT_EQ (Laf().radioOnImage.GetHeight (true), 15);
    EXPECT_EQ (Laf().switchOnImage.GetWidth (true), 31);
    EXPECT_EQ (Laf().switchOffImage.GetHeight (true), 17);

    // A font keeps the name it was asked for, so this says Arial even though the typeface that
    // actually draws it is a different one, as the loop further down shows.
    EXPECT_EQ (Laf().getPopupMenuFont().getTypefaceName(), "Arial");
    EXPECT_EQ (Laf().getPopupMenuFont().getHeight(), 15.0f);
    juce::ComboBox box;
    EXPECT_EQ (Laf().getComboBoxFont (box).getTypefaceName(), "Arial");
    EXPECT_EQ (Laf().getComboBoxFont (box).getHeight(), 14.0f);
    EXPECT_EQ (Laf().getDefaultScrollbarWidth(), 11);

    // The fonts the designs name, and JUCE's default one, come out in the program's own face.
    for (const auto& font : { juce::Font(), juce::Font ("Arial", 12.0f, juce::Font::plain), Laf().getPopupMenuFont() })
        EXPECT_EQ (font.getTypefacePtr()->getName(), "Liberation Sans");
    // The style has to survive the substitution: a bold request must resolve to the bold face, not
    // to the regular one that serves the plain fonts above.
    EXPECT_EQ (juce::Font ("Arial", 12.0f, juce::Font::bold).getTypefacePtr()->getStyle(), "Bold");
}

// The fill depends on the toggle state and the mouse together, while the outline follows the mouse
// alone. For example, a toggled-on button at rest has the accent fill but keeps the normal grey
// outline, and pressing it swaps the fill to mid grey and the outline to black.
TEST_F (PSLookAndFeelTest, ButtonFillAndOutlineFollowToggleMouseAndPress)
{
    struct Case { bool toggled, highlighted, down; juce::Colour fill, outline; };
    const Case cases[] = {
        { false, false, false, mid, outlineNormal },
        { false, true, false, accent, black },
        { false, false, true, accent, black },
        { false, true, true, accent, black },
        { true, false, false, accent, outlineNormal },
        { true, true, false, accent, black },
        // A toggled-on button being pressed shows that releasing it turns it off.
        { true, false, true, mid, black },
    };

    juce::TextButton button ("Go");
    button.setSize (60, 30);
    for (const auto& c : cases)
    {
        // The toggle state is read from the button itself, while highlighted and down arrive as
        // arguments. The same button serves all the cases, so the state must be set again on each
        // round.
        button.setToggleState (c.toggled, juce::dontSendNotification);
        // Red is passed as the background colour and appears in none of the expected fills, so the
        // check also shows that the fill comes from the named colours and not from this argument.
        const auto image = Paint (60, 30, [&] (juce::Graphics& g)
                                  { Laf().drawButtonBackground (g, button, juce::Colours::red, c.highlighted, c.down); });
        SCOPED_TRACE (juce::String ("toggled ") + (c.toggled ? "on" : "off") + ", highlighted " + (c.highlighted ? "yes" : "no")
                      + ", down " + (c.down ? "yes" : "no"));
        EXPECT_EQ (image.getPixelAt (30, 15), c.fill);
        // Column 0 is the outline and column 1, checked below, is already fill, so the outline is
        // exactly one pixel thick. The top right pixel carries the full outline colour too, which
        // means the corners are square.
        EXPECT_EQ (image.getPixelAt (0, 15), c.outline);
        EXPECT_EQ (image.getPixelAt (59, 0), c.outline);
        EXPECT_EQ (image.getPixelAt (1, 15), c.fill);
    }
}

// Focus changes the outline at rest, and buttons and tabs use different colours for it. Real
// keyboard focus is needed, so the controls sit in a window on the desktop instead of being
// painted loose as in the other tests.
TEST_F (PSLookAndFeelTest, FocusedButtonsAndTabsHaveTheirOwnOutlines)
{
    // Declared before its children, so the button and the bar are destroyed first and can detach
    // from a parent that still exists.
    juce::Component window;
    window.setBounds (0, 0, 200, 100);
    juce::TextButton button ("Go");
    button.setBounds (10, 10, 60, 30);
    button.setWantsKeyboardFocus (true);
    window.addAndMakeVisible (button);
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.addTab ("One", juce::Colours::grey, -1);
    bar.addTab ("Two", juce::Colours::grey, -1);
    bar.addTab ("Three", juce::Colours::grey, -1);
    bar.setBounds (0, 50, 200, 30);
    window.addAndMakeVisible (bar);
    // A component can hold keyboard focus only inside a showing native window, so both this call
    // and setVisible must come before the first grab.
    window.addToDesktop (0);
    window.setVisible (true);

    // The window system may hand over focus late or ignore an early request, so the grab is
    // repeated on each poll until it succeeds. Passing false to hasKeyboardFocus means that focus
    // held by a child does not count.
    auto waitForFocus = [] (juce::Component& c)
    {
        c.grabKeyboardFocus();
        return WaitUntil ([&] { c.grabKeyboardFocus(); return c.hasKeyboardFocus (false); });
    };

    ASSERT_TRUE (waitForFocus (button));
    // Paints the button into an image of its own size and samples the left edge halfway down, away
    // from the corners. The empty background colour is harmless because drawButtonBackground
    // ignores that argument.
    auto outline = [&] (bool highlighted, bool down)
    {
        return Paint (60, 30, [&] (juce::Graphics& g) { Laf().drawButtonBackground (g, button, {}, highlighted, down); })
            .getPixelAt (0, 15);
    };
    // At rest a focused button is outlined in the accent colour where an unfocused one has
    // 0xff555555. Hover and press give black with or without focus, so they take priority over it.
    EXPECT_EQ (outline (false, false), accent);
    EXPECT_EQ (outline (true, false), black);
    EXPECT_EQ (outline (false, true), black);

    // The first tab added becomes the front one, so tab 1 is neither in front nor at an end of the
    // bar. Its outline is therefore not affected by the front tab's pushed look or by rounded
    // corners.
    auto* tab = bar.getTabButton (1);
    // JUCE's tab buttons refuse keyboard focus by default; without this line the wait below could
    // not succeed.
    tab->setWantsKeyboardFocus (true);
    ASSERT_TRUE (waitForFocus (*tab));
    auto tabOutline = [&] (bool over, bool down)
    {
        return Paint (tab->getWidth(), tab->getHeight(), [&] (juce::Graphics& g) { Laf().drawTabButton (*tab, g, over, down); })
            .getPixelAt (0, tab->getHeight() / 2);
    };
    // A focused tab at rest is grey 0xff808080, the named colour button-outline-focused-normal,
    // whereas the focused button above uses the accent. Hovering gives black in both.
    EXPECT_EQ (tabOutline (false, false), juce::Colour (0xff808080));
    EXPECT_EQ (tabOutline (true, false), black);

    // Takes the native window down while its children still exist, so they are not destroyed
    // inside a window that is on screen and holds the focus.
    window.removeFromDesktop();
}

// Being disabled outranks the mouse: the text is 0xff555555 even when highlighted and down are
// both passed as true. Enabled text is the same ink colour in every mouse state.
TEST_F (PSLookAndFeelTest, ButtonTextColours)
{
    struct Case { bool enabled, highlighted, down; juce::Colour colour; };
    const Case cases[] = {
        { true, false, false, ink }, { true, true, false, ink }, { true, false, true, ink },
        { false, false, false, outlineNormal }, { false, true, false, outlineNormal }, { false, true, true, outlineNormal },
    };

    juce::TextButton button ("HIJ");
    button.setSize (120, 50);
    for (const auto& c : cases)
    {
        button.setEnabled (c.enabled);
        const auto image = Paint (120, 50, [&] (juce::Graphics& g)
                                  {
                                      // Set on the context before the call, since the amount of
                                      // solid ink matters: thin strokes are mostly antialiased
                                      // edge, and the checks below look only at fully opaque
                                      // pixels.
                                      g.setFont (40.0f);
                                      Laf().drawButtonText (g, button, c.highlighted, c.down);
                                  });
        // Solid strokes show the text colour itself; the text sits in the middle.
        const auto solid = InkBounds (image, [&] (juce::Colour p) { return p.getAlpha() == 255; });
        // Guards the next line, which counts opaque pixels of a wrong colour and would pass on an
        // image where nothing had been drawn.
        EXPECT_GT (Count (image, image.getBounds(), [&] (juce::Colour p) { return p.getAlpha() == 255; }), 50);
        EXPECT_EQ (Count (image, image.getBounds(), [&] (juce::Colour p) { return p.getAlpha() == 255 && p != c.colour; }), 0);
        EXPECT_NEAR (solid.getCentreX(), 60, 6);
        EXPECT_NEAR (solid.getCentreY(), 25, 6);
    }
}

// The "style" property replaces JUCE's tick box with a picture of a switch. Each state is drawn
// once without text and once with a wide text, and the two images must match.
TEST_F (PSLookAndFeelTest, SliderSwitchTogglesDrawOnlyTheSwitch)
{
    // The two sample points lie in the right and left halves of the switch. When on, the light
    // knob is at x 45 and plum shows at x 17; when off, the grey knob is at x 17 and the dark
    // track at x 45. Hover or press changes the frame only.
    struct Case { bool on, highlighted, down; juce::Colour frame, at45, at17; };
    const juce::Colour plum (0xffc747b2), knobOn (0xffdcdcdc), night (0xff24192f), knobOff (0xff79797a),
                       frame (0xff373737), glow (0xffffd2fe);
    const Case cases[] = {
        { true, false, false, frame, knobOn, plum },
        { true, true, false, glow, knobOn, plum },
        { true, false, true, glow, knobOn, plum },
        { false, false, false, frame, night, knobOff },
        { false, true, false, glow, night, knobOff },
    };

    for (const auto& c : cases)
    {
        // Starts out invalid on each case, so the first pass, with the empty text, has nothing to
        // compare against and just stores its picture for the second.
        juce::Image withoutText;
        for (const auto* text : { "", "WWWWWW" })
        {
            juce::ToggleButton toggle (text);
            toggle.getProperties().set ("style", "custom_checkbox_slider");
            toggle.setSize (62, 34);
            toggle.setToggleState (c.on, juce::dontSendNotification);
            const auto image = Paint (62, 34, [&] (juce::Graphics& g) { Laf().drawToggleButton (g, toggle, c.highlighted, c.down); });

            // Stretched over the whole button: the picture is 31 by 17.
            EXPECT_EQ (image.getPixelAt (31, 1), c.frame);
            // The scale is 2 both ways, so (45, 17) and (17, 17) fall near (22, 8) and (8, 8) in
            // the picture, one on each side of its centre. If the picture were drawn at its
            // natural size, x 45 would lie outside it.
            EXPECT_EQ (image.getPixelAt (45, 17), c.at45);
            EXPECT_EQ (image.getPixelAt (17, 17), c.at17);
            if (withoutText.isValid())
            {
                EXPECT_TRUE (SameImage (image, withoutText)) << "the button's text was drawn";
            }
            withoutText = image;
        }
    }

    // Without the style the toggle is JUCE's: a tick box and its text, none of the switch colours.
    juce::ToggleButton plain ("Plain");
    plain.setSize (62, 34);
    const auto image = Paint (62, 34, [&] (juce::Graphics& g) { Laf().drawToggleButton (g, plain, false, false); });
    EXPECT_EQ (Count (image, image.getBounds(), [&] (juce::Colour p) { return p == frame || p == night; }), 0);
    // Proves that something was drawn, since the absence of switch colours checked above would
    // also hold for an empty image.
    EXPECT_GT (Count (image, image.getBounds(), [&] (juce::Colour p) { return p.getAlpha() > 0; }), 0);
}

// Which picture appears depends on ticked, then on enabled, then on the mouse. An unticked radio
// has a white ring at rest, a yellow ring around a dark middle on hover, and is yellow at both
// sample points when pressed.
TEST_F (PSLookAndFeelTest, RadioTickBoxesShowTheirPictures)
{
    const juce::Colour yellow (0xfffbe400), olive (0xff9e8f20), dark (0xff060606), white (0xffffffff), steel (0xff808285);
    struct Case { bool ticked, enabled, highlighted, down; juce::Colour atCentreLeft, atTop; };
    // The last row passes highlighted and down to a disabled radio and still expects the disabled
    // look, so being disabled outranks the mouse here as well.
    const Case cases[] = {
        { true, true, false, false, yellow, yellow },
        // The ticked picture has no hover or pushed look of its own.
        { true, true, true, false, yellow, yellow },
        { true, true, false, true, yellow, yellow },
        { true, false, false, false, olive, olive },
        { false, true, false, false, dark, white },
        { false, true, true, false, dark, yellow },
        { false, true, false, true, yellow, yellow },
        { false, false, true, true, dark, steel },
    };

    juce::ToggleButton radio ("Radio");
    // Membership of a radio group is what selects the pictures. JUCE treats group id 0 as no
    // group, so a non-zero id is enough.
    radio.setRadioGroupId (7);
    for (const auto& c : cases)
    {
        // The enabled state is set on the component, while the enabled argument of drawTickBox
        // stays true in each call below. The disabled pictures therefore appear only because the
        // component itself is asked.
        radio.setEnabled (c.enabled);
        // The rectangle is rounded to whole pixels: (0, 1, 30, 30).
        const auto image = Paint (40, 40, [&] (juce::Graphics& g)
                                  { Laf().drawTickBox (g, radio, 0.4f, 0.6f, 29.6f, 30.4f, c.ticked, true, c.highlighted, c.down); });
        SCOPED_TRACE (juce::String ("ticked ") + (c.ticked ? "yes" : "no") + ", enabled " + (c.enabled ? "yes" : "no")
                      + ", highlighted " + (c.highlighted ? "yes" : "no") + ", down " + (c.down ? "yes" : "no"));
        EXPECT_EQ (image.getPixelAt (4, 16), c.atCentreLeft);
        EXPECT_EQ (image.getPixelAt (15, 2), c.atTop);
        // Just outside the rounded rectangle, which covers x 0 to 29 and y 1 to 30. Row 0, checked
        // next, stays clear because y is rounded from 0.6 up to 1; rounding down would paint it.
        EXPECT_EQ (image.getPixelAt (35, 16).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (15, 0).getAlpha(), 0);
    }

    // Outside a radio group JUCE's own tick box is drawn: an outline with nothing inside.
    juce::ToggleButton plain ("Plain");
    const auto image = Paint (40, 40, [&] (juce::Graphics& g) { Laf().drawTickBox (g, plain, 0.0f, 0.0f, 30.0f, 30.0f, false, true, false, false); });
    EXPECT_EQ (image.getPixelAt (15, 15).getAlpha(), 0);
    EXPECT_GT (Count (image, image.getBounds(), [] (juce::Colour p) { return p.getAlpha() > 0; }), 0);
    EXPECT_EQ (Count (image, image.getBounds(), [&] (juce::Colour p) { return p == yellow || p == white; }), 0);
}

// The first tab rounds its top left corner and the last one its top right, but being first wins: a
// tab alone in its bar rounds only the left. Middle tabs stay square.
TEST_F (PSLookAndFeelTest, TabsRoundOnlyTheOuterCornersOfTheBar)
{
    struct Case { int tabs, index; bool roundLeft, roundRight; };
    const Case cases[] = {
        { 1, 0, true, false },
        { 3, 0, true, false }, { 3, 1, false, false }, { 3, 2, false, true },
    };

    for (const auto& c : cases)
    {
        juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
        for (int i = 0; i < c.tabs; ++i)
            bar.addTab ("Tab", juce::Colours::grey, -1);
        bar.setBounds (0, 0, 300, 30);
        bar.setCurrentTabIndex (0, false);
        auto* tab = bar.getTabButton (c.index);
        // Overrides the size the bar chose when it laid out its tabs, so the corner pixels are at
        // known places. It has to come after the bar's own bounds and current tab are set.
        tab->setSize (70, 30);
        const auto image = Paint (70, 30, [&] (juce::Graphics& g) { Laf().drawTabButton (*tab, g, false, false); });

        SCOPED_TRACE ("tab " + juce::String (c.index) + " of " + juce::String (c.tabs));
        // A rounded corner leaves its outermost pixel mostly uncovered, hence the low alpha.
        // Comparing two booleans makes the check work both ways: a corner rounded where none is
        // expected fails as well.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha() < 64, c.roundLeft);
        EXPECT_EQ (image.getPixelAt (69, 0).getAlpha() < 64, c.roundRight);
        // The bottom corners stay square in each case, so the tab meets whatever lies below it
        // without a gap.
        EXPECT_GT (image.getPixelAt (0, 29).getAlpha(), 240);
        EXPECT_GT (image.getPixelAt (69, 29).getAlpha(), 240);
        // The front tab looks pushed.
        EXPECT_EQ (image.getPixelAt (2, 15), c.index == 0 ? accent : mid);
    }
}

TEST_F (PSLookAndFeelTest, TabFillOutlineAndText)
{
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    for (int i = 0; i < 3; ++i)
        bar.addTab ("WWW", juce::Colours::grey, -1);
    bar.setBounds (0, 0, 300, 30);
    bar.setCurrentTabIndex (0, false);
    // The middle tab with tab 0 in front, so neither the pushed look nor a rounded corner affects
    // the sampled pixels.
    auto* tab = bar.getTabButton (1);

    struct Case { bool over, down; juce::Colour fill, outline; };
    const Case cases[] = {
        { false, false, mid, outlineNormal }, { true, false, accent, black }, { false, true, accent, black },
    };
    for (const auto& c : cases)
    {
        tab->setSize (70, 30);
        const auto image = Paint (70, 30, [&] (juce::Graphics& g) { Laf().drawTabButton (*tab, g, c.over, c.down); });
        EXPECT_EQ (image.getPixelAt (2, 15), c.fill);
        EXPECT_EQ (image.getPixelAt (0, 15), c.outline);
        // Text in the middle, in the text colour.
        EXPECT_GT (Count (image, { 4, 1, 62, 28 }, [] (juce::Colour p) { return p == ink; }), 0);
    }

    // A tab of 8 pixels or less has no room left for its text.
    tab->setSize (8, 30);
    const auto narrow = Paint (8, 30, [&] (juce::Graphics& g) { Laf().drawTabButton (*tab, g, false, false); });
    // The text area leaves 4 pixels free at each side: 70 - 8 = 62 in the check above, and 8 - 8 =
    // 0 here. The area inside the one-pixel outline must then be plain fill, with no stray ink.
    EXPECT_EQ (Count (narrow, { 1, 1, 6, 28 }, [] (juce::Colour p) { return p != mid; }), 0);
}

// Uses no fixture because it creates and deletes the shared instance itself. GetInstance makes the
// instance on demand and installs it as JUCE's default; deleting it must undo both, so that a
// later call can start afresh.
TEST (PSLookAndFeelLifetime, TheSharedInstanceIsJucesDefaultWhileItLives)
{
    // Paired with ReleaseUser at the end, so the drawable cache has a user throughout the lives of
    // all the look-and-feels made here.
    ProcessWide<SvgDrawableCache>::AddUser();
    auto& first = PSLookAndFeel::GetInstance();
    EXPECT_EQ (&PSLookAndFeel::GetInstance(), &first);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first);

    // One made for a single window leaves the shared one in place.
    {
        // Neither the constructor nor the destructor of a separate instance may touch JUCE's
        // default. That is why the default is checked inside this block and again after it.
        PSLookAndFeel own;
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first);
    }
    EXPECT_EQ (&PSLookAndFeel::GetInstance(), &first);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first);

    // The shared instance lives on the heap and ends by being deleted. Its destructor has to
    // withdraw it as JUCE's default; otherwise the next line would examine a dead object.
    delete &first;
    EXPECT_EQ (dynamic_cast<PSLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    // Its address is not compared with the first one's, because the allocator may reuse the same
    // memory. What counts is that the new instance has become the default.
    auto& second = PSLookAndFeel::GetInstance();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second);
    delete &second;
    ProcessWide<SvgDrawableCache>::ReleaseUser();
}

class PSLookAndFeelInstancesTest : public ModuleFixture {};

// Follows the shared instance through the lives of whole processors: it appears with the first, is
// shared by the second, survives until the last is gone, and is made anew for the next.
TEST_F (PSLookAndFeelInstancesTest, TheLastInstanceTakesItAndTheNextBringsANewOne)
{
    // The cast yields null when JUCE has fallen back to a look-and-feel of its own, so this tells
    // whether the program's class is installed without needing to know which object it is.
    auto isOurs = [] { return dynamic_cast<PSLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr; };

    auto first = MakeProcessor();
    ASSERT_TRUE (isOurs());
    auto* shared = &juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (&first->GetCore()->Gui->getLookAndFeel(), shared);

    auto second = MakeProcessor();
    EXPECT_EQ (&second->GetCore()->Gui->getLookAndFeel(), shared);

    // Destroys the processor that brought the instance in, while another still uses it. The
    // instance belongs to the users together, not to its first one.
    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    EXPECT_EQ (&second->GetCore()->Gui->getLookAndFeel(), shared);

    // With the last processor gone the pointer kept in shared is stale, so the checks from here on
    // ask JUCE for its default again and do not use it.
    second.reset();
    EXPECT_FALSE (isOurs());

    auto third = MakeProcessor();
    EXPECT_TRUE (isOurs());
    EXPECT_EQ (&third->GetCore()->Gui->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
}
