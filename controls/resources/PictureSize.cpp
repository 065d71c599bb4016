/*
 * Finds the width and height that picture bytes declare by walking their headers, without decoding
 * any pixels. Each format's reader returns no size when the signature is not its own or the header
 * ends early, so FindProblem can try them in turn and objects only to a size it has found. GIF and
 * JPEG headers vary in length and are walked with a Cursor that stops at the end; a PNG's size
 * sits at fixed offsets. Nothing is kept between calls.
 */
#include "controls/resources/PictureSize.h"
#include <cstring>

namespace PictureSize
{
namespace
{
    // 64-bit because a PNG side can be as large as 4294967295, which does not fit an int.
    struct Size
    {
        juce::int64 width = 0;
        juce::int64 height = 0;
    };

    // A read position that, like a memory stream, stops at the end.
    class Cursor
    {
    public:
        Cursor (const void* data, size_t size)
            : next (static_cast<const juce::uint8*> (data)), end (next + size) {}

        size_t Left() const { return (size_t) (end - next); }

        // Moves on by up to that many bytes; true when all of them were there.
        bool Skip (size_t numBytes)
        {
            // Worked out before the move, as Left() shrinks with next. A short skip still goes to
            // the end, so later reads fail instead of taking leftover bytes for something else.
            const bool complete = numBytes <= Left();
            next += juce::jmin (numBytes, Left());
            return complete;
        }

        bool Byte (juce::uint8& value)
        {
            if (Left() == 0)
                return false;
            value = *next++;
            return true;
        }

        const juce::uint8* Here() const { return next; }

    private:
        const juce::uint8* next;
        const juce::uint8* const end;
    };

    bool StartsWith (const void* data, size_t size, const char* signature, size_t length)
    {
        // The size test comes first so that memcmp does not read beyond short data.
        return size >= length && std::memcmp (data, signature, length) == 0;
    }

