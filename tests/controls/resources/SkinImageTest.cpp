// Skin pictures: which set and which state picture is drawn, the dimmed stand-in for a
// missing "disabled" picture, hit tests and masks at the drawn size, copies, the built-in
// picture, the references pictures hold and the OpenGL textures their bitmaps get.
#include "controls/resources/PSSkin.h"
#include "controls/resources/SkinImage.h"
#include "controls/resources/SvgDrawableCache.h"
#include "controls/opengl/TessaryGLManager.h"
#include "editor/GuiManager.h"
#include "core/settings/ValueTreeStreamReader.h"
#include "support/ModuleFixture.h"
#include "support/ResourceFixtures.h"
#include "support/SvgCacheUser.h"
#include "support/TestControls.h"
#include "support/TestColours.h"
#include "ZenthaTestPaths.h"

using namespace ResourceFixtures;
using namespace TestColours;

namespace
{
    // Opaque on the left half, transparent on the right.
    juce::MemoryBlock HalfOpaquePng (int width, int height)
    {
        // Cleared to transparent first, then the left half is filled. For a width of 100, columns
        // 0 to 49 are opaque and 50 to 99 transparent, the edge that the hit test and mask checks
        // count on.
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.clear ({ 0, 0, width / 2, height }, red);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    // A square that fills its view box with one colour. No width or height is given on the svg
    // element, so the size a picture reports can only come from the view box.
    juce::String SvgSquare (int size, const juce::String& fill)
    {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + juce::String (size) + " " + juce::String (size)
               + "\"><rect width=\"" + juce::String (size) + "\" height=\"" + juce::String (size) + "\" fill=\"" + fill + "\"/></svg>";
    }

    // A surface to draw on and read pixels back from. The background is chosen so that untouched
    // pixels can be told apart: white by default, transparent where a test looks at coverage.
    struct Canvas
    {
        explicit Canvas (int size = 300, juce::Colour background = white)
            : image (juce::Image::ARGB, size, size, true)
        {
            image.clear (image.getBounds(), background);
        }

        // Draws into an explicit area, so no owner component is needed. The Graphics ends with the
        // call, before the test reads pixels.
        void Draw (SkinImage& picture, int state, juce::Rectangle<int> area)
        {
            juce::Graphics g (image);
            picture.Draw (g, state, false, 0.0f, &area);
        }

        juce::Colour At (int x, int y) const { return image.getPixelAt (x, y); }

        // Compares exactly, so it also counts a pixel that differs by a single step. Zero means
        // that drawing left the canvas completely alone.
        int CountNot (juce::Colour background) const
        {
            int count = 0;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    count += image.getPixelAt (x, y) != background ? 1 : 0;
            return count;
        }

        juce::Image image;
    };

    // Allows a difference of one per channel for rounding in scaling and blending. On failure it
    // prints the actual colour, since the single channels say little.
    void ExpectNear (juce::Colour actual, juce::Colour expected)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 1) << actual.toString();
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 1) << actual.toString();
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 1) << actual.toString();
        EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 1) << actual.toString();
    }

    // A colour under the black that dims a missing "disabled" picture.
    juce::Colour Dimmed (juce::Colour c)
    {
        // Laid over an opaque colour the result stays opaque, so the expected value can be
        // compared with a canvas pixel directly.
        return c.overlaidWith (juce::Colours::black.withAlpha (SkinImage::DimAlpha));
    }

    struct PictureSpec
    {
        const char* state;
        juce::MemoryBlock bytes;
    };

    // One section of a skin. The pictures of "knob" form the full set and those of
    // "knob-low-quality" the low set, and they are loaded in the order given here.
    struct SectionSpec
    {
        juce::String name;
        std::vector<PictureSpec> pictures;
    };
}

class SkinImageTest : public ::testing::Test
{
protected:
    // Registers each picture as a resource and loads a skin of those sections into the picture.
    bool LoadSkin (SkinImage& picture, const std::vector<SectionSpec>& sectionSpecs, const juce::String& sectionName = "knob")
    {
        juce::ValueTree sections (SkinDefinition::SectionsKey);
        juce::ValueTree resources ("resources");
        for (const auto& sectionSpec : sectionSpecs)
        {
            juce::ValueTree section (sectionSpec.name);
            for (const auto& p : sectionSpec.pictures)
            {
                // Numbers run on across several calls in one test, so a second skin gets new
                // resources instead of taking references on those of the first. The first picture
                // has number 1, which is ids[0].
                const auto idText = IdText (++nextId);
                resources.appendChild (Entry (idText, ResourceType::Image, p.bytes), nullptr);
                section.appendChild (PictureEntry (p.state, idText), nullptr);
                ids.add (Id (nextId));
            }
            sections.appendChild (section, nullptr);
        }
        // The resources have to be registered before the skin is loaded: its entries name pictures
        // by id, and the skin takes its reference on what it finds then.
        manager.AddResources (resources, {});
        skin.Load (juce::ValueTree ("skin", { { SkinDefinition::IdKey, IdText (200) } }, { sections }));
        // False when nothing could be loaded, for instance because the skin has no section of that
        // name.
        return picture.LoadFromSkin (skin, sectionName);
    }

