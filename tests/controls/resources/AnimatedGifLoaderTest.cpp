// GIF files built image by image, decoded to the frames the image control animates: which
// frames come out, their sizes, and every pixel, for whole, partial, damaged and outsize files.
#include "controls/resources/AnimatedGifLoader.h"
#include "GifWriter.h"
#include <gtest/gtest.h>

namespace
{
    // Plain RGB without alpha, as a GIF colour table holds it; GifOpaque adds the alpha for
    // comparison with decoded pixels. The table's order gives the indexes used throughout: 0 red,
    // 1 green, 2 blue, 3 white.
    constexpr juce::uint32 gifRed = 0xff0000, gifGreen = 0x00ff00, gifBlue = 0x0000ff, gifWhite = 0xffffff;
    const GifWriter::Colours gifGlobalColours { gifRed, gifGreen, gifBlue, gifWhite };

    // An image of one colour index, with the given index at each listed point.
    GifWriter::Image GifPlainImage (juce::Rectangle<int> area, int index)
    {
        // One byte per pixel, row after row. An area without width or height gives no indexes at
        // all, which the test of damaged files uses for its empty image.
        GifWriter::Image image;
        image.area = area;
        image.indexes.assign ((size_t) area.getWidth() * (size_t) area.getHeight(), (juce::uint8) index);
        return image;
    }

    // The list repeats down the image: { 0, 1 } over four rows gives 0, 1, 0, 1. It must hold at
    // least one index, because the row number is taken modulo its length.
    GifWriter::Image GifStripedImage (juce::Rectangle<int> area, std::initializer_list<int> indexesByRow)
    {
        auto image = GifPlainImage (area, 0);
        const std::vector<int> rows (indexesByRow);
        for (int y = 0; y < area.getHeight(); ++y)
            std::fill_n (image.indexes.begin() + (ptrdiff_t) y * area.getWidth(), area.getWidth(),
                         (juce::uint8) rows[(size_t) y % rows.size()]);
        return image;
    }

    // The three results are separate: a damaged file can be ok, with the frames before the damage,
    // and still name a problem. Not ok goes with no frames in these tests.
    struct GifDecoded
    {
        bool ok = false;
        juce::Array<juce::Image> frames;
        juce::String problem;
    };

    GifDecoded GifDecode (const juce::MemoryBlock& bytes)
    {
        GifDecoded result;
        // Reads the block in place without copying it, so the bytes must outlive the stream. A
        // temporary passed by the caller lives until the whole call has returned.
        juce::MemoryInputStream in (bytes, false);
        result.ok = AnimatedGifLoader::LoadFrames (in, result.frames, result.problem);
        return result;
    }

    juce::uint32 GifArgbAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }
    juce::uint32 GifOpaque (juce::uint32 rgb) { return 0xff000000 | rgb; }
}

TEST (AnimatedGifLoader, APartialImageIsDrawnOverTheFrameBeforeWhereItIsNotTransparent)
{
    GifWriter gif (40, 30, gifGlobalColours);
    gif.AddImage (GifPlainImage ({ 0, 0, 40, 30 }, 0));
    // A 10 × 10 corner at (30, 20): its top row is transparent (index 3), the rest blue.
    auto corner = GifStripedImage ({ 30, 20, 10, 10 }, { 3, 2, 2, 2, 2, 2, 2, 2, 2, 2 });
    // The patch's top row, y 20, thus lets the red below show through, and rows 21 to 29 are blue.
    corner.transparentIndex = 3;
    gif.AddImage (corner);
    const auto decoded = GifDecode (gif.Finish());

    ASSERT_TRUE (decoded.ok);
    EXPECT_EQ (decoded.problem, juce::String());
    ASSERT_EQ (decoded.frames.size(), 2);
    const auto& second = decoded.frames[1];
    EXPECT_EQ (second.getBounds(), juce::Rectangle<int> (40, 30));
    // The points sit on the patch's edges: (29, 29) just left of it, the two ends of its
    // transparent row, its first blue pixel and its last. An offset wrong by one would change at
    // least one of them.
    struct Point { int x, y; juce::uint32 argb; };
    for (const auto& p : { Point { 0, 0, GifOpaque (gifRed) }, Point { 29, 29, GifOpaque (gifRed) }, Point { 30, 20, GifOpaque (gifRed) },
                           Point { 39, 20, GifOpaque (gifRed) }, Point { 30, 21, GifOpaque (gifBlue) }, Point { 39, 29, GifOpaque (gifBlue) } })
        EXPECT_EQ (GifArgbAt (second, p.x, p.y), p.argb) << p.x << ", " << p.y;
    // The first frame is left as it was.
    EXPECT_EQ (GifArgbAt (decoded.frames[0], 39, 29), GifOpaque (gifRed));
}

