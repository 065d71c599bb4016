// The module panel's layouts and themes: the arrangements and looks the module offers.
#include "PSContainer.h"
#include "PSLayout.h"
#include "core/logging/Log.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"

juce::String PSContainer::GetThemeName (int index) const
{
    // StringArray checks the range itself, so a negative or too large index gives an empty string.
    return themeNames[index];
}

void PSContainer::SetTheme (const juce::String& themeName)
{
    if (themeName.isEmpty())
        return;
    // Names are compared with case. A module whose manifest lists no themes skips this check, and
    // then every non-empty name is taken.
    if (! themeNames.isEmpty() && ! themeNames.contains (themeName))
    {
        LogText ("PSContainer::SetTheme: the module offers no theme named \"" + themeName + "\"");
        return;
    }

    activeTheme = themeName;
    // The qualified call sets the panel's own control part; unqualified, it would call this method
    // again without end.
    PSComponent::SetTheme (themeName);
    for (auto* control : GetRegisteredComponents())
        control->SetTheme (themeName);

    // The module reads the name through the string's first field, its text pointer.
    if (core.Module != nullptr)
        core.Module->HandleEvent (nullptr, ModuleEvent::ThemeChanged, 0.0, 0, 0, 0, &activeTheme);
}

void PSContainer::ApplyStoredTheme()
{
    const auto& stored = PSPrefs::GetInstance()->activeTheme;
    // A stored name the module does not offer falls back to the default theme. When that is empty
    // too, SetTheme returns at once.
    SetTheme (themeNames.contains (stored) ? stored : defaultTheme);
}

void PSContainer::NotifyMPEModeChanged (bool on)
{
    if (core.Module != nullptr)
    {
        core.Module->HandleEvent (nullptr, ModuleEvent::MPEModeChanged, on ? 1.0 : 0.0, 0, 0, 0, nullptr);
        core.Module->HandleEvent (nullptr, ModuleEvent::MPEAssignmentsChanged, 0.0, 0, 0, 0, nullptr);
    }
    RepaintAllComponents();
}

PSLayout& PSContainer::AddLayout (const juce::String& layoutName, int width, int height)
{
    auto layout = std::make_unique<PSLayout> (core);
    layout->Name = layoutName;
    layout->Width = width;
    layout->Height = height;
    layouts.push_back (std::move (layout));
    // The vector holds pointers, so the reference stays good while later layouts are added, until
    // this one is removed.
    return *layouts.back();
}

PSLayout* PSContainer::FindLayout (const juce::String& layoutName) const
{
    if (layoutName.isEmpty())
        return nullptr;
    for (const auto& layout : layouts)
        if (layout->Name == layoutName)
            return layout.get();
    return nullptr;
}

void PSContainer::RemoveLayout (const juce::String& layoutName)
{
    const auto* found = FindLayout (layoutName);
    // Compared by address, so a later layout of the same name stays. When nothing was found, the
    // null pointer matches no entry and nothing is erased.
    layouts.erase (std::remove_if (layouts.begin(), layouts.end(), [found] (const auto& layout) { return layout.get() == found; }),
                   layouts.end());
}
