/*
 * Turns a GIF stream into a list of pictures. Load checks the signature and screen size, then
 * walks the blocks: a graphic control extension sets the transparent index for the next image,
 * other extensions are skipped, and an image block is gathered, LZW-decoded into colour indexes
 * and painted into a frame of its own. A partial image after the first frame is painted over a
 * copy of the frame before it. Once the header has passed, Load returns true even when it stops
 * early, so callers need the problem text as well as the result.
 */
#include "controls/resources/AnimatedGifLoader.h"
#include <cstring>
#include "controls/resources/FrameMemory.h"

namespace
{
    constexpr int gifMaxCodes = 4096;

    // LZW codes (little-endian bit order) into colour indexes, at most as many as the
    // output holds; answers how many were written. A damaged code ends the image: a code
    // beyond the next free one, or a first code that is no colour.
    size_t GifDecodeLzw (const std::vector<juce::uint8>& data, int minimumCodeSize, juce::uint8* out, size_t numPixels)
    {
        // Each code's string is kept as a chain: its last colour in suffix, and in prefix the code
        // of the string before that colour. The length tells where the last colour goes, so a
        // string can be written from its end.
        juce::uint16 prefix[gifMaxCodes];
        juce::uint8 suffix[gifMaxCodes];
        juce::uint16 length[gifMaxCodes];
        // With 8-bit colours, clear is 256, end is 257 and the first free code 258. The table
        // entries of clear and end stay unfilled, as both codes are handled before the table is
        // read.
        const int clearCode = 1 << minimumCodeSize;
        const int endCode = clearCode + 1;
        for (int i = 0; i < clearCode; ++i)
        {
            prefix[i] = 0;
            suffix[i] = (juce::uint8) i;
            length[i] = 1;
        }

        int codeSize = minimumCodeSize + 1, nextCode = clearCode + 2, oldCode = -1;
        juce::uint32 bits = 0;
        int numBits = 0;
        size_t position = 0, written = 0;
        const auto* bytes = data.data();
        const auto size = data.size();

        while (written < numPixels)
        {
            while (numBits < codeSize)
            {
                if (position == size)
                    return written;
                bits |= (juce::uint32) bytes[position++] << numBits;
                numBits += 8;
            }
            // Codes are taken from the low end and new bytes go in above what is left. With 3-bit
            // codes, 0x84 gives 4, then 0, and leaves the two bits 10 for the next code. At most
            // 19 bits are ever held, so 32 suffice.
            const int code = (int) (bits & ((1u << codeSize) - 1));
            bits >>= codeSize;
            numBits -= codeSize;

            if (code == clearCode)
            {
                codeSize = minimumCodeSize + 1;
                nextCode = clearCode + 2;
                oldCode = -1;
                continue;
            }
            if (code == endCode)
                return written;
            if (oldCode < 0)
            {
                // The first code after a clear has no string before it, so it is written alone and
                // adds no table entry.
                if (code > clearCode)
                    return written;
                out[written++] = (juce::uint8) code;
                oldCode = code;
                continue;
            }
            if (code > nextCode || (code == nextCode && nextCode >= gifMaxCodes))
                return written;

            // A code not in the table yet is the previous string and its own first colour.
            const int known = code == nextCode ? oldCode : code;
            const int stringLength = length[known];
            int walk = known;
            juce::uint8 firstColour = 0;
            // The chain leads from the last colour to the first, so the string is written
            // backwards. The walk goes on even where the output has no room, because firstColour
            // has to end up as the string's first colour.
            for (int i = stringLength - 1; i >= 0; --i)
            {
                firstColour = suffix[walk];
                if (written + (size_t) i < numPixels)
                    out[written + (size_t) i] = firstColour;
                walk = prefix[walk];
            }
            written += (size_t) stringLength;
            // With 2-bit colours the first free code is 6. Code 1 followed by 6 writes 1, then the
            // old string 1 and its first colour 1 again, and entry 6 becomes 1 1.
            if (code == nextCode && written < numPixels)
                out[written++] = firstColour;

            // A full table takes no more entries; decoding goes on with the 4096 it has until a
            // clear code comes.
            if (nextCode < gifMaxCodes)
            {
                prefix[nextCode] = (juce::uint16) oldCode;
                suffix[nextCode] = firstColour;
                length[nextCode] = (juce::uint16) (length[oldCode] + 1);
                // The width grows as soon as the next free code no longer fits: with 3-bit codes,
                // filling entry 7 makes nextCode 8, and the following code is read with 4 bits. It
                // stops at 12 bits, the widest that 4096 entries need.
                if (++nextCode == (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            }
            oldCode = code;
        }
        // The last string may run past the output; its surplus was counted but not stored.
        return juce::jmin (written, numPixels);
    }

    // The picture row each decoded row lands on: in order, or in the four passes of an
    // interlaced image (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd
    // from 1).
    std::vector<int> GifRowOrder (int height, bool interlaced)
    {
        std::vector<int> rows;
        rows.reserve ((size_t) height);
        if (! interlaced)
        {
            for (int y = 0; y < height; ++y)
                rows.push_back (y);
            return rows;
        }
        // For 10 rows the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9: every row comes exactly once.
        for (const auto& [first, step] : { std::pair (0, 8), std::pair (4, 8), std::pair (2, 4), std::pair (1, 2) })
            for (int y = first; y < height; y += step)
                rows.push_back (y);
        return rows;
    }

    // The previous frame's pixels into a new frame of its size and format.
    void GifCopyPixels (const juce::Image& from, juce::Image& to)
    {
        const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData target (to, juce::Image::BitmapData::writeOnly);
        // Counts the bytes of the pixels alone, since the two images may pad their rows
        // differently.
        const auto rowBytes = (size_t) source.width * (size_t) source.pixelStride;
        for (int y = 0; y < source.height; ++y)
            std::memcpy (target.getLinePointer (y), source.getLinePointer (y), rowBytes);
    }

    // One row of an image into a frame's row: the decoded pixels that are not transparent,
    // then, without transparency, black for those the data did not reach.
    template <typename Pixel>
    void GifWriteRow (Pixel* out, const juce::uint8* indexes, int numDecoded, int count,
                      const juce::PixelARGB* palette, int transparent)
    {
        // Without transparency the index is -1, which no byte equals, so every decoded pixel is
        // written.
        for (int x = 0; x < numDecoded; ++x)
            if (indexes[x] != transparent)
                out[x].set (palette[indexes[x]]);
        if (transparent >= 0)
            return;
        const juce::PixelARGB opaqueBlack (0xff, 0, 0, 0);
        for (int x = numDecoded; x < count; ++x)
            out[x].set (opaqueBlack);
    }

    // Writes the decoded pixels of an image placed at (left, top) into the frame, dropping
    // those outside it and, with a transparent index, the transparent ones. Pixels the data
    // did not reach stay as the frame holds them when the image has transparency, and are
    // black otherwise, as a new opaque picture is.
    void GifWritePixels (juce::Image& frame, const std::vector<juce::uint8>& indexes, size_t numDecoded,
                         juce::Rectangle<int> placed, bool interlaced, const juce::PixelARGB* palette, int transparent)
    {
        const auto rows = GifRowOrder (placed.getHeight(), interlaced);
        const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readWrite);
        const bool argb = frame.getFormat() == juce::Image::ARGB;
        const int width = placed.getWidth();
        const int firstX = juce::jmax (0, -placed.getX());
        // An image 40 wide at x 80 in a frame 100 wide keeps its columns 0 to 19. One placed
        // wholly to the right of the frame gets an end of 0 or less and draws nothing.
        const int endX = juce::jmin (width, pixels.width - placed.getX());
        if (firstX >= endX)
            return;

        for (size_t row = 0; row < rows.size(); ++row)
        {
            const int y = placed.getY() + rows[row];
            if (y < 0 || y >= pixels.height)
                continue;
            const size_t rowStart = row * (size_t) width + (size_t) firstX;
            const int count = endX - firstX;
            // Rows are counted in the order they were decoded, not by their place in the picture.
            // With a width of 10 and 25 decoded pixels, the third row has 5 and later ones none.
            const int numRowDecoded = numDecoded <= rowStart ? 0 : (int) juce::jmin ((size_t) count, numDecoded - rowStart);
            auto* out = pixels.getPixelPointer (placed.getX() + firstX, y);
            if (argb)
                GifWriteRow (reinterpret_cast<juce::PixelARGB*> (out), indexes.data() + rowStart, numRowDecoded, count, palette, transparent);
            else
                GifWriteRow (reinterpret_cast<juce::PixelRGB*> (out), indexes.data() + rowStart, numRowDecoded, count, palette, transparent);
        }
    }
}

bool AnimatedGifLoader::LoadFrames (juce::InputStream& input, juce::Array<juce::Image>& frames, juce::String& problem,
                                    int maxFrames)
{
    // New frames are appended to whatever the caller's array holds. A limit of 0 or less still
    // checks the header but adds no frame.
    problem.clear();
    AnimatedGifLoader loader (input);
    return loader.Load (frames, problem, juce::jlimit (0, MaxFrames, maxFrames));
}

bool AnimatedGifLoader::ReadByte (int& value)
{
    juce::uint8 byte = 0;
    if (input.read (&byte, 1) != 1)
        return false;
    value = byte;
    return true;
}

void AnimatedGifLoader::ReadColourTable (int flags, juce::PixelARGB* table)
{
    // The low three flag bits give 2 to 256 colours, so the buffer fits the largest table. Entries
    // beyond a small or cut-off table keep what they held before.
    const int numColours = 2 << (flags & 7);
    juce::uint8 bytes[256 * 3];
    const int numRead = juce::jmax (0, input.read (bytes, numColours * 3));
    for (int i = 0; i < numRead / 3; ++i)
        table[i] = juce::PixelARGB (0xff, bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]);
}