TEST (AnimatedGifLoader, AFirstImageSmallerThanTheScreenIsAFrameOfItsOwnSize)
{
    GifWriter gif (64, 64, gifGlobalColours);
    // The frame takes the image's size, 12 x 9, and the position (5, 7) is dropped, so the last
    // pixel is at (11, 8).
    gif.AddImage (GifPlainImage ({ 5, 7, 12, 9 }, 1));
    gif.AddImage (GifPlainImage ({ 0, 0, 4, 4 }, 2));
    const auto decoded = GifDecode (gif.Finish());

    ASSERT_EQ (decoded.frames.size(), 2);
    EXPECT_EQ (decoded.frames[0].getBounds(), juce::Rectangle<int> (12, 9));
    EXPECT_EQ (GifArgbAt (decoded.frames[0], 11, 8), GifOpaque (gifGreen));
    // The next partial image lands on a copy of that frame, which keeps its size.
    EXPECT_EQ (decoded.frames[1].getBounds(), juce::Rectangle<int> (12, 9));
    // The second image lands at its own position, not moved by the first one's (5, 7); otherwise
    // its 4 x 4 pixels would fall outside the frame.
    EXPECT_EQ (GifArgbAt (decoded.frames[1], 3, 3), GifOpaque (gifBlue));
    EXPECT_EQ (GifArgbAt (decoded.frames[1], 4, 4), GifOpaque (gifGreen));
}

TEST (AnimatedGifLoader, FullSizeImagesAreEachTheirOwnFrameWhateverTheirDisposal)
{
    GifWriter gif (8, 6, gifGlobalColours);
    // In the GIF format 2 asks for the background to be restored, 3 for the previous picture, and
    // 1 leaves the image in place. None of them may change frames that cover the whole screen.
    const int disposals[] { 2, 3, 1 };
    for (int i = 0; i < 3; ++i)
    {
        // Even rows take colour i and odd rows are white, so a row left over from another frame
        // would show.
        auto image = GifStripedImage ({ 0, 0, 8, 6 }, { i, 3 });
        image.disposal = disposals[i];
        image.delayHundredths = 10 * (i + 1);
        // The third marks white transparent: it shows as transparent, not as the frame before.
        image.transparentIndex = i == 2 ? 3 : -1;
        gif.AddImage (image);
    }
    const auto decoded = GifDecode (gif.Finish());

    ASSERT_EQ (decoded.frames.size(), 3);
    const juce::uint32 colours[] { gifRed, gifGreen, gifBlue };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (decoded.frames[i].getBounds(), juce::Rectangle<int> (8, 6));
        // An alpha channel appears just where an image declares a transparent index, here in the
        // third.
        EXPECT_EQ (decoded.frames[i].hasAlphaChannel(), i == 2);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ (GifArgbAt (decoded.frames[i], x, y), y % 2 == 0 ? GifOpaque (colours[i]) : (i == 2 ? 0u : GifOpaque (gifWhite)))
                    << x << ", " << y;
    }
}

