#include "controls/resources/FrameMemory.h"
#include <sys/mman.h>
#include <unistd.h>
#if __has_include(<sanitizer/asan_interface.h>)
 #include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
 #define ASAN_POISON_MEMORY_REGION(address, size) ((void) (address), (void) (size))
 #define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void) (address), (void) (size))
#endif

namespace
{
    constexpr size_t hugePageSize = 2 * 1024 * 1024;
    constexpr size_t imageAlignment = 64;
    // Unused bytes before each image: under AddressSanitizer they are poisoned, so a write
    // just past an image or just before it is caught as it would be on the heap.
    constexpr size_t guardBytes = 64;

    size_t RoundUp (size_t value, size_t step)
    {
        return (value + step - 1) / step * step;
    }
}

// An image's pixels inside the block; it keeps the block alive. Drawing and copying work as
// on JUCE's own software images, so a frame is a plain software image to everything else.
class FrameMemory::Pixels : public juce::ImagePixelData
{
public:
    Pixels (FrameMemory& owner, juce::uint8* start, juce::Image::PixelFormat format, int w, int h, int stride)
        : juce::ImagePixelData (format, w, h), memory (&owner), data (start),
          pixelStride (format == juce::Image::RGB ? 3 : (format == juce::Image::ARGB ? 4 : 1)), lineStride (stride)
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
        bitmap.data = data + offset;
        bitmap.size = (size_t) height * (size_t) lineStride - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;
        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    // A copy is an ordinary software image: it owns its pixels and keeps no block alive.
    Ptr clone() override
    {
        juce::Image copy (pixelFormat, width, height, false, juce::SoftwareImageType());
        const juce::Image::BitmapData target (copy, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            std::memcpy (target.getLinePointer (y), data + (size_t) y * (size_t) lineStride, (size_t) (width * pixelStride));
        return copy.getPixelData();
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

private:
    const FrameMemory::Ptr memory;
    juce::uint8* const data;
    const int pixelStride, lineStride;
};

FrameMemory::Ptr FrameMemory::Reserve (juce::int64 totalPixels, int maxImages)
{
    // A row takes at most four bytes a pixel, its padding included; each image starts after
    // its guard, rounded up to the alignment.
    const size_t capacity = RoundUp ((size_t) juce::jmax ((juce::int64) 1, totalPixels) * 4
                                         + (size_t) juce::jmax (0, maxImages) * (guardBytes + imageAlignment),
                                     (size_t) sysconf (_SC_PAGESIZE));
    // Only address space: pages are committed when a frame first writes them.
    void* start = mmap (nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (start == MAP_FAILED)
        return nullptr;
    return new FrameMemory (static_cast<juce::uint8*> (start), capacity);
}

FrameMemory::FrameMemory (juce::uint8* start, size_t size) : base (start), capacity (size)
{
}

FrameMemory::~FrameMemory()
{
    // The guards lie before the last image's end; the memory may be handed out again.
    ASAN_UNPOISON_MEMORY_REGION (base, used);
    if (capacity > 0)
        munmap (base, capacity);
}

juce::Image FrameMemory::AddImage (juce::Image::PixelFormat format, int width, int height)
{
    const int pixelStride = format == juce::Image::RGB ? 3 : (format == juce::Image::ARGB ? 4 : 1);
    const int lineStride = (pixelStride * juce::jmax (1, width) + 3) & ~3;
    const size_t start = RoundUp (used + guardBytes, imageAlignment);
    const size_t size = (size_t) lineStride * (size_t) juce::jmax (1, height);
    if (width <= 0 || height <= 0 || start > capacity || size > capacity - start)
        return {};
    ASAN_POISON_MEMORY_REGION (base + used, start - used);
    used = start + size;

    // A small animation stays in ordinary pages; once it is past the first huge page's worth
    // it is a long one, and the rest of the block is asked for in huge pages, where the
    // system has them.
   #ifdef MADV_HUGEPAGE
    if (! hugePagesAsked && used >= hugePageSize)
    {
        hugePagesAsked = true;
        const auto address = reinterpret_cast<size_t> (base);
        const size_t from = RoundUp (address + used, hugePageSize) - address;
        if (from < capacity)
            madvise (base + from, capacity - from, MADV_HUGEPAGE);
    }
   #endif
    // Fresh pages read as zeros: the image starts cleared.
    return juce::Image (new Pixels (*this, base + start, format, width, height, lineStride));
}

void FrameMemory::Trim()
{
    const size_t keep = RoundUp (used, (size_t) sysconf (_SC_PAGESIZE));
    if (keep < capacity)
        munmap (base + keep, capacity - keep);
    capacity = keep;
}
