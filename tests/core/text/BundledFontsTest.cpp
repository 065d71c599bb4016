// The program's own fonts and the font names they stand in for.
#include <gtest/gtest.h>
#include "core/text/BundledFonts.h"

TEST (BundledFonts, CommonFontNamesGetTheShippedFaces)
{
    // A null face means the name is not one the program stands in for, and the lookup must return
    // null.
    struct Case { const char* name; const char* style; const char* face; };
    // Names match whatever their case. Bold and Black give the bold face, whether the word is in
    // the style or, as in "Arial Black", in the name; an italic alone falls back to Regular.
    // "<Regular>" is JUCE's own placeholder for the default style.
    const Case cases[] = {
        { "Arial", "Regular", "Regular" },
        { "Arial", "<Regular>", "Regular" },
        { "arial", "Italic", "Regular" },
        { "Arial", "Bold", "Bold" },
        { "Arial", "Bold Italic", "Bold" },
        { "Arial", "Black", "Bold" },
        { "Arial Black", "Regular", "Bold" },
        { "Arial Unicode MS", "Regular", "Regular" },
        { "Trebuchet MS", "Bold", "Bold" },
        { "Trebuchet", "", "Regular" },
        { "Liberation Sans", "Regular", "Regular" },
        { "Courier New", "Regular", nullptr },
        { "Arial Narrow", "Regular", nullptr },
        { "", "Regular", nullptr },
    };

    for (const auto& c : cases)
    {
        const auto typeface = FindBundledTypeface (c.name, c.style);
        SCOPED_TRACE (juce::String (c.name) + " " + c.style);
        if (c.face == nullptr)
        {
            EXPECT_EQ (typeface, nullptr);
            // There is no typeface to look at further.
            continue;
        }
        ASSERT_NE (typeface, nullptr);
        // The typeface carries its real name, not the one asked for.
        EXPECT_EQ (typeface->getName(), "Liberation Sans");
        EXPECT_EQ (typeface->getStyle(), c.face);
        // A real outline font: text has width, and bold text is wider.
        EXPECT_GT (juce::Font (typeface).withHeight (20.0f).getStringWidthFloat ("Hello"), 30.0f);
    }

    // Compares pointers: both names must yield the same typeface object, not two equal ones.
    EXPECT_EQ (FindBundledTypeface ("Arial", "Regular"), FindBundledTypeface ("Trebuchet MS", "Regular"));
    EXPECT_GT (juce::Font (FindBundledTypeface ("Arial", "Bold")).getStringWidthFloat ("Hello"),
               juce::Font (FindBundledTypeface ("Arial", "Regular")).getStringWidthFloat ("Hello"));
}
