// The host object's LED operations: timed lighting. The brightness itself is the control's
// value, set through the common value operations. None of them calls the module back.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "controls/PSLED.h"

using HostLookup::Find;

int PSHost::CreateLED (ModuleControl* control)
{
    return AdoptControl (*new PSLED (static_cast<PSCore*> (Owner)), control);
}

void PSHost::FlashLED (int handle, int ms)
{
    if (const auto found = Find<PSLED> (Owner, handle); auto* led = found.get())
        led->Flash (ms);
}

void PSHost::BlinkLED (int handle, int periodMs, int onMs)
{
    if (const auto found = Find<PSLED> (Owner, handle); auto* led = found.get())
        led->Blink (periodMs, onMs);
}

void PSHost::StopLEDBlink (int handle)
{
    if (const auto found = Find<PSLED> (Owner, handle); auto* led = found.get())
        led->StopBlink();
}