bool AnimatedGifLoader::ReadSubBlocks (std::vector<juce::uint8>* keep)
{
    juce::uint8 block[255];
    for (int length = 0;;)
    {
        if (! ReadByte (length))
            return false;
        if (length == 0)
            return true;
        const int numRead = input.read (block, length);
        // The bytes of a cut-off block are kept before the failure is reported, so that the image
        // can be decoded as far as its data goes.
        if (numRead > 0 && keep != nullptr)
            keep->insert (keep->end(), block, block + numRead);
        if (numRead < length)
            return false;
    }
}

bool AnimatedGifLoader::ReadImage (std::vector<juce::uint8>& indexes, size_t& numDecoded)
{
    int minimumCodeSize = 0;
    numDecoded = 0;
    if (! ReadByte (minimumCodeSize))
        return false;
    codes.clear();
    // The result is left unused: a cut-off image still becomes a frame from the codes that
    // arrived, and Load then meets the end of the stream at its next tag.
    ReadSubBlocks (&codes);
    // Code sizes beyond 8 bits name no colour of a 256-entry table: the image stays empty.
    if (minimumCodeSize >= 1 && minimumCodeSize <= 8)
        numDecoded = GifDecodeLzw (codes, minimumCodeSize, indexes.data(), indexes.size());
    return true;
}

