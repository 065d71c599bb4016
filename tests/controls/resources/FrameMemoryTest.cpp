// The shared block an animation's frames live in: its images behave as ordinary software
// images (cleared, drawable, copyable, each its own pixels), they outlive the block's other
// holders, and the block refuses what does not fit rather than writing past its end.
#include "controls/resources/FrameMemory.h"
#include <gtest/gtest.h>

TEST (FrameMemory, ImagesAreClearedSeparateAndLaidOutAsSoftwareImages)
{
    // Room for several large images, so that the later ones lie past the first 2 MB.
    auto memory = FrameMemory::Reserve (6 * 1000 * 700, 6);
    ASSERT_NE (memory, nullptr);
    juce::Array<juce::Image> images;
    const juce::Image::PixelFormat formats[] { juce::Image::RGB, juce::Image::ARGB, juce::Image::SingleChannel };
    for (int i = 0; i < 6; ++i)
    {
        auto image = memory->AddImage (formats[i % 3], 1000 - i, 700);
        ASSERT_TRUE (image.isValid()) << i;
        const juce::Image reference (formats[i % 3], image.getWidth(), image.getHeight(), false, juce::SoftwareImageType());
        const juce::Image::BitmapData bits (image, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData referenceBits (reference, juce::Image::BitmapData::readOnly);
        EXPECT_EQ (bits.lineStride, referenceBits.lineStride) << i;
        EXPECT_EQ (bits.pixelStride, referenceBits.pixelStride) << i;
        EXPECT_EQ (image.getPixelData()->createType()->getTypeID(), juce::SoftwareImageType().getTypeID());
        images.add (image);
    }

    // Each image fills its own pixels only, its last row included.
    const auto colourOf = [] (int i) { return juce::Colour ((juce::uint8) (40 * i), 0x20, 0x30, (juce::uint8) 0xff); };
    for (int i = 0; i < images.size(); ++i)
        images.getReference (i).clear (images[i].getBounds(), colourOf (i));
    for (int i = 0; i < images.size(); ++i)
        for (auto point : { juce::Point<int> (0, 0), juce::Point<int> (images[i].getWidth() - 1, 699), juce::Point<int> (17, 350) })
        {
            const auto expected = colourOf (i);
            const auto pixel = images[i].getPixelAt (point.x, point.y);
            if (images[i].getFormat() == juce::Image::SingleChannel)
                EXPECT_EQ (pixel.getAlpha(), 0xff) << i;
            else
                EXPECT_EQ (pixel.getARGB(), expected.getARGB()) << i << " at " << point.toString();
        }

    // A new image starts cleared; one that does not fit in the room left is refused.
    auto fresh = memory->AddImage (juce::Image::ARGB, 10, 10);
    ASSERT_TRUE (fresh.isValid());
    EXPECT_EQ (fresh.getPixelAt (9, 9).getARGB(), 0u);
    EXPECT_FALSE (memory->AddImage (juce::Image::ARGB, 2000, 1000).isValid());
}

TEST (FrameMemory, AnImageOutlivesTheBlocksOtherHoldersAndCopiesOwnTheirPixels)
{
    juce::Image kept;
    {
        auto memory = FrameMemory::Reserve (64 * 64 * 3, 3);
        ASSERT_NE (memory, nullptr);
        auto first = memory->AddImage (juce::Image::ARGB, 64, 64);
        kept = memory->AddImage (juce::Image::RGB, 64, 64);
        memory->Trim();
        first.clear (first.getBounds(), juce::Colours::red);
    }

    // Drawn into after the block's other holders are gone.
    {
        juce::Graphics g (kept);
        g.setColour (juce::Colours::blue);
        g.fillRect (0, 0, 32, 64);
    }
    EXPECT_EQ (kept.getPixelAt (31, 63).getARGB(), 0xff0000ffu);
    EXPECT_EQ (kept.getPixelAt (32, 0).getARGB(), 0xff000000u);

    auto copy = kept.createCopy();
    EXPECT_NE (copy.getPixelData(), kept.getPixelData());
    EXPECT_EQ (copy.getPixelAt (31, 63).getARGB(), 0xff0000ffu);
    copy.clear (copy.getBounds(), juce::Colours::white);
    EXPECT_EQ (kept.getPixelAt (31, 63).getARGB(), 0xff0000ffu);

    const auto scaled = kept.rescaled (32, 32);
    EXPECT_EQ (scaled.getPixelAt (2, 2).getARGB(), 0xff0000ffu);
}
