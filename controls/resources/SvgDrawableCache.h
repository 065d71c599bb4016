// The process-wide cache of parsed SVG pictures, shared by every instance: each SVG text is
// parsed once, keyed by the address of its bytes (a held resource's or the program's own),
// and its drawable is shared by every picture showing it until the last one gives it back.
// The bytes behind a key must stay unchanged while its entry lives. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SvgDrawableCache
{
public:
    // The process's cache while any instance uses it (ProcessWide: the first user makes it,
    // the last one frees it with every drawable); null otherwise.
    static SvgDrawableCache* GetInstance();

    SvgDrawableCache() = default;
    ~SvgDrawableCache() = default;

    // The shared drawable for those bytes (the size is not part of the key); every answer
    // that is not null counts one use the caller gives back. Bytes that are no SVG picture,
    // or one that cannot be parsed safely, give null and a log line, and are not cached.
    juce::DrawableComposite* GetDrawable (const void* data, int size);
    // Gives one use back; the last one deletes the drawable. A drawable the cache does not
    // hold is ignored.
    void Release (juce::DrawableComposite* drawable);
    // Counts one more use; null when the cache does not hold the drawable.
    juce::DrawableComposite* AddReference (juce::DrawableComposite* drawable);

private:
    struct Entry
    {
        std::unique_ptr<juce::DrawableComposite> drawable;
        const void* data = nullptr;
        int uses = 0;
    };

    std::vector<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE (SvgDrawableCache)
};
