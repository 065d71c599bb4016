// A recorded sound the demo layers over its synth at every note: read from a WAV file
// (integer PCM of 8 to 32 bits or 32-bit float, any number of channels, mixed to mono).
#pragma once

#include <memory>
#include <string>
#include <vector>

class DemoSample
{
public:
    // Null when the file cannot be read or is no WAV file this reader understands.
    static std::unique_ptr<DemoSample> Load (const std::string& path);

    const std::vector<float>& GetFrames() const noexcept { return frames; }
    double GetSampleRate() const noexcept                { return sampleRate; }
    const std::string& GetPath() const noexcept          { return path; }

    // Longer recordings are refused: the demo keeps the whole sample in memory.
    static constexpr size_t MaxFrames = 10 * 60 * 48000;

private:
    DemoSample() = default;

    std::vector<float> frames;
    double sampleRate = 0.0;
    std::string path;
};