    // The top byte is widened before its shift: as an int, 0x80 << 24 would come out negative and
    // a huge side would pass the upper limits.
    juce::int64 BigEndian32 (const juce::uint8* p)    { return ((juce::int64) p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
    juce::int64 BigEndian16 (const juce::uint8* p)    { return (p[0] << 8) | p[1]; }
    juce::int64 LittleEndian16 (const juce::uint8* p) { return p[0] | (p[1] << 8); }

    // The decoder reads the header chunk, which must come first, at a fixed place.
    std::optional<Size> PngSize (const void* data, size_t size)
    {
        // The 8 signature bytes are followed by the chunk's 4-byte length and 4-byte type, so the
        // width is at 16, the height at 20, and 24 bytes are needed.
        if (! StartsWith (data, size, "\x89PNG\r\n\x1a\n", 8) || size < 24)
            return {};
        const auto* bytes = static_cast<const juce::uint8*> (data);
        return Size { BigEndian32 (bytes + 16), BigEndian32 (bytes + 20) };
    }

    // The decoder sizes the picture by its first image block, found after the screen
    // block, an optional colour table and any extension blocks.
    std::optional<Size> GifSize (const void* data, size_t size)
    {
        if (! StartsWith (data, size, "GIF87a", 6) && ! StartsWith (data, size, "GIF89a", 6))
            return {};

        Cursor in (data, size);
        in.Skip (6);
        const auto* screen = in.Here();
        juce::uint8 flags = 0;
        // The order counts: the four size bytes may be read through screen only after Skip (4) has
        // shown they are there.
        if (! in.Skip (4) || LittleEndian16 (screen) == 0 || LittleEndian16 (screen + 2) == 0 || ! in.Byte (flags) || ! in.Skip (2))
            return {};
        // The low three bits give the table's length: flags 0x87 mean 2 << 7 = 256 colours of 3
        // bytes, 768 in all. If the table is cut short, the cursor is at the end and the loop
        // below finds no tag.
        if ((flags & 0x80) != 0)
            in.Skip ((size_t) 3 * (size_t) (2 << (flags & 7)));

        // A sub-block: its length byte, then that many bytes; 0 ends the run, -1 the data.
        const auto readDataBlock = [&in]
        {
            juce::uint8 length = 0;
            if (! in.Byte (length))
                return -1;
            return length == 0 || in.Skip (length) ? (int) length : -1;
        };

        for (juce::uint8 tag = 0; in.Byte (tag) && tag != ';';)
        {
            if (tag == '!')
            {
                juce::uint8 label = 0;
                if (! in.Byte (label))
                    return {};
                // A failed sub-block has left the cursor at the end, so this continue ends the
                // outer loop.
                if (label == 0xf9 && readDataBlock() < 0)
                    continue;

                int length = 0;
                do { length = readDataBlock(); } while (length > 0);
                if (length < 0)
                    return {};
                continue;
            }

            if (tag != ',')
                continue;

            // Left, top, width and height take two bytes each and a flags byte follows: 9 bytes,
            // with the width at 4 and the height at 6.
            const auto* block = in.Here();
            if (! in.Skip (9))
                return {};
            return Size { LittleEndian16 (block + 4), LittleEndian16 (block + 6) };
        }
        return {};
    }

    // The decoder takes the size from the first frame marker, reached by skipping every
    // marker segment before it.
    std::optional<Size> JpegSize (const void* data, size_t size)
    {
        if (! StartsWith (data, size, "\xff\xd8", 2))
            return {};

        Cursor in (data, size);
        in.Skip (2);
        for (;;)
        {
            juce::uint8 marker = 0;
            do
            {
                if (! in.Byte (marker))
                    return {};
            } while (marker != 0xff);
            do
            {
                if (! in.Byte (marker))
                    return {};
            } while (marker == 0xff);

            // These codes have no length field; taking the next two bytes for one would skip to a
            // wrong place.
            const bool standalone = marker == 0x01 || marker == 0x00 || (marker >= 0xd0 && marker <= 0xd8);
            if (standalone)
                continue;
            // The end of the image or the start of scan data before any frame marker: no size to
            // report.
            if (marker == 0xd9 || marker == 0xda)
                return {};

            const auto* segment = in.Here();
            if (in.Left() < 2)
                return {};
            const auto length = (size_t) BigEndian16 (segment);

            // 0xc4, 0xc8 and 0xcc lie in the frame range but start no frame; 0xc4, for one, holds
            // Huffman tables, whose bytes would be misread as a size.
            const bool isFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            // Two length bytes and one precision byte come first, then the height at 3 and the
            // width at 5, so 7 bytes must be left.
            if (isFrame)
                return in.Left() >= 7 ? std::optional<Size> (Size { BigEndian16 (segment + 5), BigEndian16 (segment + 3) })
                                      : std::nullopt;
            // The length counts its own two bytes, where the cursor still stands, so skipping it
            // lands just after the segment.
            if (length < 2 || ! in.Skip (length))
                return {};
        }
    }
}

juce::String FindProblem (const void* data, size_t size)
{
    if (data == nullptr)
        return {};

    auto declared = PngSize (data, size);
    if (! declared)
        declared = GifSize (data, size);
    if (! declared)
        declared = JpegSize (data, size);
    if (! declared)
        return {};

    // The sides are tested first so that the product cannot overflow: it is at most 16384 x 16384
    // when reached. 8192 x 4096 is exactly MaxPixels and passes.
    if (declared->width > MaxSide || declared->height > MaxSide || declared->width * declared->height > MaxPixels)
        return "declares " + juce::String (declared->width) + " x " + juce::String (declared->height)
               + " pixels, more than a picture may have";
    return {};
}

std::optional<std::pair<int, int>> DeclaredPngSize (const void* data, size_t size)
{
    const auto declared = PngSize (data, size);
    // With both sides within MaxSide the casts to int below lose nothing.
    if (! declared || declared->width > MaxSide || declared->height > MaxSide)
        return {};
    return std::make_pair ((int) declared->width, (int) declared->height);
}
}
