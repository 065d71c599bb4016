/*
 * Draws and edits a quadratic or cubic Bezier curve between a start and an end level, with control
 * points kept in value units. Painting and hit testing turn those values into proportions through
 * Normalise and then into pixels. A press records what was hit and its value at that moment; drags
 * add the total mouse offset to that record, and the release compares against it to decide whether
 * an edit took place. Symmetry 1 or 2 ties the first point's coordinates together. Only control
 * points are saved, and loading clamps them, so the range must be set first.
 */
#include "PSCurveControl.h"
#include "ControlTypeNames.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/logging/Log.h"
#include "editor/GuiManager.h"
#include <cmath>

// The order is shared with Coordinate: position 2 here must be the coordinate that index 2 returns
// there. The texts are also part of the saved keys, so changing one makes states saved earlier
// unreadable.
const char* const PSCurveControl::StateSuffixes[4] { ".ctrl1.x", ".ctrl1.y", ".ctrl2.x", ".ctrl2.y" };

namespace
{
    // 200 pixels of mouse movement move a coordinate by 1.0 in value units.
    constexpr float curveDragPixelsPerUnit = 200.0f;
}

PSCurveControl::PSCurveControl (PSCore* owner)
    : PSComponent (owner, this)
{
    setOpaque (false);
}

// Does nothing here; mouseUp calls it with the drag code once a drag has ended on a different
// value than it began with.
void PSCurveControl::CurveEdited (int) {}

void PSCurveControl::SetColourEntry (ColourTable& table, juce::uint32 argb, int state)
{
    // AllStates fills the whole table; any other state outside 0..NumColourStates - 1 is ignored,
    // which keeps the write inside the array.
    if (state == AllStates)
        table.fill (argb);
    else if (state >= 0 && state < NumColourStates)
        table[(size_t) state] = argb;
}

//==============================================================================
void PSCurveControl::SetRange (float a, float b)
{
    // The bounds may come in either order: (1, 0) gives the range 0..1. Both are set before the
    // clamping below because Clamp reads them, and jlimit needs the lower one first.
    rangeMinimum = juce::jmin (a, b);
    rangeMaximum = juce::jmax (a, b);
    startValue = Clamp (startValue);
    endValue = Clamp (endValue);
    point1 = { Clamp (point1.x), Clamp (point1.y) };
    point2 = { Clamp (point2.x), Clamp (point2.y) };
}

// These setters store the value as given. A value outside the range is only limited on its way to
// the screen, by Normalise, while EvaluateCurve works with the stored number.
void PSCurveControl::SetStartValue (float value)         { startValue = value; repaint(); }
void PSCurveControl::SetEndValue (float value)           { endValue = value; repaint(); }
void PSCurveControl::SetControlPoint1 (float x, float y) { point1 = { x, y }; repaint(); }
void PSCurveControl::SetControlPoint2 (float x, float y) { point2 = { x, y }; repaint(); }
void PSCurveControl::SetLineThickness (float thickness)  { lineThickness = thickness; repaint(); }
void PSCurveControl::SetOutlineThickness (float thickness) { outlineThickness = thickness; repaint(); }
void PSCurveControl::SetRoundedCorners (bool rounded)    { roundedCorners = rounded; repaint(); }
void PSCurveControl::SetHorizontal (bool isHorizontal)   { horizontal = isHorizontal; repaint(); }
// Both coordinates get the same value, which moves the point along the diagonal of the value
// square.
void PSCurveControl::SetCurveAmount (float value)        { point1 = { value, value }; repaint(); }

void PSCurveControl::SetEditable (bool isEditable)
{
    editable = isEditable;
    ApplyMouseInterception();
}

void PSCurveControl::SetLevels (float start, float defaultLevel, float end)
{
    startValue = start;
    defaultValue = defaultLevel;
    endValue = end;
    repaint();
}

//==============================================================================
float PSCurveControl::Clamp (float v) const
{
    return juce::jlimit (rangeMinimum, rangeMaximum, v);
}

