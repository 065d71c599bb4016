// The host object's operations on a control of any kind, and the steps every create
// slot shares. A control is found by its handle in the panel's registry and held for the
// length of the slot (HostLookup.h).
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/processor/AutoParameter.h"
#include "core/host/ModuleText.h"
#include "core/PSCore.h"
#include "controls/PSComponent.h"
#include "controls/updates/ThreadSafeTessaryComponentManager.h"
#include "controls/updates/TSUpdaters.h"
#include <cstring>

using HostLookup::FindControl;
using HostLookup::OnMessageThread;

namespace
{
    // The operations meant for the message thread run at once there; asked for on another
    // thread they wait in the update queue, so that only the message thread touches a
    // component. Calls with the same operation number for one control replace each other;
    // a number below 0 keeps every call.
    void RunOnMessageThread (PSComponent& control, int operation, std::function<void (PSComponent&)> call)
    {
        // The control is handed to the call as its argument, not captured by it, so the same
        // function object serves the direct and the queued path.
        if (OnMessageThread())
            call (control);
        else
            control.QueueUpdate (std::make_unique<TSControlCall> (&control, operation, std::move (call)));
    }

    // For calls that must not replace each other. Adding child A and then child B to one parent
    // has to run twice; under a shared number B's call would push out A's.
    constexpr int KeepEveryCall = -1;

    // A fixed-size text field of the module's object, which need not hold a terminator.
    template <size_t size>
    juce::String TextFromField (const char (&field)[size])
    {
        // strnlen stops at the end of the array when the field is full, and the std::string
        // supplies the terminator that a C string needs. A four-byte field filled with "abcd"
        // gives "abcd" and reads nothing beyond it.
        return TextFromModule (std::string (field, strnlen (field, size)).c_str());
    }
}

// The shared last step of the create slots: ties the control to the module's object, takes over
// its names, registers it and answers the handle. The caller passes a control made with new and
// does not delete it here.
int PSHost::AdoptControl (PSComponent& control, ModuleControl* moduleControl)
{
    control.SetModuleControl (moduleControl);
    // A module may create a control without an object of its own; the control then keeps the names
    // it was built with.
    if (moduleControl != nullptr)
    {
        control.SetName (TextFromField (moduleControl->name));
        control.SetDisplayName (TextFromField (moduleControl->displayName));
    }

    // Reaches the panel through Owner and its Gui without a test, so a create slot needs both to
    // exist when it is called.
    auto& panel = static_cast<PSCore*> (Owner)->Gui->GetContainer();
    panel.RegisterComponent (&control);
    // A control without a component is still registered and gets its handle; there is just nothing
    // to show in the panel.
    if (auto* component = control.GetComponent())
        panel.addAndMakeVisible (component);
    return control.GetHandle();
}

// The order of the steps depends on notifyHost. When false, the parameter is set first and the
// control after it; when true, the control is set first and then tells the host. An unknown handle
// changes nothing.
void PSHost::SetValue (int handle, double value, bool notifyHost)
{
    const auto found = FindControl (Owner, handle);
    auto* control = found.get();
    if (control == nullptr)
        return;

    // What the module sets shows no value tooltip.
    control->SuppressNextValueTooltip();

    // Unless the host is to hear of it, the parameter follows quietly; it sets the control
    // (and tells the module) only when the proportion changed.
    auto* parameter = control->GetHostParameter();
    // The parameter works with the normalized proportion, so the control converts the value first;
    // the control itself is given the plain value below.
    if (! notifyHost && parameter != nullptr)
        parameter->setValue ((float) control->ValueToNormalized (value));

    // Runs in both cases and does not rely on the parameter: a control with no parameter, or one
    // whose proportion did not change, still gets the value.
    control->SetValueThreadSafe (value, true, false, false);

    // NotifyHost is given no value, so this has to come after the control was set.
    if (notifyHost && parameter != nullptr)
        control->NotifyHost();
}

// On the message thread the answer is what AddChild reports. On another thread the work is queued
// and the answer only says whether both controls have a component.
bool PSHost::AddChildControl (int parentHandle, int childHandle)
{
    const auto parent = FindControl (Owner, parentHandle);
    const auto child = FindControl (Owner, childHandle);
    if (parent.get() == nullptr || child.get() == nullptr)
        return false;

    if (OnMessageThread())
        return parent->AddChild (child.get());

    // The lambda captures a reference taken from the child's hold, not a bare pointer, because the
    // hold in this method ends on return while the queued call may run later.
    parent->QueueUpdate (std::make_unique<TSControlCall> (parent.get(), KeepEveryCall,
                                                          [child = child.GetReference()] (PSComponent& p) { p.AddChild (child.get()); }));
    // The queued call has not reported anything yet, so true here does not mean that the child was
    // added.
    return parent->GetComponent() != nullptr && child->GetComponent() != nullptr;
}