TEST (AnimatedGifLoader, LocalTablesAndTransparencyHoldForTheirOwnImageOnly)
{
    GifWriter gif (4, 4, gifGlobalColours);
    // Image 1: index 0 transparent.
    auto first = GifStripedImage ({ 0, 0, 4, 4 }, { 0, 1 });
    // Red rows become transparent, and as nothing came before this image they stay so: row 0 reads
    // 0 and row 1 green.
    first.transparentIndex = 0;
    gif.AddImage (first);
    // Image 2: a local table of its own.
    auto second = GifStripedImage ({ 0, 0, 4, 4 }, { 0, 1 });
    second.localColours = { 0x123456, 0x654321 };
    gif.AddImage (second);
    // Image 3: the global table again, and index 0 opaque red again.
    gif.AddImage (GifStripedImage ({ 0, 0, 4, 4 }, { 0, 1 }));
    const auto decoded = GifDecode (gif.Finish());

    ASSERT_EQ (decoded.frames.size(), 3);
    EXPECT_TRUE (decoded.frames[0].hasAlphaChannel());
    // The defaults here and for the second frame are the opposite of what is expected, so a
    // property that was never set fails the test.
    EXPECT_TRUE ((bool) decoded.frames[0].getProperties()->getWithDefault ("originalImageHadAlpha", false));
    EXPECT_EQ (GifArgbAt (decoded.frames[0], 0, 0), 0u);
    EXPECT_EQ (GifArgbAt (decoded.frames[0], 0, 1), GifOpaque (gifGreen));
    EXPECT_FALSE (decoded.frames[1].hasAlphaChannel());
    EXPECT_FALSE ((bool) decoded.frames[1].getProperties()->getWithDefault ("originalImageHadAlpha", true));
    EXPECT_EQ (GifArgbAt (decoded.frames[1], 0, 0), GifOpaque (0x123456));
    EXPECT_EQ (GifArgbAt (decoded.frames[1], 0, 1), GifOpaque (0x654321));
    EXPECT_EQ (GifArgbAt (decoded.frames[2], 0, 0), GifOpaque (gifRed));
    EXPECT_EQ (GifArgbAt (decoded.frames[2], 3, 3), GifOpaque (gifGreen));
}

TEST (AnimatedGifLoader, ALargeManyColouredImageSurvivesTheCodeTableFillingUp)
{
    // Noise of 256 colours fills the 4096-entry table many times over.
    GifWriter::Colours colours;
    // The mask matters for 255 alone, whose product 0x10100fd wraps to 0x0100fd. All 256 colours
    // differ, so a wrongly decoded index always shows as a wrong colour.
    for (juce::uint32 i = 0; i < 256; ++i)
        colours.push_back (i * 0x010203u & 0xffffff);
    GifWriter gif (400, 300, colours);
    auto image = GifPlainImage ({ 0, 0, 400, 300 }, 0);
    // A fixed seed gives the same picture on every run.
    juce::Random random (42);
    // About half the pixels range over 0 to 255 and the others, divided by 64, over 0 to 3. This
    // mixes runs that repeat often with ones that hardly do, so codes of many lengths occur.
    for (auto& index : image.indexes)
        index = (juce::uint8) (random.nextInt (256) / (random.nextBool() ? 1 : 64));
    // The rows are stored in the four interlaced passes, while the indexes here stay in
    // top-to-bottom order. The comparison below therefore also checks that the decoder puts each
    // row back in its place.
    image.interlaced = true;
    gif.AddImage (image);
    const auto decoded = GifDecode (gif.Finish());

    ASSERT_EQ (decoded.frames.size(), 1);
    // Counting gives one failure with a total instead of up to 120000 separate ones.
    int wrong = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            wrong += GifArgbAt (decoded.frames[0], x, y) != GifOpaque (colours[image.indexes[(size_t) (y * 400 + x)]]);
    EXPECT_EQ (wrong, 0);
}

