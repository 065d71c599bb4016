// The host object's jack and multi-jack operations.
// No jack control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

int PSHost::CreateJack (ModuleControl*, int)        { return 0; }
void PSHost::AddJackToMultiJack (int, int)          {}
int PSHost::CreateMultiJack (ModuleControl*, int)   { return 0; }
