/*
 * Builds a GIF89a file in memory, piece by piece in file order. The constructor writes the header
 * and the global colour table, AddImage appends one image with its optional control extension and
 * local table, and Finish adds the trailer and hands out the bytes. AddPicture is the way in for
 * true-colour pictures: it maps their pixels to the global table, which PaletteFor can make
 * beforehand, and passes the result to AddImage. Everything goes to the one output stream, so the
 * order of calls is the order of images and Finish comes last.
 */
#include "GifWriter.h"
#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

namespace
{
    // The table size bits of a colour table: 2 << bits entries hold the colours.
    int GifTableBits (size_t numColours)
    {
        // Five colours step through 2 and 4 entries to 8 and give 2. The limit of 7 stands for 256
        // entries, the largest table a GIF can have.
        int bits = 0;
        while ((size_t) (2 << bits) < numColours && bits < 7)
            ++bits;
        return bits;
    }
}

GifWriter::GifWriter (int screenWidth, int screenHeight, const Colours& globalColours)
    : global (globalColours)
{
    out.write ("GIF89a", 6);
    Short (screenWidth);
    Short (screenHeight);
    // The high bits announce a global table and eight bits per colour channel; the low three hold
    // the table size, so five colours give 0xf2. With no global colours the byte is 0 and no table
    // follows.
    Byte (global.empty() ? 0 : 0xf0 | GifTableBits (global.size()));
    // The background colour index and the pixel aspect ratio, both left at 0.
    Byte (0);
    Byte (0);
    WriteColourTable (global);
}

void GifWriter::WriteColourTable (const Colours& colours)
{
    // An empty table writes nothing, so AddImage can call this whether or not the image has local
    // colours.
    if (colours.empty())
        return;
    const int numEntries = 2 << GifTableBits (colours.size());
    for (int i = 0; i < numEntries; ++i)
    {
        // Entries past the given colours are filled with black, because a reader takes the full
        // power of two: five colours still take 8 entries, or 24 bytes.
        const auto rgb = i < (int) colours.size() ? colours[(size_t) i] : 0u;
        Byte ((int) (rgb >> 16) & 0xff);
        Byte ((int) (rgb >> 8) & 0xff);
        Byte ((int) rgb & 0xff);
    }
}

void GifWriter::AddImage (const Image& image)
{
    // The control extension applies to the image that follows it, so it has to come before the
    // image descriptor. An image with default settings goes without.
    if (image.transparentIndex >= 0 || image.disposal != 0 || image.delayHundredths != 0)
    {
        Byte ('!');
        Byte (0xf9);
        Byte (4);
        // Disposal sits in bits 2 to 4 and the transparency flag in bit 0: disposal 2 with a
        // transparent colour gives 9.
        Byte (((image.disposal & 7) << 2) | (image.transparentIndex >= 0 ? 1 : 0));
        Short (image.delayHundredths);
        // Without transparency the index -1 is written as 0, which readers ignore because the flag
        // is clear.
        Byte (juce::jmax (0, image.transparentIndex));
        Byte (0);
    }

    Byte (',');
    Short (image.area.getX());
    Short (image.area.getY());
    Short (image.area.getWidth());
    Short (image.area.getHeight());
    const auto& colours = image.localColours.empty() ? global : image.localColours;
    // 0x80 announces a local table, with its size in the low bits, and 0x40 marks interlacing:
    // five local colours, interlaced, give 0xc2.
    Byte ((image.localColours.empty() ? 0 : 0x80 | GifTableBits (colours.size())) | (image.interlaced ? 0x40 : 0));
    WriteColourTable (image.localColours);

    if (! image.interlaced)
    {
        WriteLzw (image.indexes, (int) colours.size());
        return;
    }
    // Interlaced rows are stored in four passes.
    std::vector<juce::uint8> stored;
    const int width = image.area.getWidth(), height = image.area.getHeight();
    // Each pair is a first row and a step. Eight rows are stored in the order 0, 4, 2, 6, 1, 3, 5,
    // 7. The indexes must hold width times height entries, or the copy runs past their end.
    for (const auto& [first, step] : { std::pair (0, 8), std::pair (4, 8), std::pair (2, 4), std::pair (1, 2) })
        for (int y = first; y < height; y += step)
            stored.insert (stored.end(), image.indexes.begin() + (ptrdiff_t) y * width, image.indexes.begin() + (ptrdiff_t) (y + 1) * width);
    WriteLzw (stored, (int) colours.size());
}