    // The registration and the loaded skin hold each picture resource once.
    static constexpr int HeldBySkin = 2;

    static juce::MemoryBlock Svg (int size, const juce::String& fill) { return TextBytes (SvgSquare (size, fill).toRawUTF8()); }

    LogCapture log;
    ScopedShellLog shellLog;
    // Tests don't release the registrations made by LoadSkin. The resources go when this user
    // ends.
    ManagerUser user;
    SvgCacheUser cacheUser;
    ResourceManager& manager = user.manager;
    // Declared after the manager's user and so destroyed before it, while the manager to which the
    // skin gives back its references still exists.
    PSSkin skin;
    juce::Array<ResourceId> ids;
    int nextId = 0;
};

// The low set is 100 by 100, and both directions must exceed it. At 101 by 101 the full set is
// drawn, but at 101 by 100 or 150 by 90 one side is no larger, so the low set stays.
TEST_F (SkinImageTest, OnScreenSizeChoosesTheSet)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_TRUE (display == nullptr || display->scale == 1.0) << "the sizes below assume display scale 1";

    SkinImage picture;
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 200, 200) } } },
                                      { "knob-low-quality", { { "normal", PngBytes (green, 100, 100) } } } }));
    EXPECT_EQ (picture.GetWidth (true), 200);
    EXPECT_EQ (picture.GetWidth (false), 100);

    // The full set only when the picture is larger than the low set in both directions.
    const struct { int width, height; juce::Colour expected; } cases[] = {
        { 100, 100, green }, { 101, 101, red }, { 150, 90, green }, { 90, 150, green }, { 101, 100, green }, { 250, 250, red },
    };
    for (const auto& c : cases)
    {
        Canvas canvas;
        // The offset of 10 leaves a border on which stray drawing would show. The later check of
        // the area's last pixel shows that the picture was stretched to fill it.
        canvas.Draw (picture, SkinImage::StateNormal, { 10, 10, c.width, c.height });
        ExpectNear (canvas.At (10 + c.width / 2, 10 + c.height / 2), c.expected);
        EXPECT_EQ (canvas.At (5, 5), white) << "drawn outside the area at " << c.width << "x" << c.height;
        ExpectNear (canvas.At (10 + c.width - 1, 10 + c.height - 1), c.expected);
    }
}

// The set is chosen by the size on screen, not the owner's own. 150 pixels at zoom 0.5 are 75,
// below the low set's 100, and give green; 80 at zoom 2 are 160 and give red.
TEST_F (SkinImageTest, EditorZoomCountsInTheSetChoice)
{
    juce::Component editor, owner;
    editor.setBounds (0, 0, 400, 400);
    editor.addAndMakeVisible (owner);
    SkinImage picture (&owner);
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 200, 200) } } },
                                      { "knob-low-quality", { { "normal", PngBytes (green, 100, 100) } } } }));

    // Owner bounds in its own coordinates; the editor's transform makes it smaller or larger on screen.
    const struct { int size; float zoom; juce::Colour expected; } cases[] = {
        { 150, 1.0f, red }, { 150, 0.5f, green }, { 80, 1.0f, green }, { 80, 2.0f, red },
    };
    for (const auto& c : cases)
    {
        editor.setTransform (juce::AffineTransform::scale (c.zoom));
        owner.setBounds (0, 0, c.size, c.size);
        Canvas canvas;
        juce::Graphics g (canvas.image);
        // Without an area the picture takes the owner's bounds. The canvas itself is not scaled,
        // so the colour is read at the middle of the unzoomed size.
        picture.Draw (g, SkinImage::StateNormal);
        ExpectNear (canvas.At (c.size / 2, c.size / 2), c.expected);
    }
}

