// Decoding pictures from outside the program: every pixel where it belongs, alpha included.
#include "controls/resources/PictureDecoder.h"
#include "support/ResourceFixtures.h"
#include <gtest/gtest.h>

namespace
{
    juce::MemoryBlock FromHex (const char* hex)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (hex);
        return block;
    }

    // Any text in problem fails the test, even if an image comes back; a successful decode has to
    // leave it empty.
    juce::Image Decode (const juce::MemoryBlock& bytes)
    {
        juce::String problem;
        auto image = PictureDecoder::Decode (bytes.getData(), bytes.getSize(), problem);
        EXPECT_EQ (problem, juce::String());
        return image;
    }
}

TEST (PictureDecoder, InterlacedGifRowsLandInPlaceAndTransparencyIsKept)
{
    // 4 x 9 pixels, one colour a row, stored interlaced, green transparent.
    const auto gif = FromHex ("47494638396104000900f30700000000ff0000ffff000000ffff00ff00ffff808080ffffff0000000000000000000000"
                              "0000000000000000000000000021f90401000008002c000000000400090040041430c860aa29b88c3d8e3f488808a4409c04a00211003b");
    // Rows from top to bottom. An interlaced GIF of nine rows stores them in the order 0, 8, 4, 2,
    // 6, 1, 3, 5, 7, so a decoder that kept the stored order would show the grey of row 8 in row
    // 1. The transparent row has to read as zero in every channel, not as green with zero alpha.
    const juce::uint32 rows[] { 0xffff0000, 0x00000000, 0xff0000ff, 0xffffff00, 0xff00ffff, 0xffff00ff, 0xffffffff, 0xff000000, 0xff808080 };

    const auto image = Decode (gif);
    ASSERT_EQ (image.getWidth(), 4);
    ASSERT_EQ (image.getHeight(), 9);
    EXPECT_TRUE (image.hasAlphaChannel());
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (image.getPixelAt (x, y).getARGB(), rows[y]) << x << ", " << y;
}

TEST (PictureDecoder, IntactPngAndJpegDecodeAsJuceDecodesThem)
{
    // Colours and alpha levels across the picture.
    juce::Image source (juce::Image::ARGB, 16, 8, true);
    // No channel wraps: red reaches 240, green 224, blue falls from 255 to 135, and alpha climbs
    // from 3 to 7 * 36 + 3 = 255.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            source.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 16), (juce::uint8) (y * 32), (juce::uint8) (255 - x * 8),
                                                   (juce::uint8) (y * 36 + 3)));

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    // The casts give both pointers one type, which the braced list needs.
    for (juce::ImageFileFormat* format : { static_cast<juce::ImageFileFormat*> (&png), static_cast<juce::ImageFileFormat*> (&jpeg) })
    {
        SCOPED_TRACE (format->getFormatName());
        juce::MemoryOutputStream out;
        ASSERT_TRUE (format->writeImageToStream (source, out));
        const auto bytes = out.getMemoryBlock();

        const auto ours = Decode (bytes);
        // The reference is JUCE's own decoding, not source, because JPEG is lossy and drops alpha.
        const auto juces = juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
        ASSERT_EQ (ours.getBounds(), juces.getBounds());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ (ours.getPixelAt (x, y).getARGB(), juces.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }
}