// Compresses the indexes with LZW, in codes that widen as the table grows, and writes them as
// length-prefixed blocks. The table is keyed by an earlier code plus the next index.
void GifWriter::WriteLzw (const std::vector<juce::uint8>& indexes, int numColours)
{
    // GIF asks for at least 2 here even with two colours. Five colours give 3: clear code 8, end
    // code 9, first table entry 10 and codes that start four bits wide.
    const int minimumCodeSize = juce::jmax (2, GifTableBits ((size_t) numColours) + 1);
    const int clearCode = 1 << minimumCodeSize, endCode = clearCode + 1;
    Byte (minimumCodeSize);

    std::vector<juce::uint8> block;
    juce::uint32 bits = 0;
    int numBits = 0;
    int codeSize = minimumCodeSize + 1, nextCode = clearCode + 2;
    std::unordered_map<juce::uint32, int> table;

    // Called just when the block holds something, since a length of 0 would mark the end of the
    // data.
    const auto flushBlock = [&]
    {
        Byte ((int) block.size());
        out.write (block.data(), block.size());
        block.clear();
    };
    const auto emit = [&] (int code)
    {
        // Codes are packed from the lowest bit up. At most 7 bits wait from before and a code has
        // at most 12, so 32 bits are enough.
        bits |= (juce::uint32) code << numBits;
        for (numBits += codeSize; numBits >= 8; numBits -= 8, bits >>= 8)
        {
            block.push_back ((juce::uint8) (bits & 0xff));
            if (block.size() == 255)
                flushBlock();
        }
    };
    // The clear code goes out at the current width, before the width is set back, because the
    // decoder still reads it at the old one.
    const auto reset = [&]
    {
        emit (clearCode);
        table.clear();
        codeSize = minimumCodeSize + 1;
        nextCode = clearCode + 2;
    };
    // A decoder adds its entry one code later than the encoder, so the code size grows
    // once the entry after the widest one of the old size is made.
    const auto grow = [&]
    {
        if (nextCode > (1 << codeSize) && codeSize < 12)
            ++codeSize;
    };

    reset();
    if (! indexes.empty())
    {
        int prefix = indexes[0];
        for (size_t i = 1; i < indexes.size(); ++i)
        {
            // The index fills the low eight bits and the prefix code those above, so no two pairs
            // share a key.
            const auto key = ((juce::uint32) prefix << 8) | indexes[i];
            if (const auto found = table.find (key); found != table.end())
            {
                prefix = found->second;
                continue;
            }
            emit (prefix);
            // Entry 4094 is the last one made. After that the clear code makes both sides start
            // over, before codes outgrow twelve bits.
            if (nextCode < 4095)
            {
                table[key] = nextCode++;
                grow();
            }
            else
            {
                reset();
            }
            prefix = indexes[i];
        }
        // The final code makes no table entry, but the decoder still counts one, so the counter
        // moves along to give the end code the width the decoder expects.
        emit (prefix);
        ++nextCode;
        grow();
    }
    emit (endCode);
    // The last unfinished byte is filled up with zero bits.
    if (numBits > 0)
        block.push_back ((juce::uint8) (bits & 0xff));
    if (! block.empty())
        flushBlock();
    Byte (0);
}

void GifWriter::AddPicture (const juce::Image& picture, int delayHundredths)
{
    Image image;
    image.area = picture.getBounds();
    image.delayHundredths = delayHundredths;
    // Pixels less than half covered are left transparent, in the spare entry after the colours.
    const bool hasSpareEntry = global.size() < 256;
    if (hasSpareEntry)
        image.transparentIndex = (int) global.size();
    image.indexes.reserve ((size_t) picture.getWidth() * (size_t) picture.getHeight());
    // Remembers the table entry found for each colour, so the search through the table runs once
    // per distinct colour and not once per pixel.
    std::map<juce::uint32, juce::uint8> nearest;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto pixel = picture.getPixelAt (x, y);
            if (hasSpareEntry && pixel.getAlpha() < 128)
            {
                image.indexes.push_back ((juce::uint8) image.transparentIndex);
                continue;
            }
            // The alpha is dropped here, so a half-covered pixel that is kept becomes fully
            // opaque.
            const auto rgb = pixel.getARGB() & 0xffffff;
            auto found = nearest.find (rgb);
            if (found == nearest.end())
            {
                int best = 0, bestDistance = std::numeric_limits<int>::max();
                for (size_t i = 0; i < global.size(); ++i)
                {
                    const int dr = (int) ((rgb >> 16) & 0xff) - (int) ((global[i] >> 16) & 0xff);
                    const int dg = (int) ((rgb >> 8) & 0xff) - (int) ((global[i] >> 8) & 0xff);
                    const int db = (int) (rgb & 0xff) - (int) (global[i] & 0xff);
                    // Squared distance in RGB. On a tie the earlier entry wins, which in a table
                    // from PaletteFor is the more used colour.
                    if (const int distance = dr * dr + dg * dg + db * db; distance < bestDistance)
                    {
                        best = (int) i;
                        bestDistance = distance;
                    }
                }
                found = nearest.emplace (rgb, (juce::uint8) best).first;
            }
            image.indexes.push_back (found->second);
        }
    // If no pixel turned out transparent the flag is dropped, and an image without a delay then
    // needs no control extension.
    if (hasSpareEntry && std::find (image.indexes.begin(), image.indexes.end(), (juce::uint8) image.transparentIndex) == image.indexes.end())
        image.transparentIndex = -1;
    AddImage (image);
}

juce::MemoryBlock GifWriter::Finish()
{
    Byte (';');
    return out.getMemoryBlock();
}

GifWriter::Colours GifWriter::PaletteFor (const juce::Array<juce::Image>& pictures)
{
    // The most used colours of the pictures' covered pixels, one entry kept free for the
    // transparent ones.
    std::map<juce::uint32, int> uses;
    // Counts with the same alpha limit of 128 that AddPicture uses, so pixels that will be
    // transparent take no place in the table.
    for (const auto& picture : pictures)
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (const auto pixel = picture.getPixelAt (x, y); pixel.getAlpha() >= 128)
                    ++uses[pixel.getARGB() & 0xffffff];

    std::vector<std::pair<int, juce::uint32>> byUse;
    // Negative counts make the plain ascending sort put the most used colour first. Equal counts
    // fall back to the colour value, so the same pictures give the same table.
    for (const auto& [rgb, count] : uses)
        byUse.emplace_back (-count, rgb);
    std::sort (byUse.begin(), byUse.end());
    Colours colours;
    for (size_t i = 0; i < byUse.size() && i < 255; ++i)
        colours.push_back (byUse[i].second);
    return colours;
}