// The set is chosen first and the state looked up within it. A missing state then takes that set's
// normal picture, and a missing "disabled" is dimmed as well. Searching the other set would show a
// picture of the wrong quality.
TEST_F (SkinImageTest, MissingStatesFallBackToNormalOfTheSameSet)
{
    SkinImage picture;
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 20, 20) }, { "hover", PngBytes (blue, 20, 20) } } },
                                      { "knob-low-quality", { { "normal", PngBytes (green, 10, 10) } } } }));

    const struct { int state; int size; juce::Colour expected; } cases[] = {
        { SkinImage::StateHover, 40, blue },
        { SkinImage::StatePushed, 40, red },
        { SkinImage::StateDisabled, 40, Dimmed (red) },
        // Small on screen: the low set has no hover picture and the full set is not consulted.
        { SkinImage::StateHover, 8, green },
        { SkinImage::StateDisabled, 8, Dimmed (green) },
    };
    for (const auto& c : cases)
    {
        Canvas canvas;
        canvas.Draw (picture, c.state, { 0, 0, c.size, c.size });
        ExpectNear (canvas.At (c.size / 2, c.size / 2), c.expected);
        // Dimming must keep to the picture's area too, so a point just outside it has to stay
        // white.
        EXPECT_EQ (canvas.At (c.size + 5, c.size + 5), white);
    }
}

// A PNG whose header is sound is decoded when first drawn; when its body then fails, its
// state falls back as if it had never loaded, and the failure is logged.
TEST_F (SkinImageTest, APictureThatFailsWhenDrawnFallsBackToNormal)
{
    SkinImage picture;
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 20, 20) }, { "disabled", PngClaiming (20, 20) } } } }));
    // Loading accepts the picture on its header, so it counts as present until a drawing finds out
    // otherwise.
    EXPECT_TRUE (picture.HasPicture (SkinImage::StateDisabled));

    // The first drawing meets the failure and must already show the fallback. The second starts
    // with the picture dropped and must look the same.
    for (int drawing = 0; drawing < 2; ++drawing)
    {
        Canvas canvas;
        canvas.Draw (picture, SkinImage::StateDisabled, { 0, 0, 40, 40 });
        ExpectNear (canvas.At (20, 20), Dimmed (red));
    }
    EXPECT_FALSE (picture.HasPicture (SkinImage::StateDisabled));
    // The broken picture is the second one LoadSkin registered, hence number 2. IndexOf gives a
    // negative number when no line matches.
    EXPECT_GE (log.IndexOf ("Picture resource " + IdText (2)), 0) << log.Lines().joinIntoString ("\n");
}

TEST_F (SkinImageTest, PresentDisabledPictureIsNotDimmed)
{
    SkinImage picture;
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 20, 20) }, { "disabled", PngBytes (yellow, 20, 20) } } } }));
    Canvas canvas;
    canvas.Draw (picture, SkinImage::StateDisabled, { 0, 0, 20, 20 });
    ExpectNear (canvas.At (10, 10), yellow);
}

// Hover comes after normal, so its 80 by 70 counts. The hit area and the mask come later still but
// are not drawn, so their 30 and 33 must not become the set's size.
TEST_F (SkinImageTest, SetSizeComesFromTheLastDrawnStateLoaded)
{
    SkinImage picture;
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 64, 64) }, { "hover", PngBytes (blue, 80, 70) },
                                                  { "hitTest", PngBytes (red, 30, 30) }, { "mask", PngBytes (red, 33, 33) } } } }));
    EXPECT_EQ (picture.GetWidth (true), 80);
    EXPECT_EQ (picture.GetHeight (true), 70);
    EXPECT_FALSE (picture.IsLoaded (false));
}

