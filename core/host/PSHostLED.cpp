// The host object's LED operations.
// No LED control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

int PSHost::CreateLED (ModuleControl*)      { return 0; }
void PSHost::FlashLED (int, int)            {}
void PSHost::BlinkLED (int, int, int)       {}
void PSHost::StopLEDBlink (int)             {}
