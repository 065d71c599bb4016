#include "core/text/BundledFonts.h"
#include "core/logging/Log.h"
#include "core/text/PlatformFonts.h"
#include <ZenthaArt.h>
#include <algorithm>

namespace
{
    const char* const bundledFamilyNames[] = { "Liberation Sans", "Arial", "Arial Black", "Arial Unicode MS",
                                               "Trebuchet MS", "Trebuchet" };

    juce::Typeface::Ptr Load (const char* data, int size)
    {
        juce::String problem;
        auto typeface = CreateTypefaceFromFontFile (data, (size_t) size, problem);
        if (typeface == nullptr)
            LogText ("The program's own font of " + juce::String (size) + " bytes is not used: " + problem);
        return typeface;
    }

    // Released when JUCE shuts down, as JUCE's own typeface cache is. Kept in a plain static,
    // the faces and the glyphs they cache would outlive JUCE's leak checks and be reported
    // as leaked at exit.
    class BundledTypefaces : private juce::DeletedAtShutdown
    {
    public:
        ~BundledTypefaces() override { clearSingletonInstance(); }

        const juce::Typeface::Ptr regular = Load (ZenthaArt::LiberationSansRegular_ttf, ZenthaArt::LiberationSansRegular_ttfSize);
        const juce::Typeface::Ptr bold = Load (ZenthaArt::LiberationSansBold_ttf, ZenthaArt::LiberationSansBold_ttfSize);

        // Fonts are looked up on any thread that draws text; the singleton's lock makes the
        // faces once.
        JUCE_DECLARE_SINGLETON (BundledTypefaces, false)
    };
}

JUCE_IMPLEMENT_SINGLETON (BundledTypefaces)

juce::Typeface::Ptr FindBundledTypeface (const juce::String& typefaceName, const juce::String& typefaceStyle)
{
    const auto known = std::any_of (std::begin (bundledFamilyNames), std::end (bundledFamilyNames),
                                    [&] (const char* name) { return typefaceName.equalsIgnoreCase (name); });
    if (! known)
        return nullptr;

    const auto* typefaces = BundledTypefaces::getInstance();
    const bool heavy = typefaceStyle.containsIgnoreCase ("bold") || typefaceStyle.containsIgnoreCase ("black")
                       || typefaceName.containsIgnoreCase ("black");
    return heavy ? typefaces->bold : typefaces->regular;
}
