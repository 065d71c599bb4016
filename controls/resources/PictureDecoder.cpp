/*
 * Turns the bytes of a PNG, JPEG or GIF into a JUCE image, or gives an invalid image and a problem
 * text. Decode is the way in: it refuses empty data, has PictureSize examine the rest, then picks
 * a decoder by the leading bytes. On Linux and BSD, PNG goes to libpng and JPEG to libjpeg;
 * elsewhere both go to JUCE's own loader. GIF goes to AnimatedGifLoader on every platform.
 */
#include "controls/resources/PictureDecoder.h"
#include "controls/resources/AnimatedGifLoader.h"
#include "controls/resources/PictureSize.h"
#include <csetjmp>
#include <cstring>
#include <vector>

namespace
{
    // The tests by which JUCE picks a decoder.
    bool LooksLikePng (const juce::uint8* b, size_t size)  { return size >= 4 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G'; }
    // The size bound is higher than the three bytes read need: a 20-byte file starting ff d8 ff
    // matches none of the tests.
    bool LooksLikeJpeg (const juce::uint8* b, size_t size) { return size >= 24 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }
    bool LooksLikeGif (const juce::uint8* b, size_t size)  { return size >= 4 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F'; }
}

namespace
{
    // The first frame of a GIF, as the animation decoder gives it: sized by its image block,
    // transparent where an extension before it says so.
    juce::Image DecodeGif (const void* data, size_t size, juce::String& problem)
    {
        // The last argument makes the stream read the caller's bytes in place instead of copying
        // them.
        juce::MemoryInputStream in (data, size, false);
        juce::Array<juce::Image> frames;
        if (! AnimatedGifLoader::LoadFrames (in, frames, problem, 1))
            return {};
        if (frames.isEmpty())
        {
            problem = "is a damaged GIF (no image)";
            return {};
        }
        // The loader may have noted damage or frames beyond the limit of one; with a usable frame
        // in hand that is no failure.
        problem.clear();
        return frames.getFirst();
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
            // libpng counts the row stride in components, which are one byte each in this format,
            // so JUCE's byte stride fits unchanged.
            if (pixels.pixelStride != 4
                || png_image_finish_read (&png, nullptr, pixels.data, (png_int_32) pixels.lineStride, nullptr) == 0)
            {
                problem = "is a damaged PNG (" + juce::String (png.message) + ")";
                // Needed when the stride test fails, because then no finishing call has run to
                // free libpng's state.
                png_image_free (&png);
                return {};
            }

            // libpng delivers straight alpha here, so each colour is scaled by its alpha: red 200
            // at alpha 128 becomes 100.
            for (int y = 0; y < pixels.height; ++y)
                for (int x = 0; x < pixels.width; ++x)
                    reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->premultiply();
        }
        return image;
    }

    struct JpegErrors
    {
        // Must stay the first member: JpegErrorExit casts libjpeg's pointer to it back to the
        // whole struct.
        jpeg_error_mgr manager;
        std::jmp_buf jump;
        char message[JMSG_LENGTH_MAX];
    };

    // libjpeg expects this handler not to return, and its default one ends the program. The text
    // is formatted before the jump, while the decoder's state still exists.
    void JpegErrorExit (j_common_ptr info)
    {
        auto* errors = reinterpret_cast<JpegErrors*> (info->err);
        info->err->format_message (info, errors->message);
        std::longjmp (errors->jump, 1);
    }

    // Replaces the default output to stderr. Warnings do not stop decoding, so a JPEG cut short in
    // its pixel data can still give an image.
    void JpegQuiet (j_common_ptr) {}

    // Only plain C data lives in this frame, so that the jump from an error skips nothing
    // that needs cleaning up. The caller owns the pixel rows.
    bool DecodeJpegRows (const void* data, size_t size, std::vector<juce::uint8>& rgb, int& width, int& height,
                         JpegErrors& errors)
    {
        jpeg_decompress_struct info {};
        info.err = jpeg_std_error (&errors.manager);
        // The handlers go in after jpeg_std_error, which fills the whole manager with defaults.
        errors.manager.error_exit = JpegErrorExit;
        errors.manager.output_message = JpegQuiet;
        std::strcpy (errors.message, "unknown error");

        // Set before the first call that can fail; an error comes back here with a non-zero value.
        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
        jpeg_read_header (&info, TRUE);
        // Has to stand between reading the header, which sets a default, and starting. libjpeg has
        // no CMYK to RGB conversion, so such files take the error path.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);

        // The output size is settled once decompression has started, and is tested before the
        // buffer is made from it; the product is widened to 64 bits first.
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
            // Rows are packed without padding: at width 100, row 2 starts at byte 600. Each read
            // moves output_scanline on, which ends the loop.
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
        // Pixels are copied singly because the layouts differ: a row of 5 pixels takes 15 bytes
        // here but 16 in a software image, and setARGB sees to the channel order.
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
    // On Linux and BSD, PNG and JPEG have returned by now, so whatever is left is refused; only
    // other platforms reach the loader below.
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
