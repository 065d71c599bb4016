// One block of memory that holds the frames of an animation one after the other, each of
// them a software image of its own. A long animation's frames are tens of megabytes that
// are written once while the picture is decoded; taken one frame at a time from the heap,
// every fresh 4 KB page of them costs a page fault, and those faults were most of the
// decoding time. Here the address space is reserved once, and past the first 2 MB the rest
// is asked for in huge pages. Only what frames use is ever committed; the tail is given
// back when the animation is complete, and the block lives as long as any of its frames.
#pragma once

#include <juce_graphics/juce_graphics.h>

class FrameMemory : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<FrameMemory>;

    // Reserves room for up to maxImages images of totalPixels pixels in all, whatever their
    // format; null when the system gives no room.
    static Ptr Reserve (juce::int64 totalPixels, int maxImages);
    ~FrameMemory() override;

    // A cleared image in the block, laid out as any software image of its format; an invalid
    // image when it does not fit in the room left.
    juce::Image AddImage (juce::Image::PixelFormat format, int width, int height);
    // Gives back the room after the last image.
    void Trim();

private:
    class Pixels;

    FrameMemory (juce::uint8* start, size_t capacity);

    juce::uint8* const base;
    size_t capacity;
    size_t used = 0;
    bool hugePagesAsked = false;

    JUCE_DECLARE_NON_COPYABLE (FrameMemory)
};
