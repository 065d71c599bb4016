// The picture size that PNG, JPEG and GIF bytes declare, read the way JUCE's decoders read
// it, before they are decoded. The decoders allocate whatever size a picture declares, so a
// damaged or forged header of a few bytes can ask for terabytes and crash the program.
#pragma once

#include <juce_core/juce_core.h>
#include <optional>
#include <utility>

namespace PictureSize
{
    constexpr int MaxSide = 16384;
    constexpr juce::int64 MaxPixels = 32 * 1024 * 1024;

    // Why the bytes must not be decoded; empty when their declared size is within the
    // limits or they are not PNG, JPEG or GIF (which the decoders then refuse themselves).
    juce::String FindProblem (const void* data, size_t size);

    // The width and height a PNG's header declares, which its decoded picture has; none
    // for other bytes.
    std::optional<std::pair<int, int>> DeclaredPngSize (const void* data, size_t size);
}