// Takes the same two paths as AddChildControl. Both queue with KeepEveryCall, so an add followed
// by a remove of the same child leaves two calls waiting and neither cancels the other.
bool PSHost::RemoveChildControl (int parentHandle, int childHandle)
{
    const auto parent = FindControl (Owner, parentHandle);
    const auto child = FindControl (Owner, childHandle);
    if (parent.get() == nullptr || child.get() == nullptr)
        return false;

    if (OnMessageThread())
        return parent->RemoveChild (child.get());

    parent->QueueUpdate (std::make_unique<TSControlCall> (parent.get(), KeepEveryCall,
                                                          [child = child.GetReference()] (PSComponent& p) { p.RemoveChild (child.get()); }));
    return parent->GetComponent() != nullptr && child->GetComponent() != nullptr;
}

void PSHost::ReservedSlot29() {}

// The number is the key under which waiting calls replace each other: index 3 and then 5, both
// sent from another thread before the queue runs, leave only 5. Each operation needs its own
// number, or a new opacity could push out a waiting position in the order.
void PSHost::SetZOrder (int handle, int index)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        RunOnMessageThread (*control, 30, [index] (PSComponent& c) { c.SetZOrder (index); });
}

void PSHost::SetAlpha (int handle, double alpha)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        RunOnMessageThread (*control, 31, [alpha] (PSComponent& c) { c.SetAlpha ((float) alpha); });
}

void PSHost::SetSkin (int handle, const char* resourceName)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        control->SetSkinByName (TextFromModule (resourceName));
}

void PSHost::SetEnabled (int handle, bool enabled)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        control->SetEnabledThreadSafe (enabled);
}

void PSHost::SetVisible (int handle, bool visible)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
    {
        control->SetVisibleThreadSafe (visible);
        // The flag is the inverse of the argument: visible false stores true. It is set here at
        // once, beside the visibility change, so that the control also knows the module asked for
        // it.
        control->SetHiddenByModule (! visible);
    }
}

void PSHost::SetPosition (int handle, int x, int y)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        control->SetPosition (x, y);
}

// Width and height travel in one call, so a replaced call never mixes two sizes: 100 x 50 followed
// by 200 x 80 leaves 200 x 80.
void PSHost::SetSize (int handle, int width, int height)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        RunOnMessageThread (*control, 36, [width, height] (PSComponent& c) { c.SetSize (width, height); });
}

void PSHost::SetWantsMouseEvents (int handle, bool wants)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        RunOnMessageThread (*control, 37, [wants] (PSComponent& c) { c.SetWantsMouseEvents (wants); });
}

void PSHost::DeleteControl (int handle)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        RunOnMessageThread (*control, 38, [] (PSComponent& c)
        {
            // Holds end before the control is destroyed. On the message thread this runs while
            // found above is still in scope, so the order matters; nothing may use the control
            // after Destroy.
            ControlHold::EndHolds (c);
            c.Destroy();
        });
}

void PSHost::SetParameterIndex (int handle, int index)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        control->BindHostParameter (index);
}

void PSHost::DisableUndo (int handle)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        control->SetRecordsUndo (false);
}

void PSHost::SetMouseDownWhenDisabled (int handle, bool on)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        control->SetMouseDownWhenDisabled (on);
}

void PSHost::BringToFront (int handle, bool grabFocus)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        RunOnMessageThread (*control, 42, [grabFocus] (PSComponent& c)
        {
            // The component is asked for when the call runs, not when it is queued, and a control
            // without one is left alone.
            if (auto* component = c.GetComponent())
                component->toFront (grabFocus);
        });
}

void PSHost::SendToBack (int handle)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        RunOnMessageThread (*control, 43, [] (PSComponent& c)
        {
            if (auto* component = c.GetComponent())
                component->toBack();
        });
}

void PSHost::SetShear (int handle, float shearX, float shearY)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        RunOnMessageThread (*control, 310, [shearX, shearY] (PSComponent& c) { c.SetShear (shearX, shearY); });
}

// Has to answer at once, so it reads the component on the calling thread and does not queue. An
// unknown handle or a control without a component answers false.
bool PSHost::IsMouseOverOrDragging (int handle, bool includeChildren)
{
    if (const auto found = FindControl (Owner, handle); auto* control = found.get())
        if (auto* component = control->GetComponent())
            return component->isMouseOverOrDragging (includeChildren);
    return false;
}
