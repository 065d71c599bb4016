// The look-and-feel's labels, combo boxes, popup options, tooltips, text editor backgrounds
// and scroll bars. Text is checked by where its ink lands and in which colour, never by the
// shapes of its glyphs.
#include "support/LookAndFeelFixture.h"
#include "controls/lookandfeel/LabelDrawingSettings.h"
#include "support/TestColours.h"

using namespace LookAndFeelPictures;
using namespace TestColours;

namespace
{
    // The threshold drops the faint antialiased fringe of glyphs, which would make measured bounds
    // wider, yet is low enough to keep text drawn at half opacity (128).
    bool IsInk (juce::Colour p) { return p.getAlpha() > 100; }

    // A label as the module's label control draws: with line spacing and a shear.
    class SpacedLabel : public juce::Label, public LabelDrawingSettings
    {
    public:
        float GetLineSpacing() const override { return spacing; }
        juce::Point<float> GetShear() const override { return shear; }

        // Both default to zero, which must behave like a label without these settings; the spacing
        // and shear test ends by comparing the two.
        float spacing = 0.0f;
        juce::Point<float> shear;
    };

    template <typename LabelType>
    void Dress (LabelType& label, int width, int height, const juce::String& text)
    {
        // The border is zero so that ink positions can be read directly as positions in the label,
        // and the text is white so that it can be told from the outline and background colours.
        // Tests that need a border or another font set it afterwards.
        label.setSize (width, height);
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (20.0f));
        label.setBorderSize ({ 0, 0, 0, 0 });
        label.setColour (juce::Label::textColourId, white);
    }

    // Whether the right end of the text carries ink high in the line: a squeezed word does,
    // the dots that end a shortened one do not.
    bool EndsHigh (const juce::Image& image)
    {
        const auto inked = InkBounds (image, IsInk);
        // The last three inked columns, upper half only. With "WWWW" the final stroke of a
        // squeezed W reaches the top of the line, while the dots of "W..." sit on the baseline, in
        // the lower half. The height comes from the whole text, so the letters before the dots set
        // the scale.
        const juce::Rectangle<int> rightEnd (inked.getRight() - 3, inked.getY(), 3, inked.getHeight() / 2);
        return Count (image, rightEnd, IsInk) > 0;
    }
}

class PSLookAndFeelTextTest : public LookAndFeelFixture
{
protected:
    // Calls drawLabel directly on an image of the label's size. The label's children are not
    // painted, so an open editor does not cover what is being checked.
    juce::Image PaintLabel (juce::Label& label)
    {
        return Paint (label.getWidth(), label.getHeight(), [&] (juce::Graphics& g) { Laf().drawLabel (g, label); });
    }
};

// The top border's thickness decides the outline: none at 0, otherwise that many pixels. Disabling
// halves its opacity to 128, while editing leaves it at full strength.
TEST_F (PSLookAndFeelTextTest, LabelBackgroundAndOutline)
{
    struct Case { int border; bool enabled, editing; juce::uint8 outlineAlpha; };
    const Case cases[] = {
        { 0, true, false, 0 },
        { 3, true, false, 255 },
        { 3, false, false, 128 },
        { 1, true, false, 255 },
        { 3, true, true, 255 },
        { 0, true, true, 0 },
    };

    for (const auto& c : cases)
    {
        juce::Label label;
        // Empty text keeps glyphs out of the image, so the sampled pixels can hold only outline or
        // background.
        Dress (label, 100, 40, {});
        label.setBorderSize ({ c.border, c.border, c.border, c.border });
        label.setColour (juce::Label::outlineColourId, green);
        label.setEnabled (c.enabled);
        if (c.editing)
            label.showEditor();
        // Makes sure the editor really opened; otherwise the editing rows would silently repeat
        // the ordinary ones.
        ASSERT_EQ (label.isBeingEdited(), c.editing);

        SCOPED_TRACE ("border " + juce::String (c.border) + (c.enabled ? ", enabled" : ", disabled") + (c.editing ? ", editing" : ""));
        const auto image = PaintLabel (label);
        // The outline is as thick as the top border.
        for (int x = 0; x < c.border; ++x)
        {
            // Walks inwards from the left edge and, in step, upwards from the bottom edge. With a
            // border of 3 that covers columns 0 to 2 and rows 39 to 37; with a border of 0 the
            // loop does not run.
            EXPECT_EQ (image.getPixelAt (x, 20).getAlpha(), c.outlineAlpha);
            EXPECT_EQ (image.getPixelAt (50, 39 - x).getAlpha(), c.outlineAlpha);
            // Opacity has just been checked, so it is set to full here to compare the colour
            // alone. The small tolerance absorbs the rounding that storing a half-transparent
            // colour brings.
            EXPECT_TRUE (Near (image.getPixelAt (x, 20).withAlpha ((juce::uint8) 255), green, 3));
        }
        // The first pixel inside the outline is clear, so the outline is no thicker than the
        // border. For a border of 0 this is the edge pixel itself, which shows that there is no
        // outline at all.
        EXPECT_EQ (image.getPixelAt (c.border, 20).getAlpha(), 0);

        // Set only now because the transparency check above needs a clear background. The fill
        // stays fully blue in the disabled and editing cases too.
        label.setColour (juce::Label::backgroundColourId, blue);
        EXPECT_EQ (PaintLabel (label).getPixelAt (50, 20), blue);
    }
}

