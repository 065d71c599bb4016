// The host object's layout and theme operations.
// The panel keeps no layouts and applies no themes yet: each operation answers as when no layout has the name.
#include "core/PSHost.h"

void PSHost::AddLayout (const char*, int, int)                  {}
void PSHost::RemoveLayout (const char*)                         {}
bool PSHost::AddControlToLayout (const char*, int, int, int)    { return false; }
void PSHost::SelectLayout (const char*)                         {}
void PSHost::SetTheme (const char*)                             {}
