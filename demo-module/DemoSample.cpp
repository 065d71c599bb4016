/*
 * Reads a RIFF/WAVE file of integer or 32-bit float samples into a mono float sample that keeps
 * the file's rate and path. Load walks the chunks in file order: the format chunk has to come
 * before the data chunk, others are skipped, and the first data chunk ends the walk. DecodeSample
 * scales each channel's value before the channels are averaged. Unreadable or unsupported input
 * gives null.
 */
#include "DemoSample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace
{
    uint32_t ReadU32 (const unsigned char* p) noexcept { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t) p[3] << 24); }
    uint16_t ReadU16 (const unsigned char* p) noexcept { return (uint16_t) (p[0] | (p[1] << 8)); }

    constexpr uint16_t pcmFormat = 1;
    constexpr uint16_t floatFormat = 3;
    constexpr uint16_t extensibleFormat = 0xfffe;

    // One sample of the given width at p, as -1..1.
    float DecodeSample (const unsigned char* p, int bytesPerSample, bool isFloat) noexcept
    {
        if (isFloat)
        {
            float value;
            const uint32_t bits = ReadU32 (p);
            std::memcpy (&value, &bits, sizeof (value));
            // A NaN or infinity would spoil the whole frame's sum, so it counts as silence.
            return std::isfinite (value) ? value : 0.0f;
        }
        switch (bytesPerSample)
        {
            // 8-bit samples are unsigned around 128: byte 0 gives -1, 128 gives 0.
            case 1:  return ((int) p[0] - 128) / 128.0f;
            case 2:  return (int16_t) ReadU16 (p) / 32768.0f;
            // The three bytes fill the top of a 32-bit word so that their sign bit becomes its
            // sign bit: ff ff ff becomes -256, or -1/8388608.
            case 3:  return (float) ((int32_t) ((uint32_t) p[0] << 8 | (uint32_t) p[1] << 16 | (uint32_t) p[2] << 24) / 2147483648.0);
            default: return (float) ((int32_t) ReadU32 (p) / 2147483648.0);
        }
    }
}

std::unique_ptr<DemoSample> DemoSample::Load (const std::string& path)
{
    std::ifstream in (path, std::ios::binary | std::ios::ate);
    // The stream opens at its end, so the position is the size; a failed open gives -1, clamped to
    // 0, and the header read then fails.
    const auto fileSize = (uint64_t) std::max<std::streamoff> (0, in.tellg());
    in.seekg (0);
    unsigned char header[12];
    if (! in.read (reinterpret_cast<char*> (header), sizeof (header))
        || std::memcmp (header, "RIFF", 4) != 0 || std::memcmp (header + 8, "WAVE", 4) != 0)
        return nullptr;

    uint16_t format = 0, channels = 0, bitsPerSample = 0;
    uint32_t rate = 0;
    bool haveFormat = false;

    unsigned char chunk[8];
    while (in.read (reinterpret_cast<char*> (chunk), sizeof (chunk)))
    {
        const uint32_t size = ReadU32 (chunk + 4);
        if (std::memcmp (chunk, "fmt ", 4) == 0)
        {
            unsigned char fmt[40] {};
            if (size < 16 || ! in.read (reinterpret_cast<char*> (fmt), std::min<uint32_t> (size, sizeof (fmt))))
                return nullptr;
            format = ReadU16 (fmt);
            channels = ReadU16 (fmt + 2);
            rate = ReadU32 (fmt + 4);
            bitsPerSample = ReadU16 (fmt + 14);
            // The extensible format keeps the real code at offset 24, so the chunk needs at least
            // 26 bytes.
            if (format == extensibleFormat && size >= 26)
                format = ReadU16 (fmt + 24);
            haveFormat = true;
            // Chunks are padded to even length: of a 41-byte chunk 40 are read and 2 skipped.
            in.seekg ((std::streamoff) (size - std::min<uint32_t> (size, sizeof (fmt)) + (size & 1)), std::ios::cur);
            continue;
        }

        if (std::memcmp (chunk, "data", 4) != 0)
        {
            in.seekg ((std::streamoff) size + (size & 1), std::ios::cur);
            continue;
        }

        const bool isFloat = format == floatFormat && bitsPerSample == 32;
        const int bytesPerSample = bitsPerSample / 8;
        // Nonzero channels and sample width also keep frameBytes from being zero in the division
        // below.
        if (! haveFormat || channels == 0 || rate == 0 || bitsPerSample % 8 != 0
            || ! (isFloat || (format == pcmFormat && bytesPerSample >= 1 && bytesPerSample <= 4)))
            return nullptr;

        // A header may claim more than the file holds: never reserve more than is there.
        const uint64_t available = fileSize - std::min<uint64_t> (fileSize, (uint64_t) in.tellg());
        const size_t frameBytes = (size_t) bytesPerSample * channels;
        const size_t numFrames = (size_t) std::min<uint64_t> (std::min<uint64_t> (size, available) / frameBytes, MaxFrames);
        std::vector<unsigned char> bytes (numFrames * frameBytes);
        in.read (reinterpret_cast<char*> (bytes.data()), (std::streamsize) bytes.size());
        // After a short read only whole frames count.
        const size_t framesRead = (size_t) in.gcount() / frameBytes;

        std::unique_ptr<DemoSample> sample (new DemoSample());
        sample->frames.resize (framesRead);
        for (size_t i = 0; i < framesRead; ++i)
        {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += DecodeSample (bytes.data() + i * frameBytes + (size_t) c * bytesPerSample, bytesPerSample, isFloat);
            sample->frames[i] = sum / channels;
        }
        sample->sampleRate = rate;
        sample->path = path;
        // An empty data chunk still gives a sample, with no frames.
        return sample;
    }
    return nullptr;
}
