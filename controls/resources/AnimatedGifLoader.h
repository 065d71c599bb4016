// Turns GIF data into the list of its frames, for pictures that animate and for the first
// frame of a still one. The data comes from outside the program, so every table and pixel
// write is bounded, and the frames of one animation together hold no more pixels than one
// picture may have.
//
// Which frames come out: every image of the stream gives one frame, in stream order. A
// full-size image at (0, 0) is its own frame, transparent pixels included. A partial image
// is drawn over a copy of the previous frame, where it is not transparent; a partial first
// image is a frame of its own size. Delay times and disposal methods are not used: the
// image control animates frames with its own timer. An image whose data is damaged or cut
// short ends early and still gives a frame; data cut short after an image keeps the frames
// before it. The frames of an animation share one block of memory (FrameMemory); each of
// them is still a software image of its own.
#pragma once

#include <juce_graphics/juce_graphics.h>
#include "controls/resources/PictureSize.h"

class AnimatedGifLoader
{
public:
    static constexpr int MaxFrames = 4096;
    static constexpr juce::int64 MaxTotalPixels = PictureSize::MaxPixels;

    // Appends the frames of the stream, read from its start, at most maxFrames of them.
    // False, with nothing appended, when the signature or the logical screen is missing or
    // invalid. True otherwise, also when no frame could be decoded; problem then says what
    // was cut (damaged data, an outsize image, too many frames) and stays empty for a whole
    // file.
    static bool LoadFrames (juce::InputStream& input, juce::Array<juce::Image>& frames, juce::String& problem,
                            int maxFrames = MaxFrames);

private:
    explicit AnimatedGifLoader (juce::InputStream& source) : input (source) {}

    bool Load (juce::Array<juce::Image>& frames, juce::String& problem, int maxFrames);
    // Reads a colour table of 2 << (flags & 7) entries; entries a short read leaves out
    // keep what they held.
    void ReadColourTable (int flags, juce::PixelARGB* table);
    // The LZW-coded colour indexes of one image into indexes (its pixel count long);
    // answers how many pixels were decoded. False only when the code-size byte is missing.
    bool ReadImage (std::vector<juce::uint8>& indexes, size_t& numDecoded);
    // Sub-blocks up to the zero-length one; a run cut short by the end of the data keeps
    // what was there. False when the data ended before the terminator.
    bool ReadSubBlocks (std::vector<juce::uint8>* keep);
    bool ReadByte (int& value);

    juce::InputStream& input;
    juce::PixelARGB globalTable[256] {};
    juce::PixelARGB localTable[256] {};
    std::vector<juce::uint8> codes;

    JUCE_DECLARE_NON_COPYABLE (AnimatedGifLoader)
};