TEST (AnimatedGifLoader, DataCutShortKeepsTheFramesBeforeAndTheDecodedPartOfTheLast)
{
    GifWriter gif (16, 16, gifGlobalColours);
    gif.AddImage (GifPlainImage ({ 0, 0, 16, 16 }, 1));
    const auto oneImage = gif.Finish();
    GifWriter two (16, 16, gifGlobalColours);
    two.AddImage (GifPlainImage ({ 0, 0, 16, 16 }, 1));
    auto noise = GifPlainImage ({ 0, 0, 16, 16 }, 0);
    // A pattern with few long runs keeps the codes long enough to be cut in the middle. Pixel 37,
    // at x 5 of row 2, gets (259 + 7) % 4 = 2, blue.
    for (size_t i = 0; i < noise.indexes.size(); ++i)
        noise.indexes[i] = (juce::uint8) ((i * 7 + i / 5) % 4);
    two.AddImage (noise);
    const auto twoImages = two.Finish();

    // After the first image's data, before the trailer.
    auto decoded = GifDecode (juce::MemoryBlock (oneImage.getData(), oneImage.getSize() - 1));
    EXPECT_TRUE (decoded.ok);
    ASSERT_EQ (decoded.frames.size(), 1);
    EXPECT_EQ (GifArgbAt (decoded.frames[0], 15, 15), GifOpaque (gifGreen));
    // A lost trailer costs no frame: the file is still ok and the reason is reported beside it.
    EXPECT_EQ (decoded.problem, "is cut short after 1 frames");

    // Inside the second image's codes: its first rows decode, the rest stay black.
    decoded = GifDecode (juce::MemoryBlock (twoImages.getData(), twoImages.getSize() - 12));
    ASSERT_EQ (decoded.frames.size(), 2);
    EXPECT_EQ (GifArgbAt (decoded.frames[1], 0, 0), GifOpaque (gifGlobalColours[noise.indexes[0]]));
    EXPECT_EQ (GifArgbAt (decoded.frames[1], 5, 2), GifOpaque (gifGlobalColours[noise.indexes[37]]));
    // The table holds no black, and the frame before is green here, so black can come neither from
    // a decoded index nor from a copy of that frame.
    EXPECT_EQ (GifArgbAt (decoded.frames[1], 15, 15), 0xff000000u);
}

