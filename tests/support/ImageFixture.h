// A panel whose manifest names pictures for the image control and its host slots: plain
// colours, a 12-frame GIF, a film strip of ten cells in two qualities and a grid strip.
#pragma once

#include "GifWriter.h"
#include "controls/PSImage.h"
#include "core/PSPrefs.h"
#include "support/ResourceFixtures.h"
#include "support/TestControls.h"

// The constructor registers the pictures and the names that lead to them; a test then makes an
// image with MakeImage and reads what it draws through PaintedAt or PaintedCentre. Comparing that
// colour with CellColour or GifFrameColour tells which cell or frame was drawn.
class ImageFixture : public ControlFixture
{
protected:
    // Hue tells the cell and saturation the quality: cell 3 has hue 0.3, at saturation 0.5 in full
    // quality and 1.0 otherwise. Hue wraps at 1.0, so cell 10 would look like cell 0.
    static juce::Colour CellColour (int cell, bool fullQuality)
    {
        return juce::Colour::fromHSV ((float) cell / 10.0f, fullQuality ? 0.5f : 1.0f, 1.0f, 1.0f);
    }

    // Frame 0 is (0, 255, 128) and frame 11 is (220, 35, 128). From frame 13 on, red would pass
    // 255 and wrap in the cast.
    static juce::Colour GifFrameColour (int frame)
    {
        return juce::Colour ((juce::uint8) (frame * 20), (juce::uint8) (255 - frame * 20), (juce::uint8) 128);
    }

    // Cells of cellSize pixels, numbered left to right and top to bottom.
    static juce::MemoryBlock StripBytes (int columns, int rows, int cellSize, bool fullQuality)
    {
        juce::Image strip (juce::Image::ARGB, columns * cellSize, rows * cellSize, true);
        // With 5 columns and 40-pixel cells, cell 7 falls in column 2 of row 1, so its corner is
        // at (80, 40).
        for (int cell = 0; cell < columns * rows; ++cell)
            strip.clear ({ (cell % columns) * cellSize, (cell / columns) * cellSize, cellSize, cellSize }, CellColour (cell, fullQuality));
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (strip, out);
        return out.getMemoryBlock();
    }

    static juce::MemoryBlock GifBytes (int numFrames)
    {
        GifWriter gif (4, 4, {});
        for (int i = 0; i < numFrames; ++i)
        {
            GifWriter::Image image;
            image.area = { 0, 0, 4, 4 };
            image.indexes.assign (16, 0);
            // The one palette entry is what all sixteen zero indexes point at; the mask drops the
            // alpha byte, leaving 0x14eb80 for frame 1.
            image.localColours = { GifFrameColour (i).getARGB() & 0xffffff };
            gif.AddImage (image);
        }
        return gif.Finish();
    }

    ImageFixture()
    {
        using namespace ResourceFixtures;
        // A skin whose picture set holds only a hit area: it has no size.
        const auto hitOnly = Skin (IdText (89), { Section ("image", { PictureEntry ("hitTest", IdText (80)) }),
                                                  Section ("frame0", { PictureEntry ("hitTest", IdText (80)) }) });
        ResourceManager::GetInstance()->AddResources (
            Resources ({ Entry (IdText (80), ResourceType::Image, PngBytes (juce::Colours::red, 8, 8)),
                         Entry (IdText (81), ResourceType::Image, PngBytes (juce::Colours::blue, 8, 8)),
                         Entry (IdText (82), ResourceType::Image, GifBytes (12)),
                         Entry (IdText (83), ResourceType::Image, StripBytes (10, 1, 40, false)),
                         Entry (IdText (84), ResourceType::Image, StripBytes (10, 1, 80, true)),
                         Entry (IdText (85), ResourceType::Image, StripBytes (5, 2, 40, false)),
                         Entry (IdText (89), ResourceType::Skin, TreeBytes (hitOnly)) }),
            {});
        // Id 88 gets a name here but no entry in the resources added above.
        for (const auto& [n, name] : { std::pair (80, "red"), std::pair (81, "blue"), std::pair (82, "gif12"),
                                       std::pair (83, "strip"), std::pair (84, "strip hi"), std::pair (85, "grid"),
                                       std::pair (88, "missing") })
            Panel().AddResourceLookup (IdText (n), name, "image");
        Panel().AddResourceLookup (IdText (89), "HitOnly", "image");
        Panel().AddResourceLookup (IdText (89), "HitOnly", "animation");
        // The preference belongs to the whole process, so the destructor puts this value back
        // after a test has changed it.
        unloadWhenHidden = PSPrefs::GetInstance()->bUnloadSkinsWhenControlsAreHidden;
    }

    ~ImageFixture() override { PSPrefs::GetInstance()->bUnloadSkinsWhenControlsAreHidden = unloadWhenHidden; }

    // The host call yields a handle, which the panel resolves to the component. The default bounds
    // equal one 40-pixel cell.
    PSImage& MakeImage (bool multiFrame, juce::Rectangle<int> bounds = { 0, 0, 40, 40 })
    {
        auto* image = dynamic_cast<PSImage*> (Panel().FindComponentByHandle (Host().CreateImage (nullptr, multiFrame)).get());
        EXPECT_NE (image, nullptr);
        image->setBounds (bounds);
        return *image;
    }

    // The colour the image paints at a point of its own, over black.
    static juce::Colour PaintedAt (PSImage& image, juce::Point<int> point)
    {
        // Calling paint directly leaves out child components. The opaque black underneath makes an
        // unpainted pixel read as black, and a translucent one as its colour darkened.
        juce::Image canvas (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        juce::Graphics g (canvas);
        g.fillAll (juce::Colours::black);
        image.paint (g);
        return canvas.getPixelAt (point.x, point.y);
    }

    static juce::Colour PaintedCentre (PSImage& image) { return PaintedAt (image, image.getLocalBounds().getCentre()); }

    bool unloadWhenHidden = true;
};