TEST_F (PSLookAndFeelTextTest, DisabledLabelTextIsHalfTransparent)
{
    juce::Label label;
    Dress (label, 200, 40, "HIH");
    label.setJustificationType (juce::Justification::centredLeft);
    // JUCE orders the borders top, left, bottom, right, so this sets 30 pixels on the left. The
    // text must start between x 30 and 39, the slack being the letter's own side gap.
    label.setBorderSize ({ 0, 30, 0, 0 });

    const auto enabled = PaintLabel (label);
    const auto ink = InkBounds (enabled, IsInk);
    EXPECT_GE (ink.getX(), 30) << "text starts inside the border";
    EXPECT_LT (ink.getX(), 40);
    EXPECT_EQ (Count (enabled, enabled.getBounds(), [] (juce::Colour p) { return p == white; }) > 0, true);

    label.setEnabled (false);
    const auto disabled = PaintLabel (label);
    // Searches the whole image for the highest alpha. Exactly 128 means that the solid strokes are
    // half transparent and that no part of the text was drawn at full strength.
    int strongest = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            strongest = juce::jmax (strongest, (int) disabled.getPixelAt (x, y).getAlpha());
    EXPECT_EQ (strongest, 128);
}

// The "maxLines" property is a string, and both its absence and "0" mean no limit. It matters only
// together with "multiLine", as the last label shows.
TEST_F (PSLookAndFeelTextTest, MultiLineLabelsWrapUpToTheirMaximumLines)
{
    struct Case { const char* maxLines; int minLines, maxLinesSeen; };
    const Case cases[] = {
        { nullptr, 4, 9 },   // no limit
        { "0", 4, 9 },       // no limit either
        { "2", 2, 2 },
        { "1", 1, 1 },
    };

    for (const auto& c : cases)
    {
        juce::Label label;
        // At 300 pixels high there is room for about fifteen lines of 20, so only the width and
        // the "maxLines" property can limit the number of lines.
        Dress (label, 70, 300, "one two three four five six");
        label.getProperties().set ("multiLine", "on");
        if (c.maxLines != nullptr)
            label.getProperties().set ("maxLines", c.maxLines);

        const auto image = PaintLabel (label);
        // Ink height in units of the 20-pixel font. The ink of n lines is a little shorter than n
        // full lines, because the space above the first and below the last is empty. Two lines
        // thus give a value between 1 and 2, which is the range the checks below allow.
        const auto lines = (double) InkBounds (image, IsInk).getHeight() / 20.0;
        SCOPED_TRACE (juce::String ("maxLines ") + (c.maxLines != nullptr ? c.maxLines : "absent"));
        EXPECT_GT (lines, c.minLines - 1.0);
        EXPECT_LT (lines, c.maxLinesSeen + 0.0);
    }

    // Without "multiLine" the label fits as many lines as its height holds (here one).
    juce::Label single;
    Dress (single, 70, 30, "one two three four five six");
    single.getProperties().set ("maxLines", "0");
    // Two lines would put ink well past 25 pixels, so this shows a single line and also that
    // "maxLines" alone does not switch wrapping on.
    EXPECT_LT (InkBounds (PaintLabel (single), IsInk).getHeight(), 25);
}

