// The module panel's registry of controls: handles and names to controls, from any thread.
#include "PSContainer.h"
#include "../controls/ControlHold.h"
#include "../controls/PSComponent.h"
#include "controls/updates/ThreadSafeTessaryComponentManager.h"
#include "controls/updates/TSUpdaters.h"
#include "../core/PSCore.h"
#include "EightiesAnimation.h"
#include "GuiManager.h"
#include "PSLayout.h"
#include "controls/PSComponentContainer.h"
#include "editor/cables/CableMgr.h"
#include <cstring>

std::atomic<juce::uint32> PSContainer::RegistryChanges { 0 };

PSContainer::~PSContainer()
{
    DeleteRegisteredControls();
}

int PSContainer::InsertPosition (int wanted) const
{
    int low = 0, high = registry.size();
    while (low < high)
    {
        const int middle = (low + high) / 2;
        if (registry.getUnchecked (middle)->handle <= wanted)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void PSContainer::RegisterComponent (PSComponent* control)
{
    if (control == nullptr)
        return;

    {
        const juce::ScopedLock sl (RegistryLock);
        registry.insert (InsertPosition (control->handle), control);
    }
    ++RegistryChanges;

    if (auto* controlComponent = control->GetComponent())
        controlComponent->addMouseListener (this, true);
}

void PSContainer::UnregisterComponent (PSComponent* control)
{
    if (control == nullptr)
        return;

    if (auto* controlComponent = control->GetComponent())
        controlComponent->removeMouseListener (this);

    {
        const juce::ScopedLock sl (RegistryLock);
        registry.removeFirstMatchingValue (control);
    }

    // Layouts and containers keep plain pointers: none may outlive the control.
    for (auto& layout : layouts)
        layout->RemoveControl (control);
    for (auto* other : GetRegisteredComponents())
        if (auto* container = dynamic_cast<PSComponentContainer*> (other))
            container->RemoveChild (control);
    ++RegistryChanges;
}

juce::WeakReference<PSComponent> PSContainer::FindComponentByHandle (int wanted)
{
    if (wanted > PSComponent::MaxHandle)
        return {};

    const juce::ScopedLock sl (RegistryLock);
    PSComponent::KeepHandleCounterAbove (wanted);

    // Halving the sorted list: the first entry with that handle that the search meets.
    int low = 0, high = registry.size();
    while (low < high)
    {
        if (registry.getUnchecked (low)->handle == wanted)
            return registry.getUnchecked (low);

        const int middle = (low + high) / 2;
        if (middle == low)
            break;
        if (wanted >= registry.getUnchecked (middle)->handle)
            low = middle;
        else
            high = middle;
    }
    return {};
}

juce::WeakReference<PSComponent> PSContainer::FindComponentByName (const juce::String& wanted)
{
    // The audio thread looks up every mapped control by name: the UTF-8 bytes are compared
    // directly, which is the same test as String's own but several times quicker.
    const auto* wantedBytes = wanted.toRawUTF8();
    const juce::ScopedLock sl (RegistryLock);
    for (auto* control : registry)
        if (std::strcmp (control->name.toRawUTF8(), wantedBytes) == 0)
            return control;
    return {};
}

juce::Array<PSComponent*> PSContainer::GetRegisteredComponents() const
{
    const juce::ScopedLock sl (RegistryLock);
    return registry;
}

void PSContainer::RepaintAllComponents()
{
    // Weak references: on another thread a control may go while the others are asked.
    juce::Array<juce::WeakReference<PSComponent>> controls;
    {
        const juce::ScopedLock sl (RegistryLock);
        for (auto* control : registry)
            controls.add (control);
    }

    for (const auto& reference : controls)
        if (auto* control = reference.get(); control != nullptr && control->GetComponent() != nullptr)
            control->RepaintThreadSafe ({}, false);

    RepaintThreadSafe ({}, false);
}

void PSContainer::ChangeComponentHandle (PSComponent& control, int newHandle)
{
    const juce::ScopedLock sl (RegistryLock);
    const bool listed = registry.removeFirstMatchingValue (&control) >= 0;
    control.handle = newHandle;
    if (listed)
        registry.insert (InsertPosition (newHandle), &control);
    ++RegistryChanges;
}

void PSContainer::DetachModuleControls()
{
    for (auto* control : GetRegisteredComponents())
        control->SetModuleControl (nullptr);
}

void PSContainer::DeleteRegisteredControls()
{
    // One at a time, each taken out before it goes, so that a control that deletes
    // others on its way out finds the registry in order.
    for (;;)
    {
        PSComponent* control = nullptr;
        {
            const juce::ScopedLock sl (RegistryLock);
            if (registry.isEmpty())
                return;
            control = registry.removeAndReturn (registry.size() - 1);
        }

        if (auto* controlComponent = control->GetComponent())
            controlComponent->removeMouseListener (this);
        ControlHold::EndHolds (*control);
        delete control;
    }
}
