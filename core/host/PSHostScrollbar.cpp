// The host object's scroll bar operations.
// No scroll bar control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

int PSHost::CreateScrollbar (ModuleControl*, bool, bool)            { return 0; }
void PSHost::SetScrollbarRange (int, int, int)                      {}
void PSHost::SetScrollbarVisibleSize (int, int)                     {}
void PSHost::SetScrollbarStepSize (int, int)                        {}
void PSHost::SetScrollbarPosition (int, int)                        {}
void PSHost::SetScrollbarThumbColor (int, int, int, int, int)       {}
void PSHost::SetScrollbarBackgroundColor (int, int, int, int, int)  {}
void PSHost::SetScrollbarThumbCornerSize (int, double)              {}
