// What animated pictures cost: decoding a 60-image 400 × 400 GIF with our reader against
// giflib's DGifSlurp of the same file (which only unpacks colour indexes: the floor), and
// painting one animation tick of the image control at 100 % and 150 % zoom. Run by hand
// under a display (xvfb-run -a), never by ctest.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <cstring>
#include <map>
#include "GifWriter.h"
#include "controls/PSImage.h"
#include "controls/resources/AnimatedGifLoader.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

namespace
{
    constexpr int gifSide = 400, gifImages = 60;

    // A smooth pattern of 200 colours, as drawn art compresses; after the first image each
    // one repaints a moving 240 × 240 square, a fifth of its pixels transparent, so that
    // every later frame is composited over the one before.
    juce::MemoryBlock MakeBenchGif()
    {
        GifWriter::Colours colours;
        for (int i = 0; i < 200; ++i)
            colours.push_back ((juce::uint32) ((i * 5) << 16 | (255 - i) << 8 | (i * 37) % 256));
        GifWriter gif (gifSide, gifSide, colours);
        for (int n = 0; n < gifImages; ++n)
        {
            GifWriter::Image image;
            const int side = n == 0 ? gifSide : 240;
            const int offset = n == 0 ? 0 : (n * 7) % (gifSide - side);
            image.area = { offset, offset / 2, side, side };
            image.transparentIndex = n == 0 ? -1 : 199;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                {
                    int index = ((x / 6 + y / 9 + n) % 40) * 4 + (x + y) / 160;
                    if (n > 0 && (x / 8 + y / 8) % 5 == 0)
                        index = 199;
                    image.indexes.push_back ((juce::uint8) juce::jlimit (0, 199, index));
                }
            gif.AddImage (image);
        }
        return gif.Finish();
    }

    const juce::MemoryBlock& BenchGif()
    {
        static const auto bytes = MakeBenchGif();
        return bytes;
    }

    struct GiflibSource
    {
        const juce::uint8* data;
        size_t size, position = 0;
    };

    int ReadForGiflib (GifFileType* file, GifByteType* buffer, int count)
    {
        auto& source = *static_cast<GiflibSource*> (file->UserData);
        const auto n = (size_t) juce::jmin ((size_t) count, source.size - source.position);
        std::memcpy (buffer, source.data + source.position, n);
        source.position += n;
        return (int) n;
    }

    // The images giflib unpacks; -1 when it refuses the file.
    int SlurpWithGiflib (const juce::MemoryBlock& bytes)
    {
        GiflibSource source { static_cast<const juce::uint8*> (bytes.getData()), bytes.getSize() };
        int error = 0;
        auto* file = DGifOpen (&source, ReadForGiflib, &error);
        if (file == nullptr)
            return -1;
        const int images = DGifSlurp (file) == GIF_OK ? file->ImageCount : -1;
        DGifCloseFile (file, &error);
        return images;
    }

    int DecodeWithOurs (const juce::MemoryBlock& bytes)
    {
        juce::MemoryInputStream in (bytes, false);
        juce::Array<juce::Image> frames;
        juce::String problem;
        AnimatedGifLoader::LoadFrames (in, frames, problem);
        return frames.size();
    }

    void BM_GifDecodeGiflibSlurp (benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (SlurpWithGiflib (BenchGif()));
    }

    void BM_GifDecodeOurs (benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (DecodeWithOurs (BenchGif()));
    }

    // One tick of a running 60-frame animation and the repaint it asks for, at a zoom in percent.
    void BM_AnimationTickPaint (benchmark::State& state)
    {
        const float zoom = (float) state.range (0) / 100.0f;
        PSCore core (nullptr);
        core.CreateHost (ModuleInterface::HostApiLevel);
        auto* image = dynamic_cast<PSImage*> (core.Gui->GetContainer().FindComponentByHandle (
                                                  core.Host->CreateImage (nullptr, true)).get());
        image->setBounds (0, 0, gifSide, gifSide);
        image->LoadImageData (BenchGif().getData(), (int) BenchGif().getSize());
        image->PlayAnimation (0, true, 1000, 0);
        const int side = juce::roundToInt (gifSide * zoom);
        juce::Image canvas (juce::Image::ARGB, side, side, true);
        for (auto _ : state)
        {
            image->timerCallback();
            juce::Graphics g (canvas);
            g.addTransform (juce::AffineTransform::scale (zoom));
            image->paintEntireComponent (g, false);
        }
        image->StopAnimation();
    }
}

BENCHMARK (BM_GifDecodeGiflibSlurp)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GifDecodeOurs)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_AnimationTickPaint)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);

namespace
{
    // Keeps each benchmark's time per iteration for the ratio printed at the end.
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            // With repetitions the medians stand for the benchmarks.
            for (const auto& run : runs)
                if (run.aggregate_name.empty() || run.aggregate_name == "median")
                    times[run.run_name.function_name] = run.GetAdjustedRealTime();
            benchmark::ConsoleReporter::ReportRuns (runs);
        }
        std::map<std::string, double> times;
    };
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // Both readers must see the same 60 images, or the comparison means nothing.
    const int ours = DecodeWithOurs (BenchGif()), theirs = SlurpWithGiflib (BenchGif());
    std::printf ("GIF of %d bytes: %d frames decoded, %d images unpacked by giflib\n",
                 (int) BenchGif().getSize(), ours, theirs);
    if (ours != gifImages || theirs != gifImages)
        return 1;

    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    const auto floor = reporter.times["BM_GifDecodeGiflibSlurp"];
    if (floor > 0.0)
        std::printf ("decode ratio, ours / DGifSlurp: %.2f (goal: at most 2)\n", reporter.times["BM_GifDecodeOurs"] / floor);
    benchmark::Shutdown();
    return 0;
}