float PSCurveControl::Normalise (float v) const
{
    // In a range of -1..1 the value 0.5 becomes (0.5 + 1) / 2 = 0.75. An empty range would divide
    // by zero, so its single value is returned instead, and that need not lie within 0..1.
    if (rangeMaximum > rangeMinimum)
        return (Clamp (v) - rangeMinimum) / (rangeMaximum - rangeMinimum);
    return Clamp (v);
}

juce::Point<float> PSCurveControl::EffectivePoint1() const
{
    // Symmetry 1 derives x from y and symmetry 2 derives y from x, each mirrored within the range.
    // With symmetry 2, range 0..1 and x = 0.3, the result is (0.3, 0.7). The stored point1 is not
    // changed, so its dependent coordinate may differ from the one used here.
    return { symmetry == 1 ? rangeMaximum - point1.y + rangeMinimum : point1.x,
             symmetry == 2 ? rangeMaximum - point1.x + rangeMinimum : point1.y };
}

std::array<float, 4> PSCurveControl::GetNormalizedControlPoints() const
{
    const auto p1 = EffectivePoint1();
    std::array<float, 4> result;
    if (rangeMaximum > rangeMinimum)
    {
        // The second point is turned into proportions only for a cubic curve; paint does not read
        // it for a quadratic one.
        result = { Normalise (p1.x), Normalise (p1.y),
                   curveType == Cubic ? Normalise (point2.x) : Clamp (point2.x),
                   curveType == Cubic ? Normalise (point2.y) : Clamp (point2.y) };
    }
    else
    {
        result = { Clamp (p1.x), Clamp (p1.y), Clamp (point2.x), Clamp (point2.y) };
    }

    // Across a vertical curve values run the other way. The results are proportions, so
    // they are mirrored within 0..1 (an empty range keeps its one value).
    if (! horizontal)
    {
        auto mirrored = [this] (float v) { return rangeMaximum > rangeMinimum ? 1.0f - v : rangeMaximum - v + rangeMinimum; };
        // For a vertical curve the pairs swap axes: (0.2, 0.7) becomes (0.7, 0.8). paint flips the
        // second number again, so x = 0.2 ends up a fifth of the way down and y = 0.7 lies seven
        // tenths across.
        result = { result[1], mirrored (result[0]), result[3], mirrored (result[2]) };
    }
    return result;
}

std::pair<juce::Point<float>, juce::Point<float>> PSCurveControl::GetEndPointPositions() const
{
    // An inset of one line thickness on each side keeps a thick stroke from being cut at the edge.
    // With height 54 and thickness 2, h is 50, and a normalised start of 0.75 in a horizontal
    // curve lies at 0.25 * 50 + 2 = 14.5. jmax stops a tiny control from giving a negative size.
    const float t = lineThickness;
    const float w = juce::jmax (0.0f, (float) getWidth() - 2.0f * t);
    const float h = juce::jmax (0.0f, (float) getHeight() - 2.0f * t);
    if (horizontal)
        return { { t, (1.0f - Normalise (startValue)) * h + t }, { w + t, (1.0f - Normalise (endValue)) * h + t } };
    // A vertical curve starts at the top and ends at the bottom, with values growing to the right.
    return { { Normalise (startValue) * w + t, t }, { Normalise (endValue) * w + t, h + t } };
}

void PSCurveControl::GetControlPointPositions (juce::Point<float>& first, juce::Point<float>& second) const
{
    const float t = lineThickness;
    const float w = juce::jmax (0.0f, (float) getWidth() - 2.0f * t);
    const float h = juce::jmax (0.0f, (float) getHeight() - 2.0f * t);
    const auto p1 = EffectivePoint1();
    first = { Normalise (p1.x) * w + t, (1.0f - Normalise (p1.y)) * h + t };
    // For a quadratic curve second is left as the caller passed it, so the caller must not rely on
    // it.
    if (curveType == Cubic)
        second = { Normalise (point2.x) * w + t, (1.0f - Normalise (point2.y)) * h + t };
}