// Loading succeeds with only a hit area and a mask, but such a set has no size and nothing to
// draw, even when one of those two states is asked for by number.
TEST_F (SkinImageTest, SetWithOnlyHitTestAndMaskDrawsNothing)
{
    SkinImage onlyHit;
    ASSERT_TRUE (LoadSkin (onlyHit, { { "knob", { { "hitTest", PngBytes (red, 30, 30) }, { "mask", PngBytes (red, 30, 30) } } } }));
    EXPECT_EQ (onlyHit.GetWidth (true), 0);
    for (int state : { SkinImage::StateNormal, SkinImage::StateHover, SkinImage::StateHitTest, SkinImage::StateMask })
    {
        Canvas canvas;
        canvas.Draw (onlyHit, state, { 0, 0, 50, 50 });
        EXPECT_EQ (canvas.CountNot (white), 0) << "state " << state;
    }
    // Without any picture to dim, the disabled state still dims the area.
    Canvas dimmed;
    dimmed.Draw (onlyHit, SkinImage::StateDisabled, { 0, 0, 50, 50 });
    ExpectNear (dimmed.At (25, 25), Dimmed (white));

    // A full set holding only a hit area beside a drawable low set: large areas choose the full set.
    SkinImage mixed;
    ASSERT_TRUE (LoadSkin (mixed, { { "knob", { { "hitTest", PngBytes (red, 30, 30) } } },
                                    { "knob-low-quality", { { "normal", PngBytes (green, 40, 40) } } } }));
    // At 100 the area is larger than the low set's 40, so the full set is chosen and stays empty;
    // the low set does not step in. At 30 the low set is chosen and drawn.
    Canvas large, small;
    large.Draw (mixed, SkinImage::StateNormal, { 0, 0, 100, 100 });
    small.Draw (mixed, SkinImage::StateNormal, { 0, 0, 30, 30 });
    EXPECT_EQ (large.CountNot (white), 0);
    ExpectNear (small.At (15, 15), green);
}

// The point is scaled from the owner's size to the picture's, and the pixel there must not be
// transparent. Points outside the owner miss, and so does any point when the owner has no size,
// where scaling would divide by zero.
TEST_F (SkinImageTest, HitTestReadsThePictureScaledToTheOwner)
{
    SkinImage picture;
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 100, 100) }, { "hitTest", HalfOpaquePng (100, 100) } } } }));

    // On a 50 by 50 owner the point (x, y) reads the pixel (2x, 2y).
    const struct { int x, y, width, height; bool hit; } cases[] = {
        { 20, 10, 50, 50, true }, { 24, 49, 50, 50, true }, { 26, 10, 50, 50, false }, { -1, 10, 50, 50, false },
        { 10, 50, 50, 50, false }, { 49, 10, 100, 100, true }, { 50, 10, 100, 100, false }, { 10, 10, 0, 0, false },
        { 196, 0, 400, 400, true }, { 204, 0, 400, 400, false },
    };
    // In a 50 pixel owner x = 24 reads column 48, which is opaque, and x = 26 reads 52, which is
    // not. In a 400 pixel owner 196 reads column 49 and 204 reads 51, so the edge holds when
    // scaling down as well as up.
    for (const auto& c : cases)
        EXPECT_EQ (picture.HitTest (c.x, c.y, c.width, c.height), c.hit) << c.x << "," << c.y << " in " << c.width;

    SkinImage noHitArea;
    ASSERT_TRUE (LoadSkin (noHitArea, { { "knob", { { "normal", PngBytes (red, 100, 100) } } } }));
    EXPECT_FALSE (noHitArea.HitTest (10, 10, 100, 100));

    // A hit area only in the low set is used too; an SVG one is not.
    SkinImage lowOnly;
    ASSERT_TRUE (LoadSkin (lowOnly, { { "knob", { { "normal", PngBytes (red, 100, 100) } } },
                                      { "knob-low-quality", { { "hitTest", HalfOpaquePng (10, 10) } } } }));
    // The hit area is 10 pixels wide: x = 10 of 100 reads column 1 in the opaque half, and x = 90
    // reads column 9 in the transparent one.
    EXPECT_TRUE (lowOnly.HitTest (10, 10, 100, 100));
    EXPECT_FALSE (lowOnly.HitTest (90, 10, 100, 100));

    SkinImage svgHitArea;
    ASSERT_TRUE (LoadSkin (svgHitArea, { { "knob", { { "hitTest", Svg (10, "#ff0000") } } } }));
    // The square is filled completely, so a hit would be expected if SVG pictures were read for
    // hit tests.
    EXPECT_FALSE (svgHitArea.HitTest (5, 5, 10, 10));
}