// Text that is too wide is either squeezed or shortened with dots. The
// "allowHorizontalCompression" property must be "1" for squeezing; absent counts as "0". A
// multi-line label ignores its own minimum scale, which is why it still squeezes at 1.0.
TEST_F (PSLookAndFeelTextTest, HorizontalCompressionSqueezesOrShortensTheText)
{
    struct Case { bool multiLine; const char* compression; float minimumScale; bool squeezed; };
    const Case cases[] = {
        { false, "1", 0.5f, true },
        { false, "0", 0.5f, false },
        { false, nullptr, 0.5f, false },
        // A single-line label squeezes no further than its own minimum scale.
        { false, "1", 1.0f, false },
        { true, "1", 1.0f, true },
        { true, "0", 0.5f, false },
    };

    for (const auto& c : cases)
    {
        juce::Label label;
        // Four wide letters at height 20 do not fit into 60 pixels, so each case has to squeeze or
        // shorten. Text that fitted would end high without either and prove nothing.
        Dress (label, 60, 30, "WWWW");
        label.setJustificationType (juce::Justification::centredLeft);
        label.setMinimumHorizontalScale (c.minimumScale);
        // One line at most, so that the multi-line path cannot deal with the excess by wrapping
        // it.
        if (c.multiLine)
        {
            label.getProperties().set ("multiLine", "on");
            label.getProperties().set ("maxLines", "1");
        }
        if (c.compression != nullptr)
            label.getProperties().set ("allowHorizontalCompression", c.compression);

        SCOPED_TRACE (juce::String (c.multiLine ? "multi-line" : "single line") + ", compression "
                      + (c.compression != nullptr ? c.compression : "absent") + ", scale " + juce::String (c.minimumScale));
        const auto image = PaintLabel (label);
        EXPECT_LE (InkBounds (image, IsInk).getRight(), 60);
        EXPECT_EQ (EndsHigh (image), c.squeezed);
    }
}

// Spacing and shear are alternatives: with non-zero spacing the lines are placed one by one and
// shear is ignored, and with zero spacing the shear applies, to multi-line and single-line labels
// alike.
TEST_F (PSLookAndFeelTextTest, LineSpacingAndShearOfTheModulesLabels)
{
    const juce::String text ("aaaa bbbb cccc");
    // Builds a new label on each call and returns only the bounds of its ink, so the checks
    // compare positions and sizes. At 60 pixels wide each of the three words takes a line of its
    // own.
    auto paint = [this, &text] (float spacing, juce::Point<float> shear, bool multiLine)
    {
        SpacedLabel label;
        Dress (label, 60, 200, text);
        label.setJustificationType (juce::Justification::topLeft);
        label.spacing = spacing;
        label.shear = shear;
        if (multiLine)
            label.getProperties().set ("multiLine", "on");
        return InkBounds (PaintLabel (label), IsInk);
    };

    // Three lines, each pushed down by the spacing of the line above.
    const auto tight = paint (1.0f, {}, true);
    const auto spaced = paint (21.0f, {}, true);
    // Raising the spacing from 1 to 21 adds 20 pixels to each of the two gaps between three lines,
    // 40 in total. The last line's spacing adds nothing to the ink.
    EXPECT_NEAR (spaced.getHeight() - tight.getHeight(), 40, 4);

    // Spaced lines are never sheared.
    EXPECT_EQ (paint (21.0f, { 0.5f, 0.0f }, true), spaced);

    // Without spacing the glyphs lean with the shear, about the label's top-left corner.
    const auto upright = paint (0.0f, {}, true);
    // A shear of 0.5 moves a point right by half its distance from the top: ink at y 40 moves 20
    // pixels. The vertical position does not change, which the next check confirms.
    const auto leaning = paint (0.0f, { 0.5f, 0.0f }, true);
    EXPECT_NEAR (leaning.getY(), upright.getY(), 1);
    // The highest ink lies at upright.getY(), and everything below it moves further, so the right
    // edge must shift by at least half that height.
    EXPECT_GE (leaning.getRight() - upright.getRight(), 0.5f * (float) upright.getY());
    EXPECT_GT (leaning.getRight(), upright.getRight() + 10);

    const auto singleUpright = paint (0.0f, {}, false);
    const auto singleLeaning = paint (0.0f, { 0.5f, 0.0f }, false);
    EXPECT_GT (singleLeaning.getRight(), singleUpright.getRight() + 10);

    // A plain JUCE label has neither.
    juce::Label plain;
    Dress (plain, 60, 200, text);
    plain.setJustificationType (juce::Justification::topLeft);
    plain.getProperties().set ("multiLine", "on");
    EXPECT_EQ (InkBounds (PaintLabel (plain), IsInk), upright);
}

