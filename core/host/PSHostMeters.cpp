// The host object's VU meter operations: the module only creates meters.
// No meter control exists yet, so no meter is made.
#include "core/PSHost.h"

int PSHost::CreateAnalogVUMeter (ModuleControl*)    { return 0; }
int PSHost::CreateVUMeter (ModuleControl*)          { return 0; }