TEST (AnimatedGifLoader, BadFilesAreRefusedOrCutWithAReason)
{
    const auto file = [] (int width, int height, const std::vector<GifWriter::Image>& images, bool withGlobalTable = true)
    {
        GifWriter gif (width, height, withGlobalTable ? gifGlobalColours : GifWriter::Colours {});
        for (const auto& image : images)
            gif.AddImage (image);
        return gif.Finish();
    };
    const auto small = GifPlainImage ({ 0, 0, 4, 4 }, 1);
    // The position still fits the format's 16-bit fields but lies far beyond a 4 x 4 screen.
    auto outside = GifPlainImage ({ 60000, 60000, 4, 4 }, 2);
    auto oversize = small;
    oversize.area = { 0, 0, 20000, 2 };   // declared only: the decoder must not believe it
    const auto small4 = file (4, 4, { small });
    auto notGif = small4;
    // The fourth byte is the first of the version, so the file still begins with GIF and must be
    // refused all the same.
    notGif[3] = 'X';

    struct Case { const char* label; juce::MemoryBlock bytes; bool ok; int numFrames; const char* problem; };
    // Damage in the header or screen block refuses the file, while a bad later image ends the list
    // and keeps the frames before it. The outsize image has just 40000 pixels, so it is refused
    // for its width. The short block keeps 9 bytes: the 6 of the signature and 3 of the screen's
    // 7. Checks after the loop pick rows 5 and 7 by position, so new rows belong at the end.
    const Case cases[] {
        { "a zero logical width", file (0, 4, { small }), false, 0, "is a damaged GIF (empty screen)" },
        { "another signature", notGif, false, 0, "is no GIF (no signature)" },
        { "a screen block cut short", juce::MemoryBlock (small4.getData(), 9), false, 0, "is a damaged GIF (no screen block)" },
        { "an outsize screen", file (16385, 2, { small }), false, 0, "declares 16385 x 2 pixels, more than a picture may have" },
        { "an outsize second image", file (4, 4, { small, oversize }), true, 1,
          "holds an image of 20000 x 2 pixels, more than a picture may have" },
        { "an image outside the screen", file (4, 4, { small, outside }), true, 2, "" },
        { "an empty image", file (4, 4, { small, GifPlainImage ({ 0, 0, 0, 4 }, 0) }), true, 1,
          "is a damaged GIF (an empty image after 1 frames)" },
        { "no colour table at all", file (4, 4, { small }, false), true, 1, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto decoded = GifDecode (c.bytes);
        EXPECT_EQ (decoded.ok, c.ok);
        EXPECT_EQ (decoded.frames.size(), c.numFrames);
        EXPECT_EQ (decoded.problem, c.problem);
    }

    // What lies outside the screen is dropped; with no colour table the pixels are black.
    EXPECT_EQ (GifArgbAt (GifDecode (cases[5].bytes).frames[1], 3, 3), GifOpaque (gifGreen));
    EXPECT_EQ (GifArgbAt (GifDecode (cases[7].bytes).frames[0], 3, 3), 0xff000000u);
}

TEST (AnimatedGifLoader, ThousandsOfImagesStopAtTheFrameLimit)
{
    GifWriter gif (2, 2, gifGlobalColours);
    // Fifty images beyond the limit, so the count must come from the limit and not from the end of
    // the file.
    for (int i = 0; i < AnimatedGifLoader::MaxFrames + 50; ++i)
        gif.AddImage (GifPlainImage ({ 0, 0, 2, 2 }, i % 4));
    const auto decoded = GifDecode (gif.Finish());
    // Reaching a limit isn't a failure: the frames up to it are delivered, together with the
    // reason for stopping.
    EXPECT_TRUE (decoded.ok);
    EXPECT_EQ (decoded.frames.size(), AnimatedGifLoader::MaxFrames);
    EXPECT_EQ (decoded.problem, "holds more than 4096 images; the rest are left out");

    // Frames of the screen's size count against the pixel limit of one picture.
    GifWriter large (5000, 5000, gifGlobalColours);
    // The images are 4 x 4, but each counts as 5000 x 5000 = 25 million pixels. The third would
    // make 75 million, so two remain.
    for (int i = 0; i < 3; ++i)
        large.AddImage (GifPlainImage ({ 0, 0, 4, 4 }, 1));
    const auto cut = GifDecode (large.Finish());
    EXPECT_EQ (cut.frames.size(), 2);
    EXPECT_EQ (cut.problem, "holds more pixels than a picture may have; frames after 2 are left out");

    // Copies of a first image larger than the screen count at their own size: each of them
    // takes that much memory, however small the screen.
    GifWriter tiny (2, 2, gifGlobalColours);
    tiny.AddImage (GifPlainImage ({ 0, 0, 4100, 4096 }, 1));
    for (int i = 0; i < 3; ++i)
        tiny.AddImage (GifPlainImage ({ 1, 1, 1, 1 }, 2));
    const auto copies = GifDecode (tiny.Finish());
    ASSERT_EQ (copies.frames.size(), 1);
    // A first image isn't cut to the 2 x 2 screen; it keeps its declared size.
    EXPECT_EQ (copies.frames[0].getBounds(), juce::Rectangle<int> (4100, 4096));
    EXPECT_EQ (copies.problem, "holds more pixels than a picture may have; frames after 1 are left out");
}
