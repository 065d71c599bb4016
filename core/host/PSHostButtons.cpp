// The host object's operations on push buttons, toggles and switches. None of them calls
// the module back or tells the host parameter: values and states set here reach no
// listener.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/host/ModuleText.h"
#include "core/PSCore.h"
#include "core/text/TextHelpers.h"
#include "controls/PSButton.h"
#include "controls/PSSwitch.h"
#include "controls/PSToggle.h"

using HostLookup::Find;

namespace
{
    // A picture name through the manifest: "overlay" first, then "image" when asked.
    ResourceId ResolvePicture (const PSComponent& control, const char* name, bool alsoImages)
    {
        // A control outside any panel has no manifest to search, so it gets the all-zero id, the
        // same as for an unknown name.
        auto* panel = control.GetContainer();
        if (panel == nullptr)
            return {};
        const auto text = TextFromModule (name);
        auto id = panel->FindResourceID (text, "overlay");
        // The second search runs only when the first found nothing, so an overlay wins over an
        // image of the same name.
        if (id.IsZero() && alsoImages)
            id = panel->FindResourceID (text, "image");
        return id;
    }

    // State 0 takes only a resolved name; states 1-3 take the id even when all zero, which
    // clears the picture.
    bool AcceptsPicture (const ResourceId& id, int state)
    {
        // An all-zero id is refused for state 0 but accepted for state 2, where it removes the
        // picture. State 4 or -1 is refused whatever the id.
        return (state == 0 && ! id.IsZero()) || (state >= 1 && state <= 3);
    }
}

//==============================================================================
int PSHost::CreateButton (ModuleControl* control)
{
    // No pointer to the button is kept here; from now on the module reaches it through the
    // returned handle.
    return AdoptControl (*new PSButton (static_cast<PSCore*> (Owner)), control);
}

void PSHost::SetButtonImage (int handle, const char* name)
{
    // An unresolved name leaves the present picture. The class-qualified call runs PSButton's own
    // SetStateImage, even if the object found belongs to a derived class that overrides it.
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
        if (const auto id = ResolvePicture (*button, name, true); ! id.IsZero())
            button->PSButton::SetStateImage (id, 0);
}

void PSHost::SetButtonStateImage (int handle, const char* name, int state)
{
    // The same lookup as SetButtonImage, but AcceptsPicture decides: an unknown name clears the
    // picture in states 1 to 3 and changes nothing in state 0.
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
        if (const auto id = ResolvePicture (*button, name, true); AcceptsPicture (id, state))
            button->PSButton::SetStateImage (id, state);
}

void PSHost::SetButtonAutoRepeat (int handle, bool repeat)
{
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
        button->SetAutoRepeat (repeat);
}

void PSHost::SetButtonContentVisible (int handle, bool shown)
{
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
        button->SetContentVisible (shown);
}

void PSHost::SetButtonContentArea (int handle, const int area[4])
{
    // The array is read below without further checks, so a non-null pointer must lead to four
    // ints.
    if (area == nullptr)
        return;
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
    {
        // A width of 0 resets the whole area: { 10, 5, 0, 20 } is passed on as four zeros, not as
        // an empty area at 10, 5.
        if (area[2] == 0)
            button->SetContentArea (0, 0, 0, 0);
        else
            button->SetContentArea (area[0], area[1], area[2], area[3]);
    }
}

void PSHost::SetButtonFont (int handle, const char* typeface, int size, bool bold, bool italic)
{
    // The module gives whole sizes; the control takes a float.
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
        button->SetFont (TextFromModule (typeface), (float) size, bold, italic);
}

void PSHost::SetButtonText (int handle, const char* text)
{
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
        button->SetText (TextFromModule (text));
}

void PSHost::SetButtonTextJustification (int handle, int justificationCode)
{
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
    {
        // Starts with no flags set; the helper fills it in by reference, and the bare flags are
        // passed on.
        juce::Justification justification (0);
        JustificationFromCode (justification, justificationCode);
        button->SetTextJustification (justification.getFlags());
    }
}

