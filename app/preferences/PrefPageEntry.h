// One built-in page of the settings window: the title its button shows (also the name
// "lastPrefPage" keeps), its button picture, whether this program offers it, and how it is
// made. The window's pages are a list of these, in button order (BuiltInPrefPages).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

class PSCore;

struct PrefPageEntry
{
    juce::String name;
    // The picture file art/preferences/<icon>.svg: grey for the normal button, drawn again
    // in lilac for the pointer over it and for the pressed button.
    juce::String icon;
    // Null: always offered. A page not offered has no button and is never made.
    std::function<bool()> isOffered;
    // The page for this instance; null when it cannot be made here (a module page of the
    // same name is then looked for).
    std::function<std::unique_ptr<juce::Component> (PSCore&)> create;

    bool IsOffered() const { return isOffered == nullptr || isOffered(); }
};
