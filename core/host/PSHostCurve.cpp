// The host object's curve control operations. They act at once on the calling thread,
// call no module operation back and tell no host parameter anything. Values outside the
// range are stored as given (the range clamps them when it is set); values that are not
// numbers are refused with a log line, so that a curve never holds one.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/PSCore.h"
#include "core/logging/Log.h"
#include "controls/PSCurveControl.h"
#include <cmath>
#include <initializer_list>

using HostLookup::Find;

namespace
{
    // Answers true only if each value is finite, and the callers store nothing otherwise. One bad
    // value refuses the whole call: with { 0.2, NaN } the 0.2 is not stored either.
    bool CurveArgumentsAreNumbers (const char* operation, std::initializer_list<float> values)
    {
        for (const float value : values)
        {
            // isfinite is false for both infinities as well as for NaN, so those are refused with
            // the same log line.
            if (! std::isfinite (value))
            {
                // The operation's name is passed in by hand, so a renamed or copied method needs
                // its text changed too, or the log points to the wrong call.
                LogText (juce::String ("Module called ") + operation + " with a value that is not a number; ignored.");
                return false;
            }
        }
        return true;
    }
}

int PSHost::CreateCurveControl (ModuleControl* control)
{
    return AdoptControl (*new PSCurveControl (static_cast<PSCore*> (Owner)), control);
}

// The curve is looked up before the values are checked, so a wrong handle stays silent and only a
// call that would have reached a curve is logged. The other float setters here keep this order.
void PSHost::SetCurveRange (int handle, float a, float b)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        if (CurveArgumentsAreNumbers ("SetCurveRange", { a, b }))
            curve->SetRange (a, b);
}

void PSHost::SetCurveStartValue (int handle, float value)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        if (CurveArgumentsAreNumbers ("SetCurveStartValue", { value }))
            curve->SetStartValue (value);
}

void PSHost::SetCurveEndValue (int handle, float value)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        if (CurveArgumentsAreNumbers ("SetCurveEndValue", { value }))
            curve->SetEndValue (value);
}

// Both coordinates are checked before either is stored, so the point never ends up with a new x
// beside an old y.
void PSHost::SetCurveControlPoint1 (int handle, float x, float y)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        if (CurveArgumentsAreNumbers ("SetCurveControlPoint1", { x, y }))
            curve->SetControlPoint1 (x, y);
}

void PSHost::SetCurveControlPoint2 (int handle, float x, float y)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        if (CurveArgumentsAreNumbers ("SetCurveControlPoint2", { x, y }))
            curve->SetControlPoint2 (x, y);
}

void PSHost::SetCurveLineThickness (int handle, float thickness)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        if (CurveArgumentsAreNumbers ("SetCurveLineThickness", { thickness }))
            curve->SetLineThickness (thickness);
}

void PSHost::SetCurveOutlineThickness (int handle, float thickness)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        if (CurveArgumentsAreNumbers ("SetCurveOutlineThickness", { thickness }))
            curve->SetOutlineThickness (thickness);
}

// Bools and whole numbers cannot hold a NaN, so this and the setters for editing, direction,
// colour, type and symmetry need no number check.
void PSHost::SetCurveRoundedCorners (int handle, bool rounded)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        curve->SetRoundedCorners (rounded);
}

void PSHost::SetCurveEditable (int handle, bool editable)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        curve->SetEditable (editable);
}

void PSHost::SetCurveHorizontal (int handle, bool horizontal)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        curve->SetHorizontal (horizontal);
}

// The module sends the colour as a signed int. The cast keeps the bits: opaque green, 0xff00ff00,
// arrives as -16711936 and becomes 0xff00ff00 again. The other colour setters do the same, and
// state is passed on as given.
void PSHost::SetCurveBackgroundColor (int handle, int argb, int state)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        curve->SetBackgroundColor ((juce::uint32) argb, state);
}

void PSHost::SetCurveLineColor (int handle, int argb, int state)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        curve->SetLineColor ((juce::uint32) argb, state);
}

void PSHost::SetCurveOutlineColor (int handle, int argb, int state)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        curve->SetOutlineColor ((juce::uint32) argb, state);
}

