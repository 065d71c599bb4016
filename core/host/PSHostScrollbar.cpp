// The host object's scroll bar operations. None of them tells the module of the move it
// makes; only the user's moves reach it.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "controls/PSScrollbar.h"

using HostLookup::ArgbFromRgba;
using HostLookup::Find;

// Orientation and auto-hide are given to the constructor; range, visible size, step and position
// each have their own call afterwards.
int PSHost::CreateScrollbar (ModuleControl* control, bool vertical, bool autoHide)
{
    return AdoptControl (*new PSScrollbar (static_cast<PSCore*> (Owner), vertical, autoHide), control);
}

// Both ends go over together, so the bar never has to deal with a new minimum against an old
// maximum.
void PSHost::SetScrollbarRange (int handle, int minimum, int maximum)
{
    if (const auto found = Find<PSScrollbar> (Owner, handle); auto* bar = found.get())
        bar->SetRange (minimum, maximum);
}

void PSHost::SetScrollbarVisibleSize (int handle, int size)
{
    if (const auto found = Find<PSScrollbar> (Owner, handle); auto* bar = found.get())
        bar->SetVisibleSize (size);
}

void PSHost::SetScrollbarStepSize (int handle, int step)
{
    if (const auto found = Find<PSScrollbar> (Owner, handle); auto* bar = found.get())
        bar->SetStepSize (step);
}

// The position is the start of the visible part, not its middle or end.
void PSHost::SetScrollbarPosition (int handle, int start)
{
    if (const auto found = Find<PSScrollbar> (Owner, handle); auto* bar = found.get())
        bar->SetRangeStart (start);
}

void PSHost::SetScrollbarThumbColor (int handle, int red, int green, int blue, int alpha)
{
    // The bar takes one packed number with alpha in the top byte, so half-transparent red (255, 0,
    // 0, 128) goes over as 0x80FF0000.
    if (const auto found = Find<PSScrollbar> (Owner, handle); auto* bar = found.get())
        bar->SetThumbColor (ArgbFromRgba (red, green, blue, alpha));
}

// What the module calls the background is the bar's track.
void PSHost::SetScrollbarBackgroundColor (int handle, int red, int green, int blue, int alpha)
{
    if (const auto found = Find<PSScrollbar> (Owner, handle); auto* bar = found.get())
        bar->SetTrackColor (ArgbFromRgba (red, green, blue, alpha));
}

void PSHost::SetScrollbarThumbCornerSize (int handle, double radius)
{
    // The radius is narrowed from double to float here, which loses precision but no whole pixels
    // at ordinary sizes.
    if (const auto found = Find<PSScrollbar> (Owner, handle); auto* bar = found.get())
        bar->SetThumbCornerSize ((float) radius);
}