// The box is silver with the arrow picture at its right end. Pressing changes the picture's
// background from grey to yellow but not the body, and disabling lays one translucent colour over
// both.
TEST_F (PSLookAndFeelTextTest, ComboBoxBodyArrowAndDisabledVeil)
{
    const juce::Colour silver (0xffa6a6a6), arrowBack (0xff7a7a7a), pushedBack (0xfff9e800);
    juce::ComboBox box;
    box.setSize (200, 40);

    auto paint = [&] (bool down)
    {
        // The button rectangle is passed as zeros, yet the arrow must still land in its place, so
        // its position comes from the width and height alone.
        return Paint (200, 40, [&] (juce::Graphics& g) { Laf().drawComboBox (g, 200, 40, down, 0, 0, 0, 0, box); });
    };
    // The 29 by 29 arrow, less its inset, at the right end: (177, 6, 23, 29).
    for (const bool down : { false, true })
    {
        const auto image = paint (down);
        EXPECT_EQ (image.getPixelAt (10, 20), silver);
        EXPECT_EQ (image.getPixelAt (176, 8), silver);
        // Rows 5 and 35 lie just above and below the arrow: 29 rows centred in 40 start at 5.5,
        // rounded to 6, and end at 34. Together with column 176, still silver above, these pixels
        // pin its edges.
        EXPECT_EQ (image.getPixelAt (178, 5), silver);
        EXPECT_EQ (image.getPixelAt (178, 35), silver);
        EXPECT_EQ (image.getPixelAt (177, 7), down ? pushedBack : arrowBack);
        EXPECT_TRUE (Near (image.getPixelAt (199, 34), down ? pushedBack : arrowBack, 2));
        EXPECT_LT (image.getPixelAt (188, 25).getBrightness(), 0.1f) << "the chevron's point";
    }

    box.setEnabled (false);
    const auto veiled = paint (false);
    // An alpha of 0x66 is 40 percent. Over silver (166) the grey 60 gives about 166 * 0.6 + 60 *
    // 0.4 = 124, and over the arrow's grey (122) about 97.
    const juce::Colour veil (0x663c3c3c);
    EXPECT_TRUE (Near (veiled.getPixelAt (10, 20), silver.overlaidWith (veil))) << veiled.getPixelAt (10, 20).toString();
    EXPECT_TRUE (Near (veiled.getPixelAt (177, 7), arrowBack.overlaidWith (veil))) << veiled.getPixelAt (177, 7).toString();
}

