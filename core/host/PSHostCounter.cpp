// The host object's digital counter operations: the digit count and the digit cells. The
// number itself is the control's value, set through the common value operations.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/text/TextHelpers.h"
#include "controls/PSDigitalCounter.h"

using HostLookup::Find;

int PSHost::CreateDigitalCounter (ModuleControl* control, int digits)
{
    auto* counter = new PSDigitalCounter (static_cast<PSCore*> (Owner));
    const int handle = AdoptControl (*counter, control);
    counter->SetNumDigits (digits);
    return handle;
}

void PSHost::ClearDigitalCounterDigits (int handle, int index)
{
    if (const auto found = Find<PSDigitalCounter> (Owner, handle); auto* counter = found.get())
        counter->ClearDigits (index);
}

void PSHost::SetDigitalCounterDigit (int handle, int index, int mask)
{
    if (const auto found = Find<PSDigitalCounter> (Owner, handle); auto* counter = found.get())
        counter->SetDigit (index, mask);
}

void PSHost::SetDigitalCounterJustification (int handle, int justificationCode)
{
    if (const auto found = Find<PSDigitalCounter> (Owner, handle); auto* counter = found.get())
    {
        // Counted from left: a code that sets only the vertical position keeps it.
        juce::Justification justification (juce::Justification::left);
        JustificationFromCode (justification, justificationCode);
        counter->SetJustification (justification.getFlags());
    }
}
