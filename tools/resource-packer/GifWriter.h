// Writes GIF files image by image: the animated pictures the packer makes from drawn
// frames, and hand-built files for the decoder's tests and benchmark, where each image's
// place, colour table, transparency and disposal are chosen freely.
#pragma once

#include <juce_graphics/juce_graphics.h>
#include <vector>

class GifWriter
{
public:
    // A colour as 0xRRGGBB.
    using Colours = std::vector<juce::uint32>;

    struct Image
    {
        juce::Rectangle<int> area;              // place and size on the logical screen
        std::vector<juce::uint8> indexes;       // area width × height colour indexes, row by row
        Colours localColours;                   // none: the global table
        int transparentIndex = -1;              // with a disposal or delay: a control extension
        int disposal = 0;
        int delayHundredths = 0;
        bool interlaced = false;
    };

    // Screen sizes up to 65535; tables of up to 256 colours, padded to a power of two.
    GifWriter (int screenWidth, int screenHeight, const Colours& globalColours);

    void AddImage (const Image& image);
    // Quantises a picture to the global colour table (nearest colour) and adds it full size;
    // pixels less than half covered become transparent when the table has a spare entry.
    void AddPicture (const juce::Image& picture, int delayHundredths = 0);
    // The file: what was added and the trailer.
    juce::MemoryBlock Finish();

    // The 255 most used colours of the pictures' covered pixels.
    static Colours PaletteFor (const juce::Array<juce::Image>& pictures);

private:
    void WriteColourTable (const Colours& colours);
    void WriteLzw (const std::vector<juce::uint8>& indexes, int numColours);
    void Byte (int value)   { out.writeByte ((char) value); }
    void Short (int value)  { out.writeShort ((short) value); }

    juce::MemoryOutputStream out;
    Colours global;
};
