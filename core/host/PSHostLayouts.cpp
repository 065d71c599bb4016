// The host object's layout and theme operations.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/host/ModuleText.h"
#include "core/logging/Log.h"
#include "editor/PSLayout.h"
#include <cstring>

using HostLookup::PanelOf;

// Without a panel the call does nothing, and the caller isn't told.
void PSHost::AddLayout (const char* name, int width, int height)
{
    if (auto* panel = PanelOf (Owner))
        panel->AddLayout (TextFromModule (name), width, height);
}

void PSHost::RemoveLayout (const char* name)
{
    if (auto* panel = PanelOf (Owner))
        panel->RemoveLayout (TextFromModule (name));
}

// The result tells whether the layout exists, not whether the control was added: an unknown handle
// is only logged and still gives true. False means no panel or no layout of that name.
bool PSHost::AddControlToLayout (const char* layoutName, int handle, int x, int y)
{
    auto* panel = PanelOf (Owner);
    auto* layout = panel != nullptr ? panel->FindLayout (TextFromModule (layoutName)) : nullptr;
    if (layout == nullptr)
        return false;
    if (! layout->AddControlByHandle (handle, x, y))
        LogText ("PSHost::AddControlToLayout: no control with handle " + juce::String (handle));
    return true;
}

void PSHost::SelectLayout (const char* name)
{
    // Selecting the name already held does nothing, so this call can't be used to apply the
    // current layout again. A null or empty name leaves the selection as it is.
    if (name == nullptr || name[0] == 0 || std::strcmp (name, LayoutName) == 0)
        return;
    // The name must fit with its terminating zero: a buffer of 32 bytes would take 31 characters,
    // and a longer name is refused whole, not cut. The bound also keeps strnlen from reading
    // further than needed. sizeof works here only while LayoutName is an array.
    const auto length = strnlen (name, sizeof (LayoutName));
    if (length >= sizeof (LayoutName))
        return;

    // From here on the name counts as selected, even when no layout has it.
    std::memcpy (LayoutName, name, length + 1);

    // The panel is asked for after the name is stored, so a selection made without a panel is
    // still remembered.
    auto* panel = PanelOf (Owner);
    if (panel == nullptr)
        return;
    if (auto* layout = panel->FindLayout (TextFromModule (name)))
        layout->Apply();
    else
        LogText ("PSHost::SelectLayout: no layout named \"" + TextFromModule (name) + "\"");
}

void PSHost::SetTheme (const char* name)
{
    if (auto* panel = PanelOf (Owner))
        panel->SetTheme (TextFromModule (name));
}
