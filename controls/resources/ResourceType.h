// The kind of a module resource, kept as an integer in each resource: a resource file may
// carry codes this program does not know, and those are stored and handed out unchanged.
#pragma once

namespace ResourceType
{
    // A resource whose reading failed; a successful load never keeps one.
    constexpr int Empty = 0;
    // A raster image file in a format JUCE decodes, or SVG text.
    constexpr int Image = 1;
    // A skin definition.
    constexpr int Skin = 4;
    // A font; registered as a typeface and then dropped.
    constexpr int Font = 6;
}
