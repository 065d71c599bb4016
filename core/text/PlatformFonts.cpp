/*
 * Turns font file bytes into a typeface, answering a refusal with null and a reason. On Linux and
 * BSD the bytes must first pass a trial opening with FreeType; JUCE then makes the typeface, and
 * its result is checked as well.
 */
#include "core/text/PlatformFonts.h"
#include <limits>

#if JUCE_LINUX || JUCE_BSD
 #include <ft2build.h>
 #include FT_FREETYPE_H

namespace
{
    // What JUCE's FreeType typeface relies on without checking: a face FreeType could open,
    // with outlines to draw, a height to divide by and a character map to select.
    juce::String FindFontProblem (const void* data, size_t size)
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType (&library) != 0)
            return "FreeType is not available";

        juce::String problem;
        // Stays null when the opening fails, which the cleanup below relies on.
        FT_Face face = nullptr;
        if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) != 0)
            problem = "FreeType does not read it as a font";
        else if (! FT_IS_SCALABLE (face) || face->ascender == face->descender)
            problem = "it has no outlines";
        else if (face->num_charmaps < 1)
            problem = "it has no character map";

        if (face != nullptr)
            FT_Done_Face (face);
        // Comes after the face is released, because a face belongs to its library.
        FT_Done_FreeType (library);
        return problem;
    }
}
#endif

juce::Typeface::Ptr CreateTypefaceFromFontFile (const void* data, size_t size, juce::String& problem)
{
    // A reason left from an earlier call must not survive a success.
    problem.clear();
    // The upper limit keeps the later cast to FreeType's signed length from turning negative.
    if (data == nullptr || size == 0 || size > (size_t) std::numeric_limits<long>::max())
    {
        problem = "it holds no font file";
        return nullptr;
    }

   #if JUCE_LINUX || JUCE_BSD
    problem = FindFontProblem (data, size);
    if (problem.isNotEmpty())
        return nullptr;
   #endif

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, size);
    if (typeface == nullptr || typeface->getName().isEmpty())
    {
        problem = "the system cannot read it";
        return nullptr;
    }
    return typeface;
}
