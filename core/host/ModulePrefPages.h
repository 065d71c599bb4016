// The module's own pages for the settings window, in the order the module added them
// (the same page may be listed twice), and whether they come before the built-in pages.
// The pages belong to the module; the settings window shows the list when it opens.
#pragma once

#include <juce_core/juce_core.h>
#include <functional>

class PrefPage;

class ModulePrefPages
{
public:
    // A null page is no page.
    void Add (PrefPage* page)    { if (page != nullptr) Pages.add (page); }
    // The first occurrence only; an absent page changes nothing.
    void Remove (PrefPage* page)
    {
        const auto index = Pages.indexOf (page);
        if (index < 0)
            return;
        Pages.remove (index);
        if (OnRemoved != nullptr)
            OnRemoved (page);
    }

    juce::Array<PrefPage*> Pages;
    bool PagesFirst = false;
    // Told of every page taken out; the settings window drops a copy of it on screen.
    std::function<void (PrefPage*)> OnRemoved;
};