// The mask is scaled to the size asked for. When there is no mask, when it is an SVG or when the
// size has a zero side, the result is an invalid image, which a caller has to check for.
TEST_F (SkinImageTest, MaskIsHandedOutAtTheAskedSize)
{
    SkinImage picture;
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 100, 100) }, { "mask", HalfOpaquePng (100, 100) } } } }));

    // Comparing images with == asks whether they share the same pixel data, not whether they look
    // alike.
    const auto same = picture.GetMask (100, 100);
    EXPECT_TRUE (same == picture.GetMask (100, 100)) << "a mask at its own size is not copied";
    const auto half = picture.GetMask (50, 30);
    ASSERT_TRUE (half.isValid());
    EXPECT_EQ (half.getWidth(), 50);
    EXPECT_EQ (half.getHeight(), 30);
    // At half the width, x = 5 comes from about column 10 and x = 45 from about column 90, both
    // well away from the edge. The limit of 200 leaves room for resampling.
    EXPECT_GT (half.getPixelAt (5, 15).getAlpha(), 200);
    EXPECT_EQ (half.getPixelAt (45, 15).getAlpha(), 0);
    EXPECT_FALSE (picture.GetMask (0, 10).isValid());

    SkinImage noMask;
    ASSERT_TRUE (LoadSkin (noMask, { { "knob", { { "normal", PngBytes (red, 100, 100) } } } }));
    EXPECT_FALSE (noMask.GetMask (100, 100).isValid());

    SkinImage svgMask;
    ASSERT_TRUE (LoadSkin (svgMask, { { "knob", { { "mask", Svg (10, "#ff0000") } } } }));
    EXPECT_FALSE (svgMask.GetMask (10, 10).isValid());
}

// An SVG draws sharply at any size, so it needs no low quality version. The one in the low section
// goes into the full set too and, loaded second, replaces the first: the width is 20 and the
// colour blue.
TEST_F (SkinImageTest, SvgPicturesGoToTheFullSet)
{
    SkinImage picture;
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", Svg (40, "#ff0000") } } },
                                      { "knob-low-quality", { { "normal", Svg (20, "#0000ff") } } } }));
    EXPECT_FALSE (picture.IsLoaded (false));
    EXPECT_EQ (picture.GetWidth (true), 20);

    Canvas canvas;
    canvas.Draw (picture, SkinImage::StateNormal, { 0, 0, 60, 60 });
    ExpectNear (canvas.At (30, 30), blue);
    ExpectNear (canvas.At (59, 59), blue);
    EXPECT_EQ (canvas.At (61, 61), white);
    // The replaced picture gave its reference back; the remaining one holds its own.
    EXPECT_EQ (ReferenceCount (manager, ids[0]), HeldBySkin);
    EXPECT_EQ (ReferenceCount (manager, ids[1]), HeldBySkin + 1);
}

// One reference is taken for each picture that loads and is given back by Clear. One good picture
// is enough for the load to succeed, though the hover bytes are refused.
TEST_F (SkinImageTest, PicturesHoldTheirResourcesUntilDropped)
{
    SkinImage picture;
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 10, 10) }, { "hover", TextBytes ("not a picture") } } } }));
    // Bytes that load nothing hold nothing.
    EXPECT_EQ (ReferenceCount (manager, ids[0]), HeldBySkin + 1);
    EXPECT_EQ (ReferenceCount (manager, ids[1]), HeldBySkin);

    picture.Clear();
    EXPECT_FALSE (picture.IsLoaded (true));
    EXPECT_EQ (ReferenceCount (manager, ids[0]), HeldBySkin);

    EXPECT_FALSE (picture.LoadFromSkin (skin, "no such section"));
}

// The block is overwritten in place, so the second picture gets the same address and size as the
// first but other content. A cache keyed by address would show red twice.
TEST_F (SkinImageTest, RawBytesAtAReusedAddressShowTheNewPicture)
{
    auto bytes = PngBytes (red, 8, 8);
    const auto greenBytes = PngBytes (green, 8, 8);
    // With equal sizes copyFrom replaces the whole block, and nothing of the red file remains
    // behind the green one.
    ASSERT_EQ (bytes.getSize(), greenBytes.getSize());

    SkinImage first, second;
    ASSERT_TRUE (first.SetStateData (bytes.getData(), (int) bytes.getSize(), SkinImage::StateNormal));
    bytes.copyFrom (greenBytes.getData(), 0, greenBytes.getSize());
    ASSERT_TRUE (second.SetStateData (bytes.getData(), (int) bytes.getSize(), SkinImage::StateNormal));

    Canvas a, b;
    a.Draw (first, SkinImage::StateNormal, { 0, 0, 8, 8 });
    b.Draw (second, SkinImage::StateNormal, { 0, 0, 8, 8 });
    ExpectNear (a.At (4, 4), red);
    ExpectNear (b.At (4, 4), green);
}

