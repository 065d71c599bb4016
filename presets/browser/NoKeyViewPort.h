// A viewport that leaves the arrow keys to the list it scrolls: without keysEnabled it
// takes no key, so that the keys move the selection instead of the view.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class NoKeyViewPort : public juce::Viewport
{
public:
    bool keyPressed (const juce::KeyPress& key) override
    {
        return keysEnabled && juce::Viewport::keyPressed (key);
    }

    bool keysEnabled = false;
};