void PSHost::SetButtonDragAcross (int handle, bool on)
{
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
        button->SetDragAcross (on);
}

void PSHost::SetButtonTextColor (int handle, int argb)
{
    // An opaque colour is negative as a signed int; the cast keeps its bits, so -1 becomes
    // 0xFFFFFFFF, opaque white.
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
        button->SetTextColour ((juce::uint32) argb);
}

void PSHost::SetButtonStateTextColor (int handle, int argb, int state)
{
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
        button->SetStateTextColour ((juce::uint32) argb, state);
}

bool PSHost::StartFileDrag (int handle, const char* path)
{
    // The false tells JUCE that the target may not move the file, so the original stays in place.
    // The button is named as the source of the drag.
    if (const auto found = Find<PSButton> (Owner, handle); auto* button = found.get())
        return juce::DragAndDropContainer::performExternalDragDropOfFiles ({ TextFromModule (path) }, false, button);
    return false;
}

//==============================================================================
int PSHost::CreateSwitch (ModuleControl* control, int defaultValue)
{
    auto* newSwitch = new PSSwitch (static_cast<PSCore*> (Owner));
    const int handle = AdoptControl (*newSwitch, control);
    // The range comes before the value because a JUCE slider limits a new value to the range it
    // has. The step of 1.0 keeps the switch on whole positions.
    newSwitch->setRange (0.0, PSSwitch::UnskinnedMaximum, 1.0);
    newSwitch->setValue (defaultValue, juce::dontSendNotification);
    // Setting the value does not set the default, so the starting position is given to both.
    newSwitch->SetDefault (defaultValue);
    return handle;
}

int PSHost::GetSwitchPositionCount (int handle)
{
    // Find asks for a PSSwitch, so 0 also answers a handle for which no switch is found.
    if (const auto held = Find<PSSwitch> (Owner, handle); auto* found = held.get())
        return found->GetPositionCount();
    return 0;
}

void PSHost::SetSwitchDragSensitivity (int handle, double sensitivity)
{
    if (const auto held = Find<PSSwitch> (Owner, handle); auto* found = held.get())
        found->SetDragSensitivity (sensitivity);
}

void PSHost::SetSwitchDefault (int handle, int value)
{
    if (const auto held = Find<PSSwitch> (Owner, handle); auto* found = held.get())
        found->SetDefault (value);
}

//==============================================================================
int PSHost::CreateToggle (ModuleControl* control, bool initialState, int radioGroupId)
{
    // The radio group is given at construction, so it is in place before the control is adopted
    // and its first state is set.
    auto* toggle = new PSToggle (static_cast<PSCore*> (Owner), radioGroupId);
    const int handle = AdoptControl (*toggle, control);
    // The default is a number, 1.0 for on and 0.0 for off, while the state set next is a bool;
    // both come from the same argument, so they agree at the start.
    toggle->SetDefaultValue (initialState ? 1.0 : 0.0);
    toggle->SetInitialState (initialState);
    return handle;
}

void PSHost::SetToggleOverlayImage (int handle, const char* name, int state)
{
    // Toggles search the overlays alone: a name listed only as an image counts as unknown and, in
    // states 1 to 3, clears the picture.
    if (const auto found = Find<PSToggle> (Owner, handle); auto* toggle = found.get())
        if (const auto id = ResolvePicture (*toggle, name, false); AcceptsPicture (id, state))
            toggle->SetStateImage (id, state);
}

void PSHost::SetToggleOnTextColor (int handle, int red, int green, int blue, int alpha, int state)
{
    // The module gives four separate components here, not the packed number used for button text,
    // so they are joined into one ARGB value first.
    if (const auto found = Find<PSToggle> (Owner, handle); auto* toggle = found.get())
        toggle->SetOnTextColour (HostLookup::ArgbFromRgba (red, green, blue, alpha), state);
}