// The minimum width is the larger of two values: the box width less 2, and the width of the
// longest item's text. Items in sub-menus count as well.
TEST_F (PSLookAndFeelTextTest, ComboPopupIsAsWideAsTheLongestItem)
{
    struct Case { int boxWidth; juce::StringArray items; juce::String subMenuItem; juce::String widest; };
    // An empty last field means the box decides: 200 - 2 = 198. In the third row "iiii" and "WWWW"
    // both have four characters, and the later one does not replace the first, although it is
    // wider on screen.
    const Case cases[] = {
        { 200, { "a", "bb" }, {}, {} },
        { 60, { "short", "a much longer item" }, {}, "a much longer item" },
        // The longest by characters, the first of equals, whatever their widths.
        { 10, { "iiii", "WWWW", "ab" }, {}, "iiii" },
        { 10, { "WWW", "iiii" }, {}, "iiii" },
        { 60, { "one" }, "the longest one, in a sub-menu", "the longest one, in a sub-menu" },
    };

    juce::Label label;
    // The text is measured in the label's font, not the popup menu's. A height of 30 keeps it well
    // apart from the popup font's 15, so measuring with the wrong one would fail.
    label.setFont (juce::Font (30.0f));
    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setSize (c.boxWidth, 24);
        box.addItemList (c.items, 1);
        if (c.subMenuItem.isNotEmpty())
        {
            juce::PopupMenu sub;
            sub.addItem (100, c.subMenuItem);
            box.getRootMenu()->addSubMenu ("More", sub);
        }
        // Selects the second item where there is one. The options must still name no visible or
        // initially selected item, so the popup does not line itself up on the current choice.
        box.setSelectedId (2, juce::dontSendNotification);

        const auto options = Laf().getOptionsForComboBoxPopupMenu (box, label);
        // Rounded up to a whole pixel, since rounding down could leave the popup a fraction too
        // narrow for its longest text.
        const int expected = c.widest.isEmpty() ? c.boxWidth - 2
                                                : (int) std::ceil (label.getFont().getStringWidthFloat (c.widest));
        EXPECT_EQ (options.getMinimumWidth(), expected) << c.items.joinIntoString (",");
        EXPECT_EQ (options.getTargetComponent(), &box);
        EXPECT_EQ (options.getTargetScreenArea(), box.getScreenBounds());
        EXPECT_EQ (options.getItemThatMustBeVisible(), 0);
        EXPECT_EQ (options.getInitiallySelectedItemId(), 0);
        EXPECT_EQ (options.getStandardItemHeight(), 0);
        EXPECT_EQ (options.getMaximumNumColumns(), 0);
    }
}