bool PSCurveControl::IsStraight() const
{
    const auto normalised = GetNormalizedControlPoints();
    // The test is whether the first control point lies at the middle of the value square.
    // Mirroring and swapping axes both keep (0.5, 0.5) in place, so the orientation does not
    // affect the answer while the range is not empty.
    return std::abs (normalised[0] - 0.5f) < straightTolerance && std::abs (normalised[1] - 0.5f) < straightTolerance;
}

juce::Point<float> PSCurveControl::EvaluateCurve (float t) const
{
    // A NaN fails both comparisons in jlimit and would come out unchanged, so it is caught first
    // and treated as the start of the curve.
    t = std::isnan (t) ? 0.0f : juce::jlimit (0.0f, 1.0f, t);
    if (curveType == Quadratic)
    {
        if (IsStraight())
            return { t, startValue + (endValue - startValue) * t };
        const auto p1 = EffectivePoint1();
        const float l = p1.x, g = p1.y;
        // This is the quadratic Bezier form multiplied out, with ends at (0, startValue) and (1,
        // endValue). For start 0, end 1 and control point (0.2, 0.7), t = 0.5 gives x = 0.15 + 0.2
        // = 0.35 and y = -0.1 + 0.7 = 0.6. So t is the curve parameter and in general not the x of
        // the result.
        return { (1.0f - 2.0f * l) * t * t + 2.0f * l * t,
                 (startValue - 2.0f * g + endValue) * t * t + (2.0f * g - 2.0f * startValue) * t + startValue };
    }

    const float u = 1.0f - t;
    // The cubic form keeps its Bernstein weights. The start's x of 0 drops out of the first line,
    // and the end's x of 1 leaves the bare t * t * t.
    return { 3.0f * u * u * t * point1.x + 3.0f * u * t * t * point2.x + t * t * t,
             u * u * u * startValue + 3.0f * u * u * t * point1.y + 3.0f * u * t * t * point2.y + t * t * t * endValue };
}

//==============================================================================
juce::Rectangle<int> PSCurveControl::HandleSquare (int code) const
{
    // Positions follow the normalised values so that a handle sits on the point it moves
    // whatever the range.
    const int s = handleSize;
    // The handle's size comes off first because squares are placed by their top left corner.
    // Proportion 0 then touches one edge and 1 the opposite one, with the whole square inside a
    // control that is at least handle-sized.
    const float w = (float) (getWidth() - s), h = (float) (getHeight() - s);
    auto square = [s] (float x, float y) { return juce::Rectangle<int> ((int) x, (int) y, s, s); };
    auto pointSquare = [&] (juce::Point<float> p)
    {
        // In the vertical case the two mirrorings cancel, so with a non-empty range a growing x
        // moves the handle down and a growing y moves it right.
        return horizontal ? square (w * Normalise (p.x), h * (1.0f - Normalise (p.y)))
                          : square (w * Normalise (p.y), h * (1.0f - Normalise (rangeMaximum - p.x + rangeMinimum)));
    };

    switch (code)
    {
        case HitControlPoint1: return pointSquare (point1);
        case HitControlPoint2: return pointSquare (point2);
        case HitStartPoint:    return horizontal ? square (0.0f, h * (1.0f - Normalise (startValue)))
                                                 : square (w * Normalise (startValue), 0.0f);
        case HitEndPoint:      return horizontal ? square (w, h * (1.0f - Normalise (endValue)))
                                                 : square (w * Normalise (endValue), h);
        // An empty rectangle contains no point, so an unknown code can never be hit.
        default:               return {};
    }
}