void PSHost::SetCurveGuideColor (int handle, int argb, int state)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        curve->SetGuideColor ((juce::uint32) argb, state);
}

void PSHost::SetCurveType (int handle, int type)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        curve->SetCurveType (type);
}

void PSHost::SetCurveSymmetry (int handle, int mode)
{
    if (const auto found = Find<PSCurveControl> (Owner, handle); auto* curve = found.get())
        curve->SetSymmetry (mode);
}

// A handle that names no curve answers false, so false does not prove that a curve exists.
bool PSHost::IsCurveEditable (int handle)
{
    const auto found = Find<PSCurveControl> (Owner, handle);
    auto* curve = found.get();
    return curve != nullptr && curve->IsEditable();
}

// Answers true for no curve: only that differs from IsCurveEditable.
bool PSHost::IsCurveEditable2 (int handle)
{
    const auto found = Find<PSCurveControl> (Owner, handle);
    auto* curve = found.get();
    return curve == nullptr || curve->IsEditable();
}

// Without a curve the answer is 0, which a caller cannot tell from a curve whose GetSymmetry is 0.
int PSHost::GetCurveSymmetry (int handle)
{
    const auto found = Find<PSCurveControl> (Owner, handle);
    auto* curve = found.get();
    return curve != nullptr ? curve->GetSymmetry() : 0;
}

// No curve answers quadratic, what a new curve is.
int PSHost::GetCurveType (int handle)
{
    const auto found = Find<PSCurveControl> (Owner, handle);
    auto* curve = found.get();
    return curve != nullptr ? curve->GetCurveType() : PSCurveControl::Quadratic;
}

// Each array must have room for two floats, x first and then y. With no curve both are left
// exactly as the caller passed them.
void PSHost::GetCurveControlPointPositions (int handle, float point1[2], float point2[2])
{
    const auto found = Find<PSCurveControl> (Owner, handle);
    auto* curve = found.get();
    if (curve == nullptr)
        return;
    // point2 is read as well as written, so the caller has to fill it before the call. If the
    // curve leaves the second point alone, the caller's own numbers come back: { 5, 7 } stays { 5,
    // 7 }. The first point starts at (0, 0) instead, whatever point1 held.
    juce::Point<float> first, second { point2[0], point2[1] };
    curve->GetControlPointPositions (first, second);
    point1[0] = first.x;
    point1[1] = first.y;
    point2[0] = second.x;
    point2[1] = second.y;
}

// Writes x and then y of both ends, start before end. With no curve neither array is touched, so a
// caller that may hold an old handle should fill them first.
void PSHost::GetCurveEndPointPositions (int handle, float start[2], float end[2])
{
    const auto found = Find<PSCurveControl> (Owner, handle);
    auto* curve = found.get();
    if (curve == nullptr)
        return;
    const auto [startPoint, endPoint] = curve->GetEndPointPositions();
    start[0] = startPoint.x;
    start[1] = startPoint.y;
    end[0] = endPoint.x;
    end[1] = endPoint.y;
}

// The four pointers are written without a null test, so each must be valid once the handle names a
// curve. With no curve none of them is written.
void PSHost::GetCurveNormalizedControlPoints (int handle, float* x1, float* y1, float* x2, float* y2)
{
    const auto found = Find<PSCurveControl> (Owner, handle);
    auto* curve = found.get();
    if (curve == nullptr)
        return;
    // The order is fixed: x and y of the first point, then x and y of the second. The copies below
    // rely on it.
    const auto points = curve->GetNormalizedControlPoints();
    *x1 = points[0];
    *y1 = points[1];
    *x2 = points[2];
    *y2 = points[3];
}

// No curve gives the point (0, 0), which can also be a real point of a curve; a caller that must
// know the difference cannot tell it from this answer. Nothing is stored by the call.
juce::Point<float> PSHost::EvaluateCurve (int handle, float t)
{
    const auto found = Find<PSCurveControl> (Owner, handle);
    auto* curve = found.get();
    return curve != nullptr ? curve->EvaluateCurve (t) : juce::Point<float>();
}

// Another slot for the same calculation, so the two cannot drift apart.
juce::Point<float> PSHost::EvaluateCurve2 (int handle, float t)
{
    return EvaluateCurve (handle, t);
}