// The clip cuts the picture and does not squeeze it: the area stays 100 wide, its left half is
// drawn and its right half is left white.
TEST_F (SkinImageTest, DrawClippedDrawsOnlyInsideTheClip)
{
    SkinImage picture;
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 10, 10) } } } }));
    Canvas canvas;
    const juce::Rectangle<int> area (0, 0, 100, 100);
    {
        juce::Graphics g (canvas.image);
        picture.DrawClipped ({ 0, 0, 50, 100 }, g, SkinImage::StateNormal, &area);
        // The clip is given back: a fill afterwards reaches the whole canvas.
        g.setColour (blue);
        g.fillRect (150, 150, 10, 10);
    }
    ExpectNear (canvas.At (25, 50), red);
    EXPECT_EQ (canvas.At (75, 50), white);
    ExpectNear (canvas.At (155, 155), blue);
}

// A copy takes its own reference for each picture, SVG ones included, so it goes on drawing after
// the original has been destroyed. The original is on the heap so that it can be ended in the
// middle of the test.
TEST_F (SkinImageTest, CopyHoldsItsOwnReferencesAndDraws)
{
    auto original = std::make_unique<SkinImage>();
    ASSERT_TRUE (LoadSkin (*original, { { "knob", { { "normal", PngBytes (red, 20, 20) }, { "hover", Svg (20, "#0000ff") } } },
                                        { "knob-low-quality", { { "normal", PngBytes (green, 10, 10) } } } }));
    SkinImage copy;
    copy.CopyFrom (*original);
    for (const auto& id : ids)
        EXPECT_EQ (ReferenceCount (manager, id), HeldBySkin + 2);
    EXPECT_EQ (copy.GetWidth (false), 10);
    EXPECT_TRUE (copy.IsLoaded (false));

    // The second copy brings each count to three above the skin's, and the end of the original
    // takes it back to two.
    SkinImage copyOfCopy (copy);
    original.reset();
    for (const auto& id : ids)
        EXPECT_EQ (ReferenceCount (manager, id), HeldBySkin + 2);

    const struct { int state; int size; juce::Colour expected; } cases[] = {
        { SkinImage::StateNormal, 40, red }, { SkinImage::StateHover, 40, blue }, { SkinImage::StateNormal, 8, green },
    };
    for (auto* picture : { &copy, &copyOfCopy })
        for (const auto& c : cases)
        {
            Canvas canvas;
            canvas.Draw (*picture, c.state, { 0, 0, c.size, c.size });
            ExpectNear (canvas.At (c.size / 2, c.size / 2), c.expected);
        }

    // Copying onto itself must not clear the pictures before reading them from the same object.
    copy.CopyFrom (copy);
    EXPECT_TRUE (copy.IsLoaded (true));
}

// The name given to the constructor loads a picture built into the program, with no skin or
// resource involved.
TEST_F (SkinImageTest, BuiltInJackPlatterDraws)
{
    SkinImage picture (nullptr, "jackplatter");
    ASSERT_TRUE (picture.IsLoaded (true));
    EXPECT_EQ (picture.GetWidth (true), 301);
    EXPECT_EQ (picture.GetHeight (true), 301);

    Canvas canvas (200, juce::Colours::transparentBlack);
    canvas.Draw (picture, SkinImage::StateNormal, { 0, 0, 200, 200 });
    // A round platter: the middle is covered, the corners are not.
    EXPECT_GT (canvas.CountNot (juce::Colours::transparentBlack), 200 * 200 / 2);
    EXPECT_EQ (canvas.At (100, 100).getAlpha(), 255);
    EXPECT_EQ (canvas.At (1, 1).getAlpha(), 0);

    // A failed load does not keep the earlier picture: the name is unknown, and the platter is
    // gone afterwards.
    EXPECT_FALSE (picture.LoadBuiltIn ("no such picture"));
    EXPECT_FALSE (picture.IsLoaded (true));
}

