// SVG panel art as the packer prepares it: placeholders filled in, text turned into outlines
// drawn with the packed fonts (so a picture looks the same on every machine, whatever fonts
// it has), and pictures rendered to PNG for the bitmap sets.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace SvgArt
{
    // What is wrong with a picture, in words for the person who drew it.
    struct Error
    {
        juce::String message;
    };

    using Values = std::map<juce::String, juce::String>;

    // The packed fonts by lower-case name; SVG text must name one of them.
    using Fonts = std::map<juce::String, juce::Typeface::Ptr>;

    // The names of the ${name} placeholders in the text, each once, in order of first use.
    juce::StringArray PlaceholderNames (const juce::String& text);

    // Replaces every ${name} placeholder; a placeholder without a value throws.
    juce::String FillPlaceholders (const juce::String& text, const Values& values);

    // A checked picture: an <svg> root whose width and height equal its viewBox size (the
    // host sizes an SVG picture by its viewBox), with every <text> already turned into a path.
    class Picture
    {
    public:
        Picture (const juce::String& svgText, const Fonts& fonts);

        // One line without an XML header, so the host's SVG test sees "svg" at the start.
        juce::String ToText() const;

        // The picture at scale times its viewBox size, as PNG file bytes.
        juce::MemoryBlock RenderPng (float scale) const;

    private:
        std::unique_ptr<juce::XmlElement> svg;
        juce::Rectangle<float> viewBox;
    };
}
