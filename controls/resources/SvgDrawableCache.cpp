/*
 * Turns SVG bytes into drawables and counts their users in one list. GetDrawable looks for the
 * address first and parses only on a miss, while AddReference and Release find the entry by its
 * drawable.
 */
#include "controls/resources/SvgDrawableCache.h"
#include "controls/resources/SvgDocument.h"
#include "core/logging/Log.h"
#include "core/ProcessWide.h"

SvgDrawableCache* SvgDrawableCache::GetInstance()
{
    return ProcessWide<SvgDrawableCache>::Get();
}

juce::DrawableComposite* SvgDrawableCache::GetDrawable (const void* data, int size)
{
    for (auto& entry : entries)
    {
        if (entry.data == data)
        {
            ++entry.uses;
            return entry.drawable.get();
        }
    }

    juce::String problem;
    std::unique_ptr<juce::Drawable> parsed;
    if (auto svg = SvgDocument::Read (data, size, problem))
        parsed = juce::Drawable::createFromSVG (*svg);

    auto* drawable = dynamic_cast<juce::DrawableComposite*> (parsed.get());
    if (drawable == nullptr)
    {
        LogText ("SVG picture of " + juce::String (size) + " bytes not shown: "
                 + (problem.isNotEmpty() ? problem : juce::String ("it cannot be parsed")));
        return nullptr;
    }

    // The cast pointer is the same object, so parsed must let go before the entry takes ownership,
    // or the drawable would be deleted twice.
    parsed.release();
    entries.push_back ({ std::unique_ptr<juce::DrawableComposite> (drawable), data, 1 });
    return drawable;
}

void SvgDrawableCache::Release (juce::DrawableComposite* drawable)
{
    const auto entry = std::find_if (entries.rbegin(), entries.rend(),
                                     [drawable] (const Entry& e) { return e.drawable.get() == drawable; });
    if (entry == entries.rend() || --entry->uses > 0)
        return;
    // A reverse iterator's base is one element further on, so step first: for the last of three
    // entries, base is the end and the stepped base is index 2.
    entries.erase (std::next (entry).base());
}

juce::DrawableComposite* SvgDrawableCache::AddReference (juce::DrawableComposite* drawable)
{
    for (auto& entry : entries)
    {
        if (entry.drawable.get() == drawable)
        {
            ++entry.uses;
            return drawable;
        }
    }
    return nullptr;
}