bool AnimatedGifLoader::Load (juce::Array<juce::Image>& frames, juce::String& problem, int maxFrames)
{
    const auto tooLarge = [] (int width, int height)
    {
        // The product is taken in 64 bits, because two 16-bit sides can overflow an int.
        return width > PictureSize::MaxSide || height > PictureSize::MaxSide || (juce::int64) width * height > PictureSize::MaxPixels;
    };
    const auto describeSize = [] (int width, int height) { return juce::String (width) + " x " + juce::String (height); };

    input.setPosition (0);
    char signature[6] {};
    int screenWidth = 0, screenHeight = 0, flags = 0;
    if (input.read (signature, 6) != 6 || (std::memcmp (signature, "GIF87a", 6) != 0 && std::memcmp (signature, "GIF89a", 6) != 0))
    {
        problem = "is no GIF (no signature)";
        return false;
    }
    juce::uint8 screen[7];
    if (input.read (screen, 7) != 7)
    {
        problem = "is a damaged GIF (no screen block)";
        return false;
    }
    // Sizes are stored low byte first: 0x40, 0x01 is 64 + 256 = 320.
    screenWidth = screen[0] | (screen[1] << 8);
    screenHeight = screen[2] | (screen[3] << 8);
    flags = screen[4];
    if (screenWidth == 0 || screenHeight == 0)
    {
        problem = "is a damaged GIF (empty screen)";
        return false;
    }
    if (tooLarge (screenWidth, screenHeight))
    {
        problem = "declares " + describeSize (screenWidth, screenHeight) + " pixels, more than a picture may have";
        return false;
    }
    if ((flags & 0x80) != 0)
        ReadColourTable (flags, globalTable);

    // Counts and the frame to copy are taken from here on, so pictures already in the array are
    // never composited with this file's.
    const int firstFrame = frames.size();
    juce::int64 totalPixels = 0;
    int transparent = -1;
    std::vector<juce::uint8> indexes;
    juce::PixelARGB palette[256];
    const auto cutShort = [&]
    {
        problem = "is cut short after " + juce::String (frames.size() - firstFrame) + " frames";
    };
    // An animation's frames share one block of memory; a still picture's frame is an image
    // of its own.
    auto memory = maxFrames > 1 ? FrameMemory::Reserve (MaxTotalPixels, maxFrames) : FrameMemory::Ptr();
    const auto newImage = [&memory] (juce::Image::PixelFormat format, int width, int height)
    {
        // Without shared memory, or when it yields no valid image, the frame gets a cleared image
        // of its own.
        auto image = memory != nullptr ? memory->AddImage (format, width, height) : juce::Image();
        return image.isValid() ? image : juce::Image (format, width, height, true);
    };

    for (int tag = 0;;)
    {
        if (! ReadByte (tag))
        {
            cutShort();
            break;
        }
        if (tag == ';')
            break;

        if (tag == '!')
        {
            int label = 0;
            if (! ReadByte (label))
            {
                cutShort();
                break;
            }
            if (label == 0xf9)
            {
                int length = 0;
                juce::uint8 control[255] {};
                if (! ReadByte (length) || input.read (control, length) != length)
                {
                    cutShort();
                    break;
                }
                // A zero length is itself the terminator. Reading sub-blocks after it would take
                // the next block's tag for a length.
                if (length == 0)
                    continue;
                // A control block starting 01 0a 00 05 makes index 5 transparent; with the lowest
                // bit of the first byte clear, no index is.
                transparent = length >= 4 && (control[0] & 1) != 0 ? control[3] : -1;
            }
            // After a control block this reads the terminator; for any other extension it skips
            // the whole body.
            if (! ReadSubBlocks (nullptr))
            {
                cutShort();
                break;
            }
            continue;
        }
        // Unknown bytes between blocks are passed over one at a time.
        if (tag != ',')
            continue;

        juce::uint8 descriptor[9];
        if (input.read (descriptor, 9) != 9)
        {
            cutShort();
            break;
        }
        const juce::Rectangle<int> placed (descriptor[0] | (descriptor[1] << 8), descriptor[2] | (descriptor[3] << 8),
                                           descriptor[4] | (descriptor[5] << 8), descriptor[6] | (descriptor[7] << 8));
        const int imageFlags = descriptor[8];
        if (placed.isEmpty())
        {
            problem = "is a damaged GIF (an empty image after " + juce::String (frames.size() - firstFrame) + " frames)";
            break;
        }
        if (tooLarge (placed.getWidth(), placed.getHeight()))
        {
            problem = "holds an image of " + describeSize (placed.getWidth(), placed.getHeight())
                      + " pixels, more than a picture may have";
            break;
        }
        // Tested once a further image has turned up, so a file with exactly the allowed number
        // gets no message. A smaller limit asked for by the caller ends the loop silently.
        if (frames.size() - firstFrame >= maxFrames)
        {
            if (maxFrames == MaxFrames)
                problem = "holds more than " + juce::String (MaxFrames) + " images; the rest are left out";
            break;
        }

        // The position counts too: an image of the screen's size that is not at (0, 0) is partial.
        // A partial first image has nothing to be painted over and becomes a frame of its own
        // size.
        const bool partial = placed != juce::Rectangle<int> (screenWidth, screenHeight);
        const bool composited = partial && frames.size() > firstFrame;
        // A composited frame counts as the screen, or as the frame it copies where a partial
        // first image made that one larger: every copy of it takes that much memory.
        const auto pixelsOf = [] (juce::Rectangle<int> area) { return (juce::int64) area.getWidth() * area.getHeight(); };
        // A 10 x 10 image over a 300 x 200 screen counts as 60000 pixels, not 100; if the frame it
        // copies is 400 x 300, it counts as 120000.
        const auto framePixels = composited ? juce::jmax (pixelsOf ({ screenWidth, screenHeight }),
                                                          pixelsOf (frames.getReference (frames.size() - 1).getBounds()))
                                            : pixelsOf (placed);
        if (totalPixels + framePixels > MaxTotalPixels)
        {
            problem = "holds more pixels than a picture may have; frames after " + juce::String (frames.size() - firstFrame)
                      + " are left out";
            break;
        }

        if ((imageFlags & 0x80) != 0)
        {
            ReadColourTable (imageFlags, localTable);
            std::copy (std::begin (localTable), std::end (localTable), palette);
        }
        else
        {
            std::copy (std::begin (globalTable), std::end (globalTable), palette);
        }

        // The buffer is reused and may hold an earlier image's indexes; numDecoded keeps those
        // from being drawn.
        indexes.resize ((size_t) placed.getWidth() * (size_t) placed.getHeight());
        size_t numDecoded = 0;
        if (! ReadImage (indexes, numDecoded))
        {
            cutShort();
            break;
        }

        juce::Image frame;
        if (composited)
        {
            const auto& previous = frames.getReference (frames.size() - 1);
            // The copy keeps the previous frame's format even when this image has transparency:
            // pixels skipped as transparent show the copied ones.
            frame = newImage (previous.getFormat(), previous.getWidth(), previous.getHeight());
            GifCopyPixels (previous, frame);
        }
        else
        {
            frame = newImage (transparent >= 0 ? juce::Image::ARGB : juce::Image::RGB, placed.getWidth(), placed.getHeight());
        }
        // Set from this image's own transparency, so an opaque image painted over an ARGB frame is
        // marked as having none.
        frame.getProperties()->set ("originalImageHadAlpha", transparent >= 0);
        // A frame of the image's own size is drawn from its corner; a composited one needs the
        // position on the screen.
        GifWritePixels (frame, indexes, numDecoded, composited ? placed : placed.withZeroOrigin(),
                        (imageFlags & 0x40) != 0, palette, transparent);
        frames.add (frame);
        totalPixels += framePixels;
        // A transparent index holds for one image; the next needs a control block of its own.
        transparent = -1;
    }
    // Every break out of the loop arrives here, so the shared memory is trimmed after an early
    // stop as well.
    if (memory != nullptr)
        memory->Trim();
    return true;
}
