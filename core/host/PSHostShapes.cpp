// The host object's operations on the drawn shapes: ellipses, lines and rectangles.
// Colours come as red, green, blue and alpha, each its low 8 bits. A line's point and size
// operations may come from any thread: they move the line's component, so off the message
// thread they wait for it, in the order they came.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "controls/PSEllipse.h"
#include "controls/PSLine.h"
#include "controls/PSRectangle.h"

using HostLookup::ArgbFromRgba;
using HostLookup::Find;

namespace
{
    // Shared path for the line operations that must keep their order. The call may run after this
    // function has returned, so it must own what it captures; the callers capture plain numbers by
    // value.
    void MoveLine (void* owner, int handle, std::function<void (PSLine&)> call)
    {
        // The handle is resolved now, on the calling thread, and an unknown one drops the call.
        // The line and the call then go to InOrderOnMessageThread, so a start set before an end is
        // also applied before it.
        if (const auto found = Find<PSLine> (owner, handle); auto* line = found.get())
            HostLookup::InOrderOnMessageThread<PSLine> (*line, std::move (call));
    }
}

//==============================================================================
int PSHost::CreateEllipse (ModuleControl* control)
{
    // A new ellipse is created without colours or thickness from the module; those come through
    // the setters below, using the handle returned here.
    return AdoptControl (*new PSEllipse (static_cast<PSCore*> (Owner)), control);
}

void PSHost::SetEllipseFillColor (int handle, int red, int green, int blue, int alpha)
{
    // Only the low 8 bits of each component count, so values outside 0 to 255 wrap instead of
    // being clamped: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
    if (const auto found = Find<PSEllipse> (Owner, handle); auto* ellipse = found.get())
        ellipse->SetFillColor (ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetEllipseOutlineColor (int handle, int red, int green, int blue, int alpha)
{
    if (const auto found = Find<PSEllipse> (Owner, handle); auto* ellipse = found.get())
        ellipse->SetOutlineColor (ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetEllipseOutlineThickness (int handle, int pixels)
{
    if (const auto found = Find<PSEllipse> (Owner, handle); auto* ellipse = found.get())
        ellipse->SetOutlineThickness (pixels);
}

//==============================================================================
int PSHost::CreateLine (ModuleControl* control)
{
    return AdoptControl (*new PSLine (static_cast<PSCore*> (Owner)), control);
}

void PSHost::SetLineColor (int handle, int red, int green, int blue, int alpha)
{
    // A colour doesn't move the line's component, so it is set directly and doesn't wait in order
    // with the point and size changes.
    if (const auto found = Find<PSLine> (Owner, handle); auto* line = found.get())
        line->SetColor (ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetLineThickness (int handle, float pixels)
{
    // Thickness goes the same ordered way as the points, because it counts among the changes that
    // move the line's component.
    MoveLine (Owner, handle, [pixels] (PSLine& line) { line.SetThickness (pixels); });
}

void PSHost::SetLineStart (int handle, int x, int y)
{
    // Moves one end only. To move both ends, SetLinePoints is the better choice, as it needs no
    // step in between.
    MoveLine (Owner, handle, [x, y] (PSLine& line) { line.SetStart (x, y); });
}

void PSHost::SetLineEnd (int handle, int x, int y)
{
    MoveLine (Owner, handle, [x, y] (PSLine& line) { line.SetEnd (x, y); });
}

void PSHost::SetLinePoints (int handle, int x1, int y1, int x2, int y2)
{
    // Both ends change in a single call on the message thread, so the line never takes the
    // in-between position that separate start and end calls would give it.
    MoveLine (Owner, handle, [=] (PSLine& line) { line.SetPoints (x1, y1, x2, y2); });
}

void PSHost::SetLineArrow (int handle, bool isArrow)
{
    // Turning the arrow on or off keeps its place among the other ordered changes, so an arrowhead
    // width set just before it is applied first.
    MoveLine (Owner, handle, [isArrow] (PSLine& line) { line.SetArrow (isArrow); });
}

void PSHost::SetLineArrowheadWidth (int handle, float pixels)
{
    MoveLine (Owner, handle, [pixels] (PSLine& line) { line.SetArrowheadWidth (pixels); });
}

void PSHost::SetLineArrowheadLength (int handle, float pixels)
{
    if (const auto found = Find<PSLine> (Owner, handle); auto* line = found.get())
        line->SetArrowheadLength (pixels);
}

//==============================================================================
int PSHost::CreateRectangle (ModuleControl* control)
{
    // As with the other shapes, the new object is handed over by reference and only its handle is
    // returned.
    return AdoptControl (*new PSRectangle (static_cast<PSCore*> (Owner)), control);
}

void PSHost::SetRectangleFillColor (int handle, int red, int green, int blue, int alpha)
{
    // The fill and the outline have separate colours, each with its own alpha, so one can be made
    // transparent without touching the other.
    if (const auto found = Find<PSRectangle> (Owner, handle); auto* rectangle = found.get())
        rectangle->SetFillColor (ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetRectangleOutlineColor (int handle, int red, int green, int blue, int alpha)
{
    if (const auto found = Find<PSRectangle> (Owner, handle); auto* rectangle = found.get())
        rectangle->SetOutlineColor (ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetRectangleOutlineThickness (int handle, int pixels)
{
    if (const auto found = Find<PSRectangle> (Owner, handle); auto* rectangle = found.get())
        rectangle->SetOutlineThickness (pixels);
}

// The corner size is in whole pixels and applies to the rectangle as a whole; there is no way here
// to set corners one by one.
void PSHost::SetRectangleCornerSize (int handle, int pixels)
{
    if (const auto found = Find<PSRectangle> (Owner, handle); auto* rectangle = found.get())
        rectangle->SetCornerSize (pixels);
}
