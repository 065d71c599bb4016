// The host object's control container operations.
// No container control exists yet, so every handle names none: each operation answers as for a missing control.
#include "core/PSHost.h"

void PSHost::AddContainerGroup (int, const char*)                       {}
int PSHost::CreateContainer (ModuleControl*)                            { return 0; }
void PSHost::RemoveContainerGroup (int, const char*)                    {}
void PSHost::ShowContainerGroup (int, const char*)                      {}
void PSHost::AddControlToContainerGroup (int, int, const char*)         {}
void PSHost::RemoveControlFromContainerGroup (int, int, const char*)    {}
void PSHost::AddControlToContainer (int, int)                           {}
void PSHost::AddControlToContainer2 (int, int)                          {}
void PSHost::ShowAllContainerControls (int)                             {}