int PSCurveControl::HitTestCurve (juce::Point<int> p) const
{
    const bool quadratic = curveType == Quadratic;
    // The order decides between overlapping handles: control points win over the ends, and point 1
    // wins over point 2. With symmetry, a quadratic curve has no handle for its point, because the
    // curve itself is dragged.
    if ((! quadratic || symmetry == 0) && HandleSquare (HitControlPoint1).contains (p))
        return HitControlPoint1;
    if (! quadratic && HandleSquare (HitControlPoint2).contains (p))
        return HitControlPoint2;
    if (startDraggable && HandleSquare (HitStartPoint).contains (p))
        return HitStartPoint;
    if (endDraggable && HandleSquare (HitEndPoint).contains (p))
        return HitEndPoint;
    // From here on only a quadratic curve with symmetry is left, the one kind that can be grabbed
    // by its line. The others skip building and flattening the path.
    if (! quadratic || symmetry == 0)
        return HitNothing;

    const auto [start, end] = GetEndPointPositions();
    juce::Point<float> control, unused;
    GetControlPointPositions (control, unused);
    juce::Path path;
    path.startNewSubPath (start);
    path.quadraticTo (control, end);

    const float half = lineThickness / 2.0f;
    const auto centre = p.toFloat();
    // A short diagonal stroke through the mouse position stands in for the pointer, so the line
    // need not be hit exactly. With thickness 4 it runs from 2 pixels up and left to 2 pixels down
    // and right.
    const juce::Line<float> diagonal (centre.translated (-half, -half), centre.translated (half, half));
    for (juce::PathFlatteningIterator it (path, {}, 2.0f); it.next();)
        if (juce::Line<float> (it.x1, it.y1, it.x2, it.y2).intersects (diagonal))
            return HitCurve;
    return HitNothing;
}

bool PSCurveControl::HoverShowsHandles() const
{
    // False only for a quadratic curve with symmetry whose ends are both fixed. mouseDown then
    // lets a press anywhere on the control drag the curve.
    return curveType != Quadratic || symmetry == 0 || startDraggable || endDraggable;
}

juce::MouseCursor PSCurveControl::CursorFor (int code) const
{
    // The arrows follow the coordinate being dragged: x for symmetry 2, y for symmetry 1. Turning
    // the curve vertical swaps the screen directions of the two.
    if (code == HitCurve && symmetry == 2)
        return horizontal ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor;
    if (code == HitCurve && symmetry == 1)
        return horizontal ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::LeftRightResizeCursor;
    // The comparison relies on the hit codes being consecutive from HitCurve to HitEndPoint; a new
    // code placed between them gets the dragging hand too.
    if (code >= HitCurve && code <= HitEndPoint)
        return juce::MouseCursor::DraggingHandCursor;
    return juce::MouseCursor::NormalCursor;
}

