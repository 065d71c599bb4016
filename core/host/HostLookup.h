// How the host operations reach the instance behind the host object and find a control by
// its handle in the module panel's registry.
//
// The one rule for a control reached from another thread (the audio thread's mapped MIDI,
// the host's parameters and state saving, the module's own thread): that thread uses it
// only while a ControlHold on it lives, taken at the lookup and let go when the operation
// ends, and only the message thread deletes a control, after ControlHold::EndHolds has
// refused new holds and waited out the ones taken. A weak reference alone only says the
// control was alive when it was looked at. So a found control is kept in a named variable
// for as long as it is used, never read off a temporary. A holder never waits for the
// message thread, so no lock a holder may wait for is held while a control is deleted:
// none of ours, and none of the module's (see PSHost::DeleteControl).
#pragma once

#include "core/PSCore.h"
#include "controls/ControlHold.h"
#include "controls/PSComponent.h"
#include "controls/updates/TSUpdaters.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

namespace HostLookup
{
    inline PSCore& CoreOf (void* owner) { return *static_cast<PSCore*> (owner); }

    // The module panel; null before the editor root has made it and after it is gone.
    inline PSContainer* PanelOf (void* owner)
    {
        auto& core = CoreOf (owner);
        return core.Gui != nullptr ? core.Gui->FindContainer() : nullptr;
    }

    inline ControlHold FindControl (void* owner, int handle)
    {
        if (auto* panel = PanelOf (owner))
            return ControlHold (panel->FindComponentByHandle (handle));
        return {};
    }

    // A control of one family: get() is null for no control and for a control of another
    // class, which the family's operations treat alike.
    template <typename ControlClass>
    struct Found
    {
        ControlHold control;
        ControlClass* get() const { return dynamic_cast<ControlClass*> (control.get()); }
    };

    template <typename ControlClass>
    Found<ControlClass> Find (void* owner, int handle)
    {
        return { FindControl (owner, handle) };
    }

    // Four ints red, green, blue, alpha, each its low 8 bits, as one ARGB colour.
    inline juce::uint32 ArgbFromRgba (int red, int green, int blue, int alpha)
    {
        return ((juce::uint32) (alpha & 0xff) << 24) | ((juce::uint32) (red & 0xff) << 16)
             | ((juce::uint32) (green & 0xff) << 8) | (juce::uint32) (blue & 0xff);
    }

    inline bool OnMessageThread()
    {
        return juce::MessageManager::existsAndIsCurrentThread();
    }

    // Runs the call at once on the message thread; from another thread it waits in the
    // update queue, behind every earlier call of the kind, for the message thread. Only the
    // message thread may touch a component.
    template <typename ControlClass>
    void InOrderOnMessageThread (ControlClass& control, std::function<void (ControlClass&)> call)
    {
        if (OnMessageThread())
        {
            call (control);
            return;
        }
        control.QueueUpdate (std::make_unique<TSControlCall> (&control, -1, [call] (PSComponent& c)
        {
            if (auto* target = dynamic_cast<ControlClass*> (&c))
                call (*target);
        }));
    }
}
