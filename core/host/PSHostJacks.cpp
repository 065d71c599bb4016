// The host object's jack and multi-jack operations: jacks of a type the module chooses,
// and multi-jacks that gather jacks as their sub-jacks.
#include "core/PSHost.h"
#include "controls/PSJack.h"
#include "controls/PSMultiJack.h"
#include "core/host/HostLookup.h"

using HostLookup::Find;

int PSHost::CreateJack (ModuleControl* control, int jackType)
{
    return AdoptControl (*new PSJack (static_cast<PSCore*> (Owner), jackType), control);
}

void PSHost::AddJackToMultiJack (int jackHandle, int multiJackHandle)
{
    auto jack = Find<PSJack> (Owner, jackHandle);
    auto multiJack = Find<PSMultiJack> (Owner, multiJackHandle);
    if (jack.get() != nullptr && multiJack.get() != nullptr)
        multiJack.get()->AddJack (jack.get());
}

int PSHost::CreateMultiJack (ModuleControl* control, int jackType)
{
    return AdoptControl (*new PSMultiJack (static_cast<PSCore*> (Owner), jackType), control);
}