//==============================================================================
void PSCurveControl::paint (juce::Graphics& g)
{
    // The state indexes the colour tables below, so it is limited to their size.
    const auto state = (size_t) juce::jlimit (0, NumColourStates - 1, mouseState);
    const auto bounds = getLocalBounds().toFloat();
    const bool rounded = roundedCorners && cornerSize > 0.0f;

    g.setColour (juce::Colour (backgroundColours[state]));
    if (rounded)
        g.fillRoundedRectangle (bounds, cornerSize);
    else
        g.fillAll();

    const auto [start, end] = GetEndPointPositions();
    // When both ends fall on nearly the same pixel, there is no length to lay dashes along.
    if (start.getDistanceFrom (end) >= 0.1f)
    {
        const float dashes[] { 5.0f, 5.0f };
        g.setColour (juce::Colour (guideColours[state]));
        g.drawDashedLine ({ start, end }, dashes, 2, lineThickness);
    }

    g.setColour (juce::Colour (lineColours[state]));
    if (IsStraight())
    {
        g.drawLine ({ start, end }, lineThickness);
    }
    else
    {
        const float t = lineThickness;
        const float w = juce::jmax (0.0f, (float) getWidth() - 2.0f * t);
        const float h = juce::jmax (0.0f, (float) getHeight() - 2.0f * t);
        const auto normalised = GetNormalizedControlPoints();
        // Screen y grows downwards, so the second proportion is flipped to put high values at the
        // top.
        const juce::Point<float> c1 { normalised[0] * w + t, (1.0f - normalised[1]) * h + t };
        juce::Path path;
        path.startNewSubPath (start);
        if (curveType == Quadratic)
            path.quadraticTo (c1, end);
        else
            path.cubicTo (c1, { normalised[2] * w + t, (1.0f - normalised[3]) * h + t }, end);
        g.strokePath (path, juce::PathStrokeType (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    if (outlineThickness > 0.0f)
    {
        g.setColour (juce::Colour (outlineColours[state]));
        if (rounded)
            g.drawRoundedRectangle (bounds, cornerSize, outlineThickness);
        else
            g.drawRect (bounds, outlineThickness);
    }

    // Handles appear only while the mouse is over the control (1) or pressed (2). They are drawn
    // last so that the curve and outline do not cover them.
    if ((mouseState == 1 || mouseState == 2) && editable)
    {
        auto drawHandle = [&g, this] (int code)
        {
            // Colours are stored from index 0, one below the hit code they belong to.
            g.setColour (juce::Colour (handleColours[(size_t) (code - 1)]));
            g.drawRect (HandleSquare (code), 1);
        };
        if (startDraggable)
            drawHandle (HitStartPoint);
        if (endDraggable)
            drawHandle (HitEndPoint);
        if (! (curveType == Quadratic && symmetry != 0))
            drawHandle (HitControlPoint1);
        if (curveType == Cubic)
            drawHandle (HitControlPoint2);
    }
}

//==============================================================================
void PSCurveControl::mouseEnter (const juce::MouseEvent& event)
{
    mouseState = 1;
    hoverCode = editable && HoverShowsHandles() ? HitTestCurve (event.getPosition()) : 0;
    repaint();
    setMouseCursor (CursorFor (0));
}

void PSCurveControl::mouseMove (const juce::MouseEvent& event)
{
    const int code = symmetry == 0 ? HitTestCurve (event.getPosition()) : 0;
    if (editable && curveType == Quadratic && symmetry != 0)
        setMouseCursor (CursorFor (0));
    if ((mouseState == 1 || mouseState == 2) && editable && HoverShowsHandles())
    {
        // Moving within one handle, or within empty space, keeps the code the same and causes no
        // repaint here.
        const bool changed = code != hoverCode;
        hoverCode = code;
        setMouseCursor (CursorFor (code));
        if (changed)
            repaint();
    }
    ForwardMouseMove (event);
}

void PSCurveControl::mouseDown (const juce::MouseEvent& event)
{
    if (GetHostParameter() != nullptr)
        BeginHostGesture();

    if (editable)
    {
        dragMode = HoverShowsHandles() ? HitTestCurve (event.getPosition()) : HitCurve;
        switch (dragMode)
        {
            // The value at the press is kept for the whole drag. For the two ends, which are
            // single levels, it sits in the x field, and mouseDrag and mouseUp read it from there.
            case HitControlPoint2: dragStart = point2; break;
            case HitStartPoint:    dragStart = { startValue, 0.0f }; break;
            case HitEndPoint:      dragStart = { endValue, 0.0f }; break;
            default:               dragStart = point1; break;
        }
    }
    else
    {
        // Clearing the mode keeps mouseDrag and mouseUp from acting on the one left by an earlier
        // drag.
        dragMode = HitNothing;
        dragStart = point1;
    }

    mouseState = 2;
    repaint();
    setMouseCursor (CursorFor (0));
    ForwardMouseDown (event);
}

void PSCurveControl::mouseDrag (const juce::MouseEvent& event)
{
    const auto offset = event.getOffsetFromDragStart();
    const float dx = (float) offset.x / curveDragPixelsPerUnit;
    // In a horizontal curve moving up raises the value, against the direction of screen y. In a
    // vertical one moving down increases x, which runs from top to bottom.
    const float dy = (float) (horizontal ? -offset.y : offset.y) / curveDragPixelsPerUnit;
    // Moving 50 pixels right and 20 up on a horizontal curve gives along = 0.25 and across = 0.1.
    // On a vertical one, 50 right and 20 down gives along = 0.1 and across = 0.25.
    const float along = horizontal ? dx : dy;   // the x coordinate's movement
    const float across = horizontal ? dy : dx;  // the y coordinate's movement
    bool changed = false;

    switch (dragMode)
    {
        case HitCurve:
            if (symmetry == 2)
            {
                // The offset counts from the press, so it is added to dragStart and not to the
                // current point, which would add it again on every event. From x = 0.3 a movement
                // of 0.25 gives x = 0.55 and, in a range of 0..1, y = 0.45.
                const float x = Clamp (dragStart.x + along);
                changed = x != point1.x;
                point1 = { x, rangeMaximum - x + rangeMinimum };
            }
            else if (symmetry == 1)
            {
                const float y = Clamp (dragStart.y + across);
                changed = y != point1.y;
                point1 = { rangeMaximum - y + rangeMinimum, y };
            }
            break;

        case HitControlPoint1:
        case HitControlPoint2:
        {
            auto& point = dragMode == HitControlPoint1 ? point1 : point2;
            const juce::Point<float> moved { Clamp (dragStart.x + along), Clamp (dragStart.y + across) };
            changed = moved != point;
            point = moved;
            break;
        }

        case HitStartPoint:
        case HitEndPoint:
        {
            auto& value = dragMode == HitStartPoint ? startValue : endValue;
            // A level moves along the value axis only: vertically for a horizontal curve, sideways
            // for a vertical one.
            const float moved = Clamp (dragStart.x + across);
            changed = moved != value;
            value = moved;
            break;
        }

        default:
            break;
    }

    // A drag that pushes further against a limit yields the same clamped value and sends nothing.
    if (changed)
        sendChangeMessage();
    setMouseCursor (CursorFor (dragMode));
    repaint();
    ForwardMouseMove (event);
}

void PSCurveControl::mouseUp (const juce::MouseEvent& event)
{
    // Read before the state is reset, since a pressed state is what shows that mouseDown came
    // first.
    const bool wasDragging = mouseState == 2;
    mouseState = 1;
    repaint();

    bool changed = false;
    switch (dragMode)
    {
        // A curve with symmetry 1 is dragged by its y; x only follows.
        case HitCurve:         changed = symmetry == 1 ? point1.y != dragStart.y : point1.x != dragStart.x; break;
        case HitControlPoint1: changed = point1 != dragStart; break;
        case HitControlPoint2: changed = point2 != dragStart; break;
        case HitStartPoint:    changed = startValue != dragStart.x; break;
        case HitEndPoint:      changed = endValue != dragStart.x; break;
        default:               break;
    }
    // The comparison is with the value at the press, so a drag that returns to its starting point
    // does not reach CurveEdited, even though listeners were told of the steps between.
    if (wasDragging && changed)
    {
        sendChangeMessage();
        CurveEdited (dragMode);
    }

    EndHostGesture();
    ForwardMouseUp (event);
}

void PSCurveControl::mouseExit (const juce::MouseEvent& event)
{
    mouseState = 0;
    repaint();
    ForwardMouseExit (event);
}

void PSCurveControl::mouseDoubleClick (const juce::MouseEvent& event)
{
    auto* gui = GetGuiManager();
    if (GetCore() != nullptr && gui != nullptr)
    {
        const auto* prefs = PSPrefs::GetInstance();
        // Without preferences the double click resets the points, just as when editing by double
        // click is turned off.
        if (prefs != nullptr && prefs->DoubleClickToEdit)
        {
            gui->GetToolTipManager().EditValue (this);
        }
        else
        {
            // Both points take the default on both axes; a default of 0.5 in a range of 0..1 puts
            // them at the centre that IsStraight looks for.
            point1 = point2 = { defaultValue, defaultValue };
            if (prefs != nullptr && prefs->bShowTooltipsWhenAdjustingAControl)
                gui->GetToolTipManager().ShowValue (this, false, true);
        }
    }
    repaint();
    ForwardMouseDoubleClick (event);
}

//==============================================================================
void PSCurveControl::Destroy()
{
    UnloadSkin();
    // The object must have been created with new, and the caller must not touch it after this
    // call.
    delete this;
}

juce::String PSCurveControl::GetTypeName() { return ControlTypeNames::CurveControl; }

int PSCurveControl::PropertyIndex (const juce::String& propertyName) const
{
    // A property is addressed by its full key: for a control named "env", "env.ctrl2.x" gives 2.
    // Names that belong to no coordinate give -1, which Coordinate turns into a null pointer.
    for (int i = 0; i < 4; ++i)
        if (propertyName == GetName() + StateSuffixes[i])
            return i;
    return -1;
}

float* PSCurveControl::Coordinate (int index)
{
    switch (index)
    {
        case 0:  return &point1.x;
        case 1:  return &point1.y;
        case 2:  return &point2.x;
        case 3:  return &point2.y;
        default: return nullptr;
    }
}

bool PSCurveControl::IsStateStoredIn (const juce::ValueTree& state)
{
    // A control without a name saves nothing, so nothing can be missing for it. For a named one a
    // single stored coordinate is enough.
    if (GetName().isEmpty())
        return true;
    for (const auto* suffix : StateSuffixes)
        if (state.hasProperty (GetName() + suffix))
            return true;
    return false;
}

void PSCurveControl::SaveState (juce::ValueTree& state)
{
    if (GetName().isEmpty())
        return;
    for (int i = 0; i < 4; ++i)
        state.setProperty (GetName() + StateSuffixes[i], (double) *Coordinate (i), nullptr);
}

void PSCurveControl::LoadState (const juce::ValueTree& state)
{
    if (GetName().isEmpty())
        return;
    for (const auto* suffix : StateSuffixes)
    {
        const auto key = GetName() + suffix;
        // A missing key leaves that coordinate as it is, so a partly stored state changes only
        // what it contains.
        if (! state.hasProperty (key))
            continue;
        // A stored point outside the range would bend the curve off the control.
        const double stored = state.getProperty (key);
        // Checked before the clamp, because jlimit would pass a NaN through and turn an infinity
        // into a limit. A finite 1.4 in a range of 0..1 is loaded as 1.0.
        if (std::isfinite (stored))
            SetDoublePropertyValueThreadSafe (juce::jlimit ((double) rangeMinimum, (double) rangeMaximum, stored),
                                              key, true, false);
        else
            LogText ("Curve '" + GetName() + "': ignored a stored " + key + " that is not a number.");
    }
    // Sent once after the loop, even if no key was found.
    sendChangeMessage();
}

void PSCurveControl::SetDoublePropertyValue (double value, const juce::String& propertyName, bool updateControl, bool)
{
    auto* coordinate = Coordinate (PropertyIndex (propertyName));
    if (coordinate == nullptr)
        return;
    // Only finiteness is checked here; the range is not applied, so LoadState clamps before it
    // calls.
    if (! std::isfinite (value))
    {
        LogText ("Curve '" + GetName() + "': ignored " + propertyName + " that is not a number.");
        return;
    }
    *coordinate = (float) value;
    sendChangeMessage();
    if (updateControl)
        repaint();
}

void PSCurveControl::SetValue (double value, bool updateControl, bool, bool)
{
    // A NaN would pass through Clamp unchanged and end up in the drawing coordinates.
    if (! std::isfinite (value))
        return;
    point1.y = (float) value;
    if (updateControl)
        repaint();
}

void PSCurveControl::SetNormalizedValue (double value, bool updateControl, bool notifyModule, bool sendChange)
{
    SetValue (value, updateControl, notifyModule, sendChange);
}

double PSCurveControl::GetValue()           { return symmetry == 2 ? point1.x : point1.y; }
double PSCurveControl::GetNormalizedValue() { return GetValue(); }
