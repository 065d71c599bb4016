// The host object's canvas operations.
// No canvas control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

int PSHost::CreateCanvas (ModuleControl*, int, int)         { return 0; }
void PSHost::SetCanvasHighResolution (int, bool)            {}
void PSHost::RepaintCanvas (int)                            {}
void PSHost::RepaintCanvasArea (int, int, int, int, int)    {}
