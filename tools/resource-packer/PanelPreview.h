// Draws the panel the way the host shows it, from a packed resource file and the manifest's
// "layout", so that art can be judged without starting the host.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace PanelPreview
{
    // The panel in the given theme (empty: the default theme) at scale times its layout size.
    // On failure the image is invalid and error says why.
    juce::Image Render (const juce::ValueTree& resourceFile, const juce::var& layout,
                        const juce::String& theme, float scale, juce::String& error);
}
