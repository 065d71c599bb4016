// The host object's VU meter operations: the module only creates meters and then sets their
// levels through the common value operations.
#include "core/PSHost.h"
#include "controls/PSAnalogVUMeter.h"
#include "controls/PSVUMeter.h"

int PSHost::CreateAnalogVUMeter (ModuleControl* control)
{
    return AdoptControl (*new PSAnalogVUMeter (static_cast<PSCore*> (Owner)), control);
}

int PSHost::CreateVUMeter (ModuleControl* control)
{
    return AdoptControl (*new PSVUMeter (static_cast<PSCore*> (Owner)), control);
}