// Runs the demo module's real skins through the same path as the small ones above. It checks that
// both sets load and that something is drawn at either size, not what the pictures look like.
TEST_F (SkinImageTest, DemoSkinsDrawAtBothQualities)
{
    const juce::File file (juce::File (ZENTHA_DEMO_MODULE_PATH).getSiblingFile ("ZenthaDemoModule.resource"));
    const auto read = ValueTreeStreamReader::ReadFile (file, ResourceManager::ResourceFileLimits);
    ASSERT_TRUE (read.tree.isValid()) << read.problem;
    const auto resources = read.tree.getChildWithName ("resources");
    // The file's own folder goes along so that relative file names in the entries can be resolved.
    manager.AddResources (resources, file.getParentDirectory());

    int checked = 0;
    for (const auto& entry : resources)
    {
        auto* resource = manager.FindResource (ResourceId::FromText (entry.getProperty (TezzResource::IdKey).toString()), false);
        // Not every entry has a resource afterwards, since fonts, for instance, are not kept. The
        // null check therefore comes before the type is read.
        if (resource == nullptr || resource->GetType() != ResourceType::Skin)
            continue;
        PSSkin demoSkin;
        ASSERT_TRUE (resource->LoadSkin (demoSkin));
        // GetSectionName gives an empty name past the last section, which ends the loop.
        for (int i = 0; demoSkin.GetSectionName (i).isNotEmpty(); ++i)
        {
            const auto name = demoSkin.GetSectionName (i);
            // Low quality sections are reached through their full counterpart, and a section
            // without one has no second set to check.
            if (name.endsWith (SkinImage::LowQualitySuffix) || demoSkin.FindSection (name + SkinImage::LowQualitySuffix) < 0)
                continue;
            SkinImage picture;
            ASSERT_TRUE (picture.LoadFromSkin (demoSkin, name)) << name;
            EXPECT_TRUE (picture.IsLoaded (true) && picture.IsLoaded (false)) << name;
            // At the low set's own size the low set is drawn, one pixel larger the full set.
            const int lowWidth = picture.GetWidth (false), lowHeight = picture.GetHeight (false);
            // Taking at least one pixel more than the low set in both directions selects the full
            // set even if its own size is no larger.
            for (const auto& area : { juce::Rectangle<int> (lowWidth, lowHeight),
                                      juce::Rectangle<int> (juce::jmax (lowWidth + 1, picture.GetWidth (true)),
                                                            juce::jmax (lowHeight + 1, picture.GetHeight (true))) })
            {
                Canvas canvas (juce::jmax (area.getWidth(), area.getHeight()), juce::Colours::transparentBlack);
                canvas.Draw (picture, SkinImage::StateNormal, area);
                EXPECT_GT (canvas.CountNot (juce::Colours::transparentBlack), 0) << name << " at " << area.toString();
            }
            ++checked;
        }
    }
    // Without this the test would pass when the file held no skin with two sets and the loops
    // checked nothing.
    EXPECT_GT (checked, 0);
}

namespace
{
    // The images of the textures waiting for their first frame.
    juce::Array<const juce::Image*> PendingImages (const TessaryGLManager& textures)
    {
        // Counts different images, not textures. The tests compare it with the length of the
        // texture list, where an image registered twice would show as an extra entry.
        juce::Array<const juce::Image*> images;
        for (const auto& texture : textures.GetTextures (TessaryGLManager::TextureList::Pending))
            images.addIfNotAlreadyThere (texture->GetImage());
        return images;
    }
}

// Each bitmap registers a texture when it arrives and withdraws it when it leaves. No frame is
// drawn here, so the textures stay in the pending list, where they can be counted.
TEST_F (SkinImageTest, BitmapsAreTexturesOfTheOwnersInstanceWhileTheyExist)
{
    PSCore core (nullptr);
    core.GLManager = std::make_unique<TessaryGLManager>();
    auto& textures = *core.GLManager;
    TestControl control (&core);
    SkinImage picture (&control);
    ASSERT_TRUE (LoadSkin (picture, { { "knob", { { "normal", PngBytes (red, 20, 20) }, { "hover", Svg (20, "#0000ff") },
                                                  { "hitTest", PngBytes (red, 20, 20) } } },
                                      { "knob-low-quality", { { "normal", PngBytes (green, 10, 10) } } } }));
    // Three bitmaps, each its own image; the SVG picture is none.
    EXPECT_EQ (PendingImages (textures).size(), 3);

    // A copy shares the pixels but registers images of its own.
    auto copy = std::make_unique<SkinImage> (picture);
    EXPECT_EQ (PendingImages (textures).size(), 6);
    EXPECT_EQ (textures.GetTextures (TessaryGLManager::TextureList::Pending).size(), 6);

    // A replaced picture leaves before its successor comes.
    ASSERT_TRUE (picture.SetImage (juce::Image (juce::Image::ARGB, 5, 5, true), {}));
    EXPECT_EQ (PendingImages (textures).size(), 6);
    EXPECT_EQ (textures.GetTextures (TessaryGLManager::TextureList::Pending).size(), 6);

    // Only the copy's three images remain, which shows that its textures don't depend on the
    // picture it was copied from.
    picture.Clear();
    EXPECT_EQ (PendingImages (textures).size(), 3);

    // Only a control's pictures reach its instance's manager.
    juce::Component plain;
    // Without an owner, or with a component that is no control, there is no instance to register
    // with. The picture still loads and the count stays at three.
    for (auto* owner : { static_cast<juce::Component*> (nullptr), &plain })
    {
        SkinImage other (owner);
        ASSERT_TRUE (other.SetImage (juce::Image (juce::Image::ARGB, 5, 5, true), {}));
        EXPECT_EQ (PendingImages (textures).size(), 3);
    }

    // The manager may go first: the editor deletes it when the driver falls short. The
    // pictures then draw without textures.
    core.GLManager.reset();
    // The manager has been deleted, so the textures reference must not be used from here on.
    // Clearing a picture that had registered with it, and setting a new one, must work without
    // reaching into it.
    copy->Clear();
    EXPECT_FALSE (copy->IsLoaded (true));
    EXPECT_TRUE (picture.SetImage (juce::Image (juce::Image::ARGB, 5, 5, true), {}));
}

