// The host object's control container operations. Every one but the create slot acts only
// on a container; another handle changes nothing.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/host/ModuleText.h"
#include "controls/PSComponentContainer.h"

using HostLookup::Find;
using HostLookup::FindControl;

namespace
{
    // The container and the control both found, or neither.
    template <typename Operation>
    void WithContainerAndControl (void* owner, int containerHandle, int controlHandle, Operation&& operation)
    {
        // Both lookups sit in named locals so that the two controls stay held until the operation
        // has returned. Passing the raw pointers on without the locals would end the holds too
        // early.
        const auto container = Find<PSComponentContainer> (owner, containerHandle);
        const auto control = FindControl (owner, controlHandle);
        // The first handle has to name a container, the second may name a control of any kind. If
        // either is missing the operation is not called, so it can take references and needs no
        // null checks of its own.
        if (container.get() != nullptr && control.get() != nullptr)
            operation (*container.get(), *control.get());
    }
}

void PSHost::AddContainerGroup (int handle, const char* name)
{
    if (const auto found = Find<PSComponentContainer> (Owner, handle); auto* container = found.get())
        container->AddGroup (TextFromModule (name));
}

// AdoptControl registers the new container with the panel and answers its handle, the number the
// other slots here expect.
int PSHost::CreateContainer (ModuleControl* control)
{
    return AdoptControl (*new PSComponentContainer (static_cast<PSCore*> (Owner)), control);
}

void PSHost::RemoveContainerGroup (int handle, const char* name)
{
    if (const auto found = Find<PSComponentContainer> (Owner, handle); auto* container = found.get())
        container->RemoveGroup (TextFromModule (name));
}

void PSHost::ShowContainerGroup (int handle, const char* name)
{
    if (const auto found = Find<PSComponentContainer> (Owner, handle); auto* container = found.get())
        container->ShowGroup (TextFromModule (name));
}

// The lambda keeps only the module's raw text pointer. That holds because WithContainerAndControl
// runs it before this method returns; a version that queued the call would have to capture the
// converted text instead.
void PSHost::AddControlToContainerGroup (int containerHandle, int controlHandle, const char* group)
{
    WithContainerAndControl (Owner, containerHandle, controlHandle, [group] (PSComponentContainer& container, PSComponent& control)
    {
        container.AddToGroup (&control, TextFromModule (group));
    });
}

void PSHost::RemoveControlFromContainerGroup (int containerHandle, int controlHandle, const char* group)
{
    WithContainerAndControl (Owner, containerHandle, controlHandle, [group] (PSComponentContainer& container, PSComponent& control)
    {
        container.RemoveFromGroup (&control, TextFromModule (group));
    });
}

// Puts the control in the container itself and names no group. It passes on no result, while
// AddChildControl takes a parent of any kind and answers a bool.
void PSHost::AddControlToContainer (int containerHandle, int controlHandle)
{
    WithContainerAndControl (Owner, containerHandle, controlHandle, [] (PSComponentContainer& container, PSComponent& control)
    {
        container.AddChild (&control);
    });
}

// A second slot with the same behaviour; a change to AddControlToContainer reaches both.
void PSHost::AddControlToContainer2 (int containerHandle, int controlHandle)
{
    AddControlToContainer (containerHandle, controlHandle);
}

void PSHost::ShowAllContainerControls (int handle)
{
    if (const auto found = Find<PSComponentContainer> (Owner, handle); auto* container = found.get())
        container->ShowAll();
}
