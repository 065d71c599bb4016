// The host object's canvas operations: canvases the module paints itself. The repaint
// operations work from any thread.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "controls/PSCanvas.h"

using HostLookup::Find;

int PSHost::CreateCanvas (ModuleControl* control, int width, int height)
{
    return AdoptControl (*new PSCanvas (static_cast<PSCore*> (Owner), width, height), control);
}

void PSHost::SetCanvasHighResolution (int handle, bool on)
{
    if (const auto found = Find<PSCanvas> (Owner, handle); auto* canvas = found.get())
        canvas->SetHighResolution (on);
}

void PSHost::RepaintCanvas (int handle)
{
    // An empty area stands for the whole canvas, measured when the repaint happens.
    if (const auto found = Find<PSCanvas> (Owner, handle); auto* canvas = found.get())
        canvas->RepaintThreadSafe ({}, false);
}

void PSHost::RepaintCanvasArea (int handle, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (const auto found = Find<PSCanvas> (Owner, handle); auto* canvas = found.get())
        canvas->RepaintThreadSafe ({ x, y, width, height }, false);
}
