// The host object's digital counter operations.
// No counter control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

int PSHost::CreateDigitalCounter (ModuleControl*, int)      { return 0; }
void PSHost::ClearDigitalCounterDigits (int, int)           {}
void PSHost::SetDigitalCounterDigit (int, int, int)         {}
void PSHost::SetDigitalCounterJustification (int, int)      {}