// The mouse's place relative to the parent area's centre picks the side, separately for x and y.
// To the right the offset is 24 and to the left 12; vertically it is 6 both ways. At (900, 100)
// the box ends at 900 - 12 = 888 and starts at 100 + 6 = 106.
TEST_F (PSLookAndFeelTextTest, TooltipOpensAwayFromTheNearerEdges)
{
    const juce::String tip ("Drag to change the cutoff");
    const auto layout = PSLookAndFeel::LayoutTooltipText (tip, juce::Colours::black);
    // The box is the laid-out text plus 14 pixels across and 6 down, cut to whole pixels. Taking
    // the size from the same layout function keeps the expected bounds independent of font
    // metrics.
    const int w = (int) (layout.getWidth() + 14.0f);
    const int h = (int) (layout.getHeight() + 6.0f);
    // A width of exactly 14 would mean the layout came out empty, and the positions below would
    // then be tested with padding alone.
    ASSERT_GT (w, 14);

    struct Case { juce::Rectangle<int> parent; juce::Point<int> mouse; juce::Rectangle<int> expected; };
    const juce::Rectangle<int> screen (0, 0, 1000, 800);
    // Two limits at work: at x -50 the box would start at -26 and is moved to 0; in the 60-pixel
    // parent it would start at 34 but is wider than the area, so it moves to 0 and is cut to 60.
    const Case cases[] = {
        { screen, { 100, 100 }, { 124, 106, w, h } },            // upper left: right of and below the mouse
        { screen, { 900, 700 }, { 888 - w, 694 - h, w, h } },    // lower right: left of and above it
        { screen, { 900, 100 }, { 888 - w, 106, w, h } },
        { screen, { 100, 700 }, { 124, 694 - h, w, h } },
        { screen, { 500, 400 }, { 524, 406, w, h } },            // the centre itself counts as upper left
        { screen, { 501, 401 }, { 489 - w, 395 - h, w, h } },
        // Kept inside the parent area: moved, and shrunk when wider than it.
        { screen, { -50, 100 }, { 0, 106, w, h } },
        { { 0, 0, 60, 400 }, { 10, 10 }, { 0, 16, 60, h } },
        { { 200, 100, 600, 500 }, { 210, 580 }, { 234, 574 - h, w, h } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Laf().getTooltipBounds (tip, c.mouse, c.parent), c.expected)
            << "mouse " << c.mouse.toString() << " in " << c.parent.toString();
}

TEST_F (PSLookAndFeelTextTest, TooltipTextIsCentredAndBalancedWithin400Pixels)
{
    const auto one = PSLookAndFeel::LayoutTooltipText ("Short tip", red);
    // The line count, and then the run count, are asserted before being indexed, so an empty
    // layout stops the test instead of being read past its end.
    ASSERT_EQ (one.getNumLines(), 1);
    ASSERT_GT (one.getLine (0).runs.size(), 0);
    EXPECT_EQ (one.getLine (0).runs[0]->font.getHeight(), 17.0f);
    EXPECT_EQ (one.getLine (0).runs[0]->colour, red);
    EXPECT_LT (one.getWidth(), 100.0f);
    EXPECT_NEAR (one.getHeight(), 17.0f, 3.0f);

    juce::String words;
    for (int i = 0; i < 24; ++i)
        words << "word" << i << " ";
    const auto many = PSLookAndFeel::LayoutTooltipText (words.trim(), red);
    // The comparison of line lengths below means something only with at least two lines; a single
    // line would be balanced by definition.
    ASSERT_GE (many.getNumLines(), 2);
    EXPECT_LE (many.getWidth(), 400.0f);

    float shortest = 1e9f, longest = 0.0f;
    for (int i = 0; i < many.getNumLines(); ++i)
    {
        const auto& line = many.getLine (i);
        // The horizontal span of the line's glyphs within the layout. Start plus half the length
        // is the line's middle, which must match the middle of the whole layout to within a pixel
        // and a half.
        const auto span = line.getLineBoundsX();
        shortest = juce::jmin (shortest, span.getLength());
        longest = juce::jmax (longest, span.getLength());
        EXPECT_NEAR (span.getStart() + span.getLength() / 2.0f, many.getWidth() / 2.0f, 1.5f) << "line " << i;
    }
    // Balanced: no line much shorter than the others, unlike filling 400 pixels first.
    EXPECT_GT (shortest, 0.75f * longest);
}

TEST_F (PSLookAndFeelTextTest, TooltipBoxOutlineAndText)
{
    auto paint = [] (PSLookAndFeel& laf)
    {
        return Paint (200, 40, [&] (juce::Graphics& g) { laf.drawTooltip (g, "Tip text", 200, 40); });
    };

    // Read from the look-and-feel because this id keeps JUCE's own value, so no literal is fixed
    // here.
    const auto background = Laf().findColour (juce::TooltipWindow::backgroundColourId);
    const auto image = paint (Laf());
    EXPECT_EQ (image.getPixelAt (3, 20), background);
    EXPECT_EQ (image.getPixelAt (100, 0), background) << "JUCE's outline colour is transparent";
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 64) << "rounded corner";
    EXPECT_LT (image.getPixelAt (199, 39).getAlpha(), 64) << "rounded corner";

    // The text is silver, centred in the box.
    const juce::Colour silver (0xffa6a6a6);
    // Keeps only opaque pixels that are clearly brighter than black and are not background. The
    // alpha condition excludes the translucent pixels of the rounded corners, which would stretch
    // the bounds to the whole box.
    const auto text = InkBounds (image, [&] (juce::Colour p) { return p != background && p.getAlpha() == 255 && p.getBrightness() > 0.3f; });
    EXPECT_NEAR (text.getCentreX(), 100, 4);
    EXPECT_NEAR (text.getCentreY(), 20, 4);
    EXPECT_GT (Count (image, image.getBounds(), [&] (juce::Colour p) { return p == silver; }), 0);
    // Nothing may be brighter than silver, which rules out text in a lighter colour whose
    // antialiased edges merely happen to pass through it.
    EXPECT_EQ (Count (image, image.getBounds(), [&] (juce::Colour p) { return p.getBrightness() > silver.getBrightness() + 0.01f; }), 0);

    // A separate instance, so that the red outline does not stay behind in the shared one. It also
    // shows that the outline colour is looked up at drawing time; row 1 is background again, so
    // the line is one pixel thick.
    PSLookAndFeel outlined;
    outlined.setColour (juce::TooltipWindow::outlineColourId, red);
    const auto framed = paint (outlined);
    EXPECT_EQ (framed.getPixelAt (100, 0), red);
    EXPECT_EQ (framed.getPixelAt (0, 20), red);
    EXPECT_EQ (framed.getPixelAt (100, 1), background);
}