// With cached rendering on, the scaled result is kept as a second image beside the source and gets
// its own texture. The count goes from one to two at the first drawing and must not grow with
// further ones.
TEST_F (SkinImageTest, ReadyRenderingsAreTexturesWhileTheyExist)
{
    PSCore core (nullptr);
    core.GLManager = std::make_unique<TessaryGLManager>();
    auto& textures = *core.GLManager;
    TestControl owner (&core);
    owner.setBounds (0, 0, 50, 50);
    // The owner sits in the instance's interface, as a control on a panel does, and its bounds
    // decide the size of the ready rendering.
    core.Gui->addAndMakeVisible (owner);
    SkinImage picture (&owner);
    picture.SetCacheRendering (true);

    const auto png = PngBytes (red, 100, 100);
    ASSERT_TRUE (picture.SetStateData (png.getData(), (int) png.getSize(), SkinImage::StateNormal));
    EXPECT_EQ (PendingImages (textures).size(), 1);

    Canvas canvas;
    const auto draw = [&]
    {
        juce::Graphics g (canvas.image);
        picture.Draw (g, SkinImage::StateNormal);
    };
    draw();
    EXPECT_EQ (PendingImages (textures).size(), 2);
    // At an unchanged size the ready rendering is used again, so no new image is registered.
    draw();
    EXPECT_EQ (PendingImages (textures).size(), 2);

    // A new size replaces the ready rendering and its texture.
    owner.setSize (80, 80);
    draw();
    EXPECT_EQ (PendingImages (textures).size(), 2);
    EXPECT_EQ (textures.GetTextures (TessaryGLManager::TextureList::Pending).size(), 2);

    // Drops the rendering but not the source bitmap, so the picture can still be drawn and one
    // texture remains.
    picture.DropCaches();
    EXPECT_EQ (PendingImages (textures).size(), 1);
    picture.Clear();
    EXPECT_TRUE (PendingImages (textures).isEmpty());
}

// JUCE draws images with the opacity of the current colour. A fully transparent colour left by the
// caller would make the picture vanish, so drawing has to set its own opacity and then restore the
// caller's colour.
TEST_F (SkinImageTest, ABitmapDrawsOpaqueAfterATransparentColourAndLeavesThatColour)
{
    PSCore core (nullptr);
    juce::Component owner;
    owner.setBounds (0, 0, 50, 50);
    core.Gui->addAndMakeVisible (owner);
    const auto png = PngBytes (red, 100, 100);

    // Drawn directly, then (with ready renderings) once more from the rendering.
    for (const bool ready : { false, true })
    {
        SkinImage picture (&owner);
        picture.SetCacheRendering (ready);
        ASSERT_TRUE (picture.SetStateData (png.getData(), (int) png.getSize(), SkinImage::StateNormal));
        // With cached rendering the first round creates the rendering and the second can draw from
        // it, so both ways are checked against the same colour.
        for (int round = 0; round < 2; ++round)
        {
            Canvas canvas;
            {
                juce::Graphics g (canvas.image);
                g.setColour (juce::Colours::transparentWhite);
                picture.Draw (g, SkinImage::StateNormal);
                // The caller's colour is as it left it.
                g.fillRect (0, 0, 10, 10);
            }
            ExpectNear (canvas.At (25, 25), red);
            // The caller's fill covers this point after the picture is drawn. It leaves the red
            // alone only if the colour is transparent again by then.
            ExpectNear (canvas.At (5, 5), red);
        }
    }
}
