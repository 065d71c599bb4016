#include "controls/resources/PictureDecoder.h"
#include "controls/resources/PictureSize.h"
#include <csetjmp>
#include <cstring>
#include <vector>

namespace
{
    // The tests by which JUCE picks a decoder.
    bool LooksLikePng (const juce::uint8* b, size_t size)  { return size >= 4 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G'; }
    bool LooksLikeJpeg (const juce::uint8* b, size_t size) { return size >= 24 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }
    bool LooksLikeGif (const juce::uint8* b, size_t size)  { return size >= 4 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F'; }
}

namespace
{
    // Reads GIF data the way a memory stream does: short at the end.
    class GifReader
    {
    public:
        GifReader (const void* data, size_t size)
            : next (static_cast<const juce::uint8*> (data)), end (next + size) {}

        bool Byte (int& value)
        {
            if (next == end)
                return false;
            value = *next++;
            return true;
        }

        bool Short (int& value)
        {
            int low = 0, high = 0;
            if (! Byte (low) || ! Byte (high))
                return false;
            value = low | (high << 8);
            return true;
        }

        bool Skip (size_t numBytes)
        {
            if ((size_t) (end - next) < numBytes)
                return false;
            next += numBytes;
            return true;
        }

        bool Palette (int flags, juce::PixelARGB* palette)
        {
            const int numColours = 2 << (flags & 7);
            for (int i = 0; i < numColours; ++i)
            {
                if ((size_t) (end - next) < 3)
                    return false;
                palette[i] = juce::PixelARGB (0xff, next[0], next[1], next[2]);
                next += 3;
            }
            return true;
        }

        // A run of sub-blocks: a length byte, that many bytes, up to a zero length. A run cut
        // short by the end of the data keeps what was there.
        void SubBlocks (std::vector<juce::uint8>* keep)
        {
            for (int length = 0; Byte (length) && length > 0;)
            {
                const auto available = juce::jmin ((size_t) length, (size_t) (end - next));
                if (keep != nullptr)
                    keep->insert (keep->end(), next, next + available);
                next += available;
            }
        }

    private:
        const juce::uint8* next;
        const juce::uint8* const end;
    };

    // LZW-coded colour indexes of one image, as many as the image has pixels at most.
    void DecodeLzw (const std::vector<juce::uint8>& codes, int minimumCodeSize, std::vector<juce::uint8>& indexes, size_t numPixels)
    {
        constexpr int maxCodes = 4096;
        const int clearCode = 1 << minimumCodeSize;
        const int endCode = clearCode + 1;
        std::vector<juce::uint16> prefix (maxCodes);
        std::vector<juce::uint8> suffix (maxCodes), stack;
        for (int i = 0; i < clearCode; ++i)
            suffix[(size_t) i] = (juce::uint8) i;

        int codeSize = minimumCodeSize + 1, nextCode = clearCode + 2, oldCode = -1, firstIndex = 0;
        size_t bit = 0;
        const size_t numBits = codes.size() * 8;
        while (indexes.size() < numPixels && bit + (size_t) codeSize <= numBits)
        {
            int code = 0;
            for (int i = 0; i < codeSize; ++i, ++bit)
                code |= ((codes[bit >> 3] >> (bit & 7)) & 1) << i;

            if (code == clearCode)
            {
                codeSize = minimumCodeSize + 1;
                nextCode = clearCode + 2;
                oldCode = -1;
                continue;
            }
            if (code == endCode || code > nextCode || (oldCode < 0 && code >= clearCode))
                return;

            const int inCode = code;
            stack.clear();
            if (code == nextCode)
            {
                stack.push_back ((juce::uint8) firstIndex);
                code = oldCode;
            }
            // Every entry's prefix is an earlier code, so the walk ends at a root index.
            while (code >= clearCode)
            {
                stack.push_back (suffix[(size_t) code]);
                code = prefix[(size_t) code];
            }
            firstIndex = code;
            stack.push_back ((juce::uint8) code);

            if (oldCode >= 0 && nextCode < maxCodes)
            {
                prefix[(size_t) nextCode] = (juce::uint16) oldCode;
                suffix[(size_t) nextCode] = (juce::uint8) firstIndex;
                if (++nextCode == (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            }
            oldCode = inCode;

            for (auto i = stack.rbegin(); i != stack.rend() && indexes.size() < numPixels; ++i)
                indexes.push_back (*i);
        }
    }

    // The first image of a GIF, as JUCE's own decoder takes it: sized by its image block,
    // transparent where an extension before it says so. JUCE's decoder writes past its
    // picture for some damaged files, so this one is used instead.
    juce::Image DecodeGif (const void* data, size_t size, juce::String& problem)
    {
        GifReader in (data, size);
        int flags = 0, transparent = -1;
        juce::PixelARGB palette[256] {};
        if (! in.Skip (10) || ! in.Byte (flags) || ! in.Skip (2)
            || ((flags & 0x80) != 0 && ! in.Palette (flags, palette)))
        {
            problem = "is a damaged GIF (no screen block)";
            return {};
        }

        for (int tag = 0; in.Byte (tag) && tag != ';';)
        {
            if (tag == '!')
            {
                int label = 0, length = 0, packed = 0, index = 0;
                if (! in.Byte (label))
                    break;
                if (label == 0xf9 && in.Byte (length) && length == 4 && in.Byte (packed) && in.Skip (2) && in.Byte (index))
                    transparent = (packed & 1) != 0 ? index : -1;
                in.SubBlocks (nullptr);
                continue;
            }
            if (tag != ',')
                continue;

            int width = 0, height = 0, imageFlags = 0, minimumCodeSize = 0;
            if (! in.Skip (4) || ! in.Short (width) || ! in.Short (height) || ! in.Byte (imageFlags)
                || ((imageFlags & 0x80) != 0 && ! in.Palette (imageFlags, palette)) || ! in.Byte (minimumCodeSize))
                break;
            if (width == 0 || height == 0 || minimumCodeSize < 1 || minimumCodeSize > 8)
            {
                problem = "is a damaged GIF (bad image block)";
                return {};
            }
            // Checked again here: this decoder also takes GIF versions the size check does not.
            if ((juce::int64) width * height > PictureSize::MaxPixels || width > PictureSize::MaxSide || height > PictureSize::MaxSide)
            {
                problem = "declares " + juce::String (width) + " x " + juce::String (height) + " pixels, more than a picture may have";
                return {};
            }

            std::vector<juce::uint8> codes, indexes;
            in.SubBlocks (&codes);
            const auto numPixels = (size_t) width * (size_t) height;
            indexes.reserve (numPixels);
            DecodeLzw (codes, minimumCodeSize, indexes, numPixels);
            indexes.resize (numPixels, (juce::uint8) juce::jmax (0, transparent));

            // Interlaced rows come in four passes: every 8th from 0, every 8th from 4,
            // every 4th from 2, every 2nd from 1.
            std::vector<int> rows;
            if ((imageFlags & 0x40) != 0)
            {
                for (const auto& [first, step] : { std::pair (0, 8), std::pair (4, 8), std::pair (2, 4), std::pair (1, 2) })
                    for (int y = first; y < height; y += step)
                        rows.push_back (y);
            }
            else
            {
                for (int y = 0; y < height; ++y)
                    rows.push_back (y);
            }

            if (transparent >= 0)
                palette[transparent] = juce::PixelARGB (0, 0, 0, 0);
            juce::Image image (transparent >= 0 ? juce::Image::ARGB : juce::Image::RGB, width, height, transparent >= 0);
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            for (size_t i = 0; i < numPixels; ++i)
            {
                auto* pixel = pixels.getPixelPointer ((int) (i % (size_t) width), rows[i / (size_t) width]);
                if (transparent >= 0)
                    reinterpret_cast<juce::PixelARGB*> (pixel)->set (palette[indexes[i]]);
                else
                    reinterpret_cast<juce::PixelRGB*> (pixel)->set (palette[indexes[i]]);
            }
            return image;
        }

        problem = "is a damaged GIF (no image)";
        return {};
    }
}

#if JUCE_LINUX || JUCE_BSD
 #include <png.h>
 #include <jpeglib.h>

namespace
{
    // libpng's simplified reader keeps its error handling to itself.
    juce::Image DecodePng (const void* data, size_t size, juce::String& problem)
    {
        png_image png {};
        png.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory (&png, data, size) == 0)
        {
            problem = "is a damaged PNG (" + juce::String (png.message) + ")";
            return {};
        }

        // JUCE keeps premultiplied pixels in B, G, R, A byte order.
        png.format = PNG_FORMAT_BGRA;
        juce::Image image (juce::Image::ARGB, (int) png.width, (int) png.height, false);
        {
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            if (pixels.pixelStride != 4
                || png_image_finish_read (&png, nullptr, pixels.data, (png_int_32) pixels.lineStride, nullptr) == 0)
            {
                problem = "is a damaged PNG (" + juce::String (png.message) + ")";
                png_image_free (&png);
                return {};
            }

            for (int y = 0; y < pixels.height; ++y)
                for (int x = 0; x < pixels.width; ++x)
                    reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->premultiply();
        }
        return image;
    }

    struct JpegErrors
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
        char message[JMSG_LENGTH_MAX];
    };

    void JpegErrorExit (j_common_ptr info)
    {
        auto* errors = reinterpret_cast<JpegErrors*> (info->err);
        info->err->format_message (info, errors->message);
        std::longjmp (errors->jump, 1);
    }

    void JpegQuiet (j_common_ptr) {}

    // Only plain C data lives in this frame, so that the jump from an error skips nothing
    // that needs cleaning up. The caller owns the pixel rows.
    bool DecodeJpegRows (const void* data, size_t size, std::vector<juce::uint8>& rgb, int& width, int& height,
                         JpegErrors& errors)
    {
        jpeg_decompress_struct info {};
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = JpegErrorExit;
        errors.manager.output_message = JpegQuiet;
        std::strcpy (errors.message, "unknown error");

        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
        jpeg_read_header (&info, TRUE);
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);

        if (info.output_components != 3 || info.output_width > (JDIMENSION) PictureSize::MaxSide
            || info.output_height > (JDIMENSION) PictureSize::MaxSide
            || (juce::int64) info.output_width * info.output_height > PictureSize::MaxPixels)
        {
            std::strcpy (errors.message, "unexpected size or colours");
            jpeg_destroy_decompress (&info);
            return false;
        }

        width = (int) info.output_width;
        height = (int) info.output_height;
        rgb.resize ((size_t) width * (size_t) height * 3);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = rgb.data() + (size_t) info.output_scanline * (size_t) width * 3;
            jpeg_read_scanlines (&info, &row, 1);
        }
        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);
        return true;
    }

    juce::Image DecodeJpeg (const void* data, size_t size, juce::String& problem)
    {
        std::vector<juce::uint8> rgb;
        int width = 0, height = 0;
        JpegErrors errors;
        if (! DecodeJpegRows (data, size, rgb, width, height, errors))
        {
            problem = "is a damaged JPEG (" + juce::String (errors.message) + ")";
            return {};
        }

        juce::Image image (juce::Image::RGB, width, height, false);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
        {
            const auto* source = rgb.data() + (size_t) y * (size_t) width * 3;
            for (int x = 0; x < width; ++x, source += 3)
                reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, y))->setARGB (0xff, source[0], source[1], source[2]);
        }
        return image;
    }
}
#endif

namespace PictureDecoder
{
juce::Image Decode (const void* data, size_t size, juce::String& problem)
{
    problem.clear();
    if (data == nullptr || size == 0)
    {
        problem = "is empty";
        return {};
    }

    problem = PictureSize::FindProblem (data, size);
    if (problem.isNotEmpty())
        return {};

    const auto* bytes = static_cast<const juce::uint8*> (data);
   #if JUCE_LINUX || JUCE_BSD
    if (LooksLikePng (bytes, size))
        return DecodePng (data, size, problem);
    if (LooksLikeJpeg (bytes, size))
        return DecodeJpeg (data, size, problem);
   #endif

    if (LooksLikeGif (bytes, size))
        return DecodeGif (data, size, problem);
    if (! LooksLikePng (bytes, size) && ! LooksLikeJpeg (bytes, size))
    {
        problem = "is no PNG, JPEG or GIF picture";
        return {};
    }
    auto image = juce::ImageFileFormat::loadFrom (data, size);
    if (! image.isValid())
        problem = "could not be decoded";
    return image;
}
}