TEST_F (PSLookAndFeelTextTest, TextEditorBackgroundDarkensWhenDisabled)
{
    const juce::Colour light (0xffd3d3d3), darkened (0xff757575);
    auto paint = [this] (juce::TextEditor& editor)
    {
        return Paint (100, 30, [&] (juce::Graphics& g) { Laf().fillTextEditorBackground (g, 100, 30, editor); });
    };

    juce::Component parent;
    juce::TextEditor editor;
    parent.addAndMakeVisible (editor);
    // The bottom row is sampled because that is where the alert window's rule would be; an
    // ordinary editor has none.
    EXPECT_EQ (paint (editor).getPixelAt (50, 29), light);
    editor.setEnabled (false);
    EXPECT_EQ (paint (editor).getPixelAt (50, 29), darkened);
    editor.setEnabled (true);
    // The editor itself is enabled again here, but JUCE counts a component as disabled when a
    // parent is, and the background has to follow that.
    parent.setEnabled (false);
    EXPECT_EQ (paint (editor).getPixelAt (50, 15), darkened);

    // In an alert window the field has a rule along its bottom, in the field's outline colour
    // (the alert window gives its fields the combo box outline colour).
    juce::AlertWindow alert ("Title", "Message", juce::MessageBoxIconType::NoIcon);
    alert.addTextEditor ("name", "text");
    auto* field = alert.getTextEditor ("name");
    // The rule depends on the field sitting in an alert window, so its direct parent is confirmed
    // before anything is painted.
    ASSERT_EQ (field->getParentComponent(), &alert);
    const auto rule = field->findColour (juce::TextEditor::outlineColourId);
    // If the rule had the same colour as the fill, the pixel checks below could not tell whether
    // it had been drawn.
    ASSERT_NE (rule, light);
    auto image = paint (*field);
    EXPECT_EQ (image.getPixelAt (50, 28), light);
    EXPECT_EQ (image.getPixelAt (0, 29), rule);
    EXPECT_EQ (image.getPixelAt (99, 29), rule);
    field->setEnabled (false);
    // Disabling darkens the fill but leaves the rule in its full colour, so the rule is drawn over
    // the fill and not dimmed with it.
    image = paint (*field);
    EXPECT_EQ (image.getPixelAt (50, 28), darkened);
    EXPECT_EQ (image.getPixelAt (50, 29), rule);
}

TEST_F (PSLookAndFeelTextTest, ScrollBarsAreElevenPixelsWideWithTheMidGreyThumb)
{
    juce::Viewport viewport;
    // A viewport nobody has given a thickness takes it from the look-and-feel's default scroll bar
    // width, which makes this an end-to-end check of that value.
    EXPECT_EQ (viewport.getScrollBarThickness(), 11);

    juce::ScrollBar bar (true);
    bar.setBounds (0, 0, 11, 200);
    // The limits must be set before the current range, because the bar confines the current range
    // to the limits it has at that moment.
    bar.setRangeLimits (0.0, 100.0);
    bar.setCurrentRange (0.0, 25.0);
    const auto image = Paint (bar);
    // A quarter of the range is visible from its start, so in a 200-pixel bar the thumb takes
    // roughly the top 50 pixels. Row 20 is inside it; row 150 is bare track, which stays
    // transparent.
    EXPECT_EQ (image.getPixelAt (5, 20), juce::Colour (0xff7a7a7a));
    EXPECT_EQ (image.getPixelAt (5, 150).getAlpha(), 0);
}
