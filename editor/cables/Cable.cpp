/*
 * Resolves two jack handles into end points and keeps a quadratic curve between them, from which
 * drawing, repainting and signal dots take their geometry. Plugging, moving or dragging sets the
 * ends and a target control point; AnimateSag then brings the current control point there in timer
 * steps, rebuilding the body at each one. What is painted comes from the body and from stroke
 * outlines cached until it changes. A change of shape is bracketed by two InvalidateArea calls,
 * since the area comes from the current paths: one for the old place, one for the new.
 */
#include "editor/cables/Cable.h"
#include "controls/PSJack.h"
#include "controls/PSMultiJack.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "editor/cables/CableMgr.h"
#include "editor/cables/CableMgrCableDrawer.h"
#include "editor/cables/CableMgrSignalDrawer.h"
#include "editor/cables/DragCableDrawer.h"

namespace
{
    // A field that fills its whole array may have no terminator, so the length is bounded by the
    // array size.
    juce::String CableObjectText (const char* field, size_t capacity)
    {
        return juce::String::fromUTF8 (field, (int) strnlen (field, capacity));
    }

    juce::Colour ScaledColour (juce::Colour colour, float factor, juce::uint8 alpha)
    {
        // The products are truncated: 255 at a factor of 0.71428573 gives 182.
        return juce::Colour ((juce::uint8) (int) (colour.getRed() * factor),
                             (juce::uint8) (int) (colour.getGreen() * factor),
                             (juce::uint8) (int) (colour.getBlue() * factor), alpha);
    }

    juce::uint8 AlphaOf (float opacity)
    {
        return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (opacity * 255.0f));
    }
}

Cable::Cable (PSCore& owner, CableMgr& manager, int cableType)
    : PSComponent (&owner, nullptr), mgr (manager), type (cableType), color (manager.GetNewCableColor())
{
    // Type 1 gets no object from the module, so cableObject can be null for the whole life of a
    // cable.
    if (type != 1 && owner.Module != nullptr)
        cableObject = owner.Module->CreateCable (type);

    if (cableObject != nullptr)
    {
        SetModuleControl (cableObject);
        // The module's object carries the same handle as this control, so both sides name the
        // cable alike.
        cableObject->SetHandle (GetHandle());
        SetName (CableObjectText (cableObject->name, sizeof (cableObject->name)));
        SetDisplayName (CableObjectText (cableObject->displayName, sizeof (cableObject->displayName)));
    }
}

Cable::~Cable()
{
    if (auto* owner = GetCore(); owner != nullptr && owner->Module != nullptr)
        owner->Module->DeleteCable (cableObject);
    masterReference.clear();
}

//==============================================================================
PSJack* Cable::GetStartJack (bool refresh)
{
    // The weak reference is looked up again when the jack has gone or refresh is asked for. After
    // a handle changes, refresh is needed, or the old jack would still be returned. Handle 0 means
    // unplugged.
    if (refresh || startJack.get() == nullptr)
        startJack = startJackHandle != 0 ? mgr.FindJack (startJackHandle) : nullptr;
    return dynamic_cast<PSJack*> (startJack.get());
}

PSJack* Cable::GetEndJack (bool refresh)
{
    if (refresh || endJack.get() == nullptr)
        endJack = endJackHandle != 0 ? mgr.FindJack (endJackHandle) : nullptr;
    return dynamic_cast<PSJack*> (endJack.get());
}

juce::Point<float> Cable::ExactCentre (PSJack& jack) const
{
    // Half pixels are kept here: a jack 17 wide at x 100 has its centre at 108.5, where
    // WholePixelCentre gives 108.
    const auto origin = mgr.getLocalPoint (&jack, juce::Point<int>()).toFloat();
    return origin + juce::Point<float> (jack.getWidth() * 0.5f, jack.getHeight() * 0.5f);
}

juce::Point<float> Cable::WholePixelCentre (PSJack& jack) const
{
    const auto origin = mgr.getLocalPoint (&jack, juce::Point<int>());
    return (origin + juce::Point<int> (jack.getWidth() / 2, jack.getHeight() / 2)).toFloat();
}

float Cable::WidthFromJacks()
{
    // Each plugged jack proposes a quarter of its width times the thickness, and the smaller
    // proposal wins. Jacks 32 and 24 wide at thickness 0.5 propose 4 and 3, so the cable is 3
    // wide. With no jack the present width stays, held to 1 to 16.
    const float thickness = (float) mgr.GetCablePrefs().CableThickness;
    float w = width;
    bool first = true;
    for (auto* jack : { GetStartJack(), GetEndJack() })
    {
        if (jack == nullptr)
            continue;
        const float fromJack = jack->getWidth() * 0.25f * thickness;
        w = first ? fromJack : juce::jmin (w, fromJack);
        first = false;
    }
    return juce::jlimit (1.0f, 16.0f, w);
}

bool Cable::SetJacks (int s, int e, bool withUndo)
{
    auto* oldStart = GetStartJack (true);
    auto* oldEnd = GetEndJack (true);
    // When one end is being unplugged, both old jacks let go of the cable; the one that stays gets
    // the handle back in the loop below.
    if (s == 0 || e == 0)
    {
        if (oldStart != nullptr) oldStart->SetCableHandle (0, withUndo);
        if (oldEnd != nullptr)   oldEnd->SetCableHandle (0, withUndo);
    }

    startJackHandle = s;
    endJackHandle = e;
    // Refreshed because the weak references still point at the jacks of the previous handles.
    auto* newStart = GetStartJack (true);
    auto* newEnd = GetEndJack (true);

    // On refusal the cable is left with no handles and no jacks; ConnectCable then deletes it.
    if (newStart != nullptr && newEnd != nullptr && newStart->GetJackType() == newEnd->GetJackType())
    {
        newStart->SetCableHandle (0, withUndo);
        newEnd->SetCableHandle (0, withUndo);
        startJackHandle = endJackHandle = 0;
        startJack = nullptr;
        endJack = nullptr;
        return false;
    }

    // An end whose jack is not found keeps its present point.
    auto newStartPoint = start, newEndPoint = end;
    for (auto* jack : { newStart, newEnd })
    {
        if (jack == nullptr)
            continue;
        (jack == newStart ? newStartPoint : newEndPoint) = ExactCentre (*jack);
        jack->SetCableHandle (GetHandle(), withUndo);
        // The loop visits the end jack last, so with both ends plugged its type decides.
        type = CableMgr::CableTypeForJackType (jack->GetJackType());
    }
    if (newStart != nullptr || newEnd != nullptr)
        width = WidthFromJacks();

    // With only one end plugged, the pair, the dots and the curve stay as they are.
    if (newStart == nullptr || newEnd == nullptr)
        return true;

    // Written only when both jacks are found, so the pair still names the last full connection
    // after an end is pulled out.
    pairStart = s;
    pairEnd = e;
    dots.clear();
    const int startType = newStart->GetJackType();
    // Start jack types 1, 3 and 5 send the dots from start to end; any other start type sends them
    // from end to start.
    direction = (startType == 1 || startType == 3 || startType == 5) ? 1.0f : -1.0f;

    if (newStartPoint != start || newEndPoint != end)
    {
        InvalidateArea();
        start = newStartPoint;
        end = newEndPoint;
        // Ends the shallow sag of a dragged cable. With animation on, RebuildPaths may only move
        // the target, so the forced AnimateSag takes the first step at once, whatever pause is
        // pending.
        sagFactor = 1.0f;
        RebuildPaths (true);
        InvalidateArea();
        AnimateSag (true);
    }
    loose = false;
    return true;
}

bool Cable::UpdatePosition (bool animate, bool force)
{
    auto newStart = start, newEnd = end;
    if (auto* jack = GetStartJack()) newStart = WholePixelCentre (*jack);
    if (auto* jack = GetEndJack())   newEnd = WholePixelCentre (*jack);
    // Returns false when nothing moved. SetCableThickness forces the rebuild, because the width
    // changes while the ends stay put.
    if (! force && newStart == start && newEnd == end)
        return false;

    InvalidateArea();
    start = newStart;
    end = newEnd;
    RebuildPaths (animate);
    InvalidateArea();
    return true;
}

void Cable::SetLooseEnd (juce::Point<float> point)
{
    // A pause left over from the mouse push must not hold up a cable that is being dragged.
    sagPause = 0;
    auto newStart = start, newEnd = end;
    // The plugged end stays on its jack and the other follows the point. If both jacks are found,
    // the start stays and the end follows.
    if (auto* jack = GetStartJack())
    {
        newStart = WholePixelCentre (*jack);
        newEnd = point;
    }
    else if (auto* other = GetEndJack())
    {
        newStart = point;
        newEnd = WholePixelCentre (*other);
    }
    else
    {
        return;
    }
    if (newStart == start && newEnd == end)
        return;

    loose = true;
    InvalidateArea();
    start = newStart;
    end = newEnd;
    // A dragged cable hangs with a tenth of the normal sag. Passing false rebuilds the body around
    // the new ends at once; with AnimateCables on, the control point still swings after them.
    sagFactor = 0.1f;
    RebuildPaths (false);
    InvalidateArea();
}

//==============================================================================
void Cable::RebuildBody()
{
    auto& prefs = mgr.GetCablePrefs();
    body.clear();
    body.startNewSubPath (start);
    body.quadraticTo (currentMid, end);
    // Measured before the back stroke, which needs it. The dots use this length too, with the same
    // 0.6 tolerance as the point lookups, so distances and points agree.
    length = body.getLength (juce::AffineTransform(), 0.6f);

    back.clear();
    if (prefs.b3DCables)
    {
        // The back stroke begins and ends 3 pixels inside the body; the lower limit of 0 covers
        // cables shorter than that.
        back.startNewSubPath (body.getPointAlongPath (3.0f, {}, 0.6f));
        back.quadraticTo (currentMid, body.getPointAlongPath (juce::jmax (0.0f, length - 3.0f), {}, 0.6f));
    }

    // The cached strokes belong to the old paths, so BuildOutlines has to make them again.
    outlinesBuilt = false;
    // An empty shadow path is how the area calculations know that shadows are off.
    shadow.clear();
    if (prefs.CableShadows)
    {
        shadow = body;
        shadow.applyTransform (juce::AffineTransform::translation (ShadowOffset, ShadowOffset));
    }
}

void Cable::RebuildPaths (bool animate)
{
    auto& prefs = mgr.GetCablePrefs();
    if (startJackHandle != 0 && endJackHandle != 0)
        width = WidthFromJacks();

    const float len = start.getDistanceFrom (end);
    // The control point lies below the lower end by a fifth of the length times sagFactor. Ends at
    // (100, 50) and (300, 50) are 200 apart, giving (200, 90) at factor 1 and (200, 54) at 0.1.
    naturalMid = { start.x + (end.x - start.x) * 0.5f,
                   (float) (int) juce::jmax (start.y, end.y) + (float) (int) len * sagFactor / 5.0f };
    targetMid = naturalMid;
    // The guide is the resting curve. MoveAwayFromMouse measures against it and never bends it.
    guide.clear();
    guide.startNewSubPath (start);
    guide.quadraticTo (targetMid, end);

    // Once a body exists, an animated change only sets the target; AnimateSag rebuilds the body on
    // its way there.
    if (prefs.AnimateCables && built && animate)
        return;
    // A control point at the origin counts as not yet placed, so a new cable appears at rest
    // instead of swinging in from the corner.
    if (currentMid.isOrigin() || ! prefs.AnimateCables)
        currentMid = targetMid;

    RebuildBody();
    built = true;
}

void Cable::AnimateSag (bool force)
{
    auto& prefs = mgr.GetCablePrefs();
    if (! prefs.AnimateCables && ! prefs.CablesMoveAway)
    {
        sagPause = 0;
        return;
    }
    // Tested before the pause, so the pause is used up only while there is a swing waiting.
    if (currentMid == targetMid)
        return;
    if (sagPause > 0 && ! force)
    {
        --sagPause;
        return;
    }

    InvalidateArea();
    const float d = currentMid.getDistanceFrom (targetMid);
    // Each step covers 15 percent of what is left: 100 pixels become 85, then 72.25. That alone
    // would never arrive, so the last 2 pixels are jumped and the cable comes to rest.
    if (! prefs.AnimateCables || d <= 2.0f)
        currentMid = targetMid;
    else
        currentMid = currentMid + (targetMid - currentMid) * 0.15f;
    RebuildBody();
    InvalidateArea();
}

void Cable::MoveAwayFromMouse (juce::Point<float> pointer)
{
    auto& prefs = mgr.GetCablePrefs();
    if (! prefs.CablesMoveAway || startJackHandle == 0 || endJackHandle == 0)
        return;
    if (! prefs.AnimateCables)
        InvalidateArea();

    // Measured on the resting curve and not on the body: a cable pushed aside would otherwise seem
    // far from the pointer and swing straight back under it.
    guide.getNearestPoint (pointer, nearest, {}, 0.6f);
    const auto truncated = [] (juce::Point<float> p) { return juce::Point<int> ((int) p.x, (int) p.y); };
    // Both points and the result are cut to whole pixels, so (10, 10) and (23, 24), 19.1 apart,
    // give 19 and count as close.
    const int dist = (int) truncated (nearest).getDistanceFrom (truncated (pointer));
    // Within 10 pixels of either end the cable is not pushed away.
    const bool nearEnd = nearest.getDistanceFrom (start) < 10.0f || nearest.getDistanceFrom (end) < 10.0f;

    if (dist >= 20 || nearEnd)
    {
        // Leaving waits ten AnimateSag ticks before the cable returns, and entering waits as long,
        // so a pointer passing by does not jerk it.
        if (movingAway)
            sagPause = 10;
        targetMid = naturalMid;
        movingAway = false;
    }
    else
    {
        // A vertical cable would divide by zero, so it gets a slope that falls in the steep case.
        const float slope = end.x == start.x ? 100.0f : (end.y - start.y) / (end.x - start.x);
        if (std::abs (slope) > 5.0f)
        {
            // The side is chosen once on entering and kept, so the cable does not flip as the
            // pointer crosses it.
            if (! movingAway)
                pushSide = nearest.x - pointer.x > 0.0f;
            targetMid = { pushSide ? start.x + 100.0f : start.x - 100.0f, nearest.y };
        }
        else if (std::abs (slope) < 0.2f)
        {
            // A nearly flat cable is lifted, its control point going 100 pixels above the start.
            targetMid = { nearest.x, start.y - 100.0f };
        }
        else
        {
            // Mirrors the resting point about the mean height of the ends. For ends at (0, 100)
            // and (200, 200) the resting y is 244.6, so the target is 55.4, as far above 150 as
            // the other is below.
            targetMid = { nearest.x, start.y + end.y - naturalMid.y };
        }
        if (! movingAway)
            sagPause = 10;
        movingAway = true;
    }

    if (! prefs.AnimateCables)
        InvalidateArea();
}

void Cable::SetColor (juce::Colour colour)
{
    color = colour;
    InvalidateArea();
    for (auto* jack : { GetStartJack(), GetEndJack() })
        if (jack != nullptr)
            if (auto* multiJack = jack->GetMultiJack())
                multiJack->repaint();
}

//==============================================================================
juce::Point<int> Cable::PlugPictureSize (int cableType)
{
    return cableType == 1 ? juce::Point<int> (49, 49) : juce::Point<int> (17, 17);
}

juce::Component* Cable::DrawerFor() const
{
    // Repaints must go to the component that paints the cable, and that is another one during a
    // drag.
    if (mgr.IsDragged (*this))
        return &mgr.GetDragDrawer();
    return &mgr.GetCableDrawer();
}

void Cable::InvalidateArea()
{
    // The width is added on every side, more than the half a stroke needs, and the shadow offset
    // too when there is a shadow.
    auto area = body.getBounds().toNearestInt().expanded ((int) width);
    if (! shadow.isEmpty())
        area = area.expanded ((int) ShadowOffset);
    area.setSize (juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight()));

    auto* drawer = DrawerFor();
    drawer->repaint (area);
    // DrawCable tests the clip against this area, so a changed curve must be invalidated before it
    // is drawn.
    lastArea = area;

    if (! body.isEmpty())
    {
        // The body runs from start to end: its ends need no walk along the curve.
        const auto plug = PlugPictureSize (type);
        // Plugs can be wider than the curve's bounds. A 17 pixel plug gets a 19 pixel square, one
        // spare pixel on each side.
        for (auto point : { start, end })
            drawer->repaint ((int) point.x - plug.x / 2 - 1, (int) point.y - plug.y / 2 - 1, plug.x + 2, plug.y + 2);
    }
    InvalidateSignalDots();
}

juce::Rectangle<int> Cable::GetDrawBounds() const
{
    auto area = body.getBounds().toNearestInt().expanded ((int) width);
    if (! shadow.isEmpty())
        area = area.getUnion (shadow.getBounds().toNearestInt());
    const auto plug = PlugPictureSize (type);
    // Half a plug is added all round, 8 pixels for the small picture and 24 for type 1, because
    // plugs sit centred on the ends.
    return area.expanded (plug.x / 2, plug.y / 2);
}

void Cable::FillOutline (juce::Graphics& g, const juce::Path& outline)
{
    // The renderer sizes its scanline table to the clip, so a stroke filled under a clip the
    // size of the whole repaint would walk every line of it; the outline's own bounds suffice.
    juce::Graphics::ScopedSaveState state (g);
    // A false result means nothing of the outline lies in the clip, and the fill is skipped.
    if (g.reduceClipRegion (outline.getBounds().getSmallestIntegerContainer()))
        g.fillPath (outline);
}

void Cable::BuildOutlines (float scale, bool thinBody)
{
    // The stroke outlines depend only on the paths, the width and the scale they are drawn
    // at; they are kept until one of those changes, so a resting cable is not stroked again
    // each time the area under it repaints.
    if (outlinesBuilt && outlineScale == scale && outlineWidth == width && outlineThinBody == thinBody)
        return;
    const juce::PathStrokeType stroke (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    shadowOutline.clear();
    backOutline.clear();
    if (! shadow.isEmpty())
        stroke.createStrokedPath (shadowOutline, shadow, {}, scale);
    if (! back.isEmpty())
        stroke.createStrokedPath (backOutline, back, {}, scale);
    juce::PathStrokeType (thinBody ? width - 5.0f : width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (bodyOutline, body, {}, scale);
    // The width is part of the key because RebuildPaths can change it and return before
    // RebuildBody marks the outlines stale.
    outlineScale = scale;
    outlineWidth = width;
    outlineThinBody = thinBody;
    outlinesBuilt = true;
}

void Cable::DrawCable (juce::Graphics& g, float opacity)
{
    if (g.isClipEmpty() || ! lastArea.intersects (g.getClipBounds()) || body.isEmpty())
        return;

    auto& prefs = mgr.GetCablePrefs();
    const auto alpha = AlphaOf (opacity);
    const bool threeD = prefs.b3DCables && ! back.isEmpty();
    // Stroked for the physical pixel scale, so curves stay smooth on scaled displays. Moving to a
    // display with another scale builds them again.
    BuildOutlines (g.getInternalContext().getPhysicalPixelScaleFactor(), threeD);

    if (prefs.CableShadows && ! shadowOutline.isEmpty())
    {
        // At full opacity the shadow's alpha is 38 of 255.
        g.setColour (juce::Colours::black.withAlpha (AlphaOf (opacity * 0.15f)));
        FillOutline (g, shadowOutline);
    }
    if (threeD)
    {
        // The back stroke is full width; the body over it is 5 pixels thinner.
        g.setColour (ScaledColour (color, 0.71428573f, alpha));
        FillOutline (g, backOutline);
    }
    g.setColour (color.withAlpha (alpha));
    FillOutline (g, bodyOutline);
}

void Cable::DrawPlugPicture (juce::Graphics& g, int cableType, juce::Rectangle<float> area)
{
    // A metallic ring around a dark socket; the MIDI plug shows its pins as well.
    const auto picture = PlugPictureSize (cableType).toFloat();
    // The picture shrinks to fit a small area but is never enlarged beyond its own size.
    const float scale = juce::jmin (1.0f, area.getWidth() / picture.x, area.getHeight() / picture.y);
    const auto disc = area.withSizeKeepingCentre (picture.x * scale, picture.y * scale);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe0e0e0), disc.getCentreX(), disc.getY(),
                                             juce::Colour (0xff5a5a5a), disc.getCentreX(), disc.getBottom(), false));
    g.fillEllipse (disc);
    g.setColour (juce::Colours::black);
    // The ring takes 2/17 of the diameter on each side: 2 pixels of 17, leaving a socket 13 wide.
    g.fillEllipse (disc.reduced (disc.getWidth() * 2.0f / 17.0f));
    if (cableType == 1)
    {
        g.setColour (juce::Colour (0xff9a9a9a));
        const float pin = disc.getWidth() * 0.08f;
        for (int i = 0; i < 5; ++i)
        {
            // The pins run from 135 to 405 degrees in steps of 67.5. With y pointing down, that
            // arc passes over the top and leaves the gap at the bottom.
            const float angle = juce::MathConstants<float>::pi * (0.75f + 0.375f * (float) i);
            const auto centre = disc.getCentre() + juce::Point<float> (std::cos (angle), std::sin (angle)) * disc.getWidth() * 0.3f;
            g.fillEllipse (juce::Rectangle<float> (pin, pin).withCentre (centre));
        }
    }
}

void Cable::DrawPlugs (juce::Graphics& g, bool startEnd, bool endEnd, bool inJackCoordinates)
{
    if (g.isClipEmpty() || body.isEmpty())
        return;

    const auto picture = PlugPictureSize (type);
    // These sizes serve when no asked end has a jack: 17 gives a plug of 5.5 and a dot of 1.65.
    float plugSize = picture.x * 0.5f - 3.0f;
    float dotSize = plugSize * 0.3f;

    struct End { bool asked; juce::Point<float> position; PSJack* jack; };
    End ends[2] { { startEnd, start, GetStartJack() }, { endEnd, end, GetEndJack() } };
    for (int i = 0; i < 2; ++i)
    {
        auto& e = ends[i];
        if (e.jack == nullptr)
            continue;
        // For painting inside a jack, the layer's end point is mapped into that jack's own
        // coordinates.
        if (inJackCoordinates)
            e.position = e.jack->getLocalPoint (&mgr, i == 0 ? start + juce::Point<float> (0.5f, 0.5f) : end);
        if (e.asked)
        {
            // One size serves both plugs, so when both ends are asked for, the end jack, read
            // last, decides.
            plugSize = (float) e.jack->getWidth();
            dotSize = (float) e.jack->GetPlugDotSize();
        }
    }

    const float outline = mgr.GetCablePrefs().b3DCables ? dotSize * 0.25f : 1.0f;
    for (const auto& e : ends)
    {
        if (! e.asked)
            continue;
        DrawPlugPicture (g, type, juce::Rectangle<float> (plugSize, plugSize).withCentre (e.position));
        const auto dot = juce::Rectangle<float> (dotSize, dotSize).withCentre (e.position);
        g.setColour (color);
        g.fillEllipse (dot);
        g.setColour (ScaledColour (color, 0.8333333f, color.getAlpha()));
        g.drawEllipse (dot, outline);
    }
}

//==============================================================================
double Cable::MeanVoiceLevel (const double* levels, int voiceCount)
{
    const int count = juce::jlimit (0, VoiceLevelCount, voiceCount);
    if (count == 0 || levels == nullptr)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += levels[i];
    return sum / count;
}

void Cable::EmitSignalDot()
{
    double level = 0.0;
    if (auto* object = static_cast<ModuleCableControl*> (cableObject))
    {
        // Type 1 has no level to read, so it stays at 0 and sends no dots. Type 2 averages one of
        // two voice level sets, picked by the selector.
        if (type == 0)
            level = object->GetSignalLevel();
        else if (type == 2 && object->voices != nullptr)
            level = MeanVoiceLevel (object->voiceLevels[object->voices->selector != 0 ? 1 : 0], object->voices->voiceCount);
    }
    if ((float) level == 0.0f || body.isEmpty())
        return;

    // Against the path's direction a dot begins at the full length and counts down to 0.
    const float distance = direction < 0.0f ? length : 0.0f;
    const auto point = body.getPointAlongPath (distance, {}, 0.6f);
    dots.push_back ({ distance, point.x, point.y });
}

void Cable::StepSignalDots()
{
    if (! mgr.GetCablePrefs().signalAnimationOn || startJackHandle == 0 || endJackHandle == 0)
        return;

    // Milliseconds times pixels per second, over 1000: an interval of 20 at speed 152 moves a dot
    // 3.04 pixels.
    const float step = mgr.GetDotTimerInterval() * mgr.GetCablePrefs().dotSpeed / 1000.0f;
    InvalidateSignalDots();
    // Goes backwards so that erasing a dot does not shift those still to be visited.
    for (int i = (int) dots.size() - 1; i >= 0; --i)
    {
        auto& dot = dots[(size_t) i];
        dot.distance += step * direction;
        if (dot.distance > length || dot.distance < 0.0f)
        {
            dots.erase (dots.begin() + i);
            continue;
        }
        // Looked up on the present body, so dots ride along while the cable swings.
        const auto point = body.getPointAlongPath (dot.distance, {}, 0.6f);
        dot.x = point.x;
        dot.y = point.y;
    }
    InvalidateSignalDots();
}

void Cable::InvalidateSignalDots()
{
    if (! mgr.GetCablePrefs().signalAnimationOn || startJackHandle == 0 || endJackHandle == 0)
        return;
    // The radius is cut to whole pixels and the square has a margin for that: width 8 gives radius
    // 2 and a square of 6 around a dot of 4.
    const int r = juce::jmax (1, (int) (width * 0.25f));
    for (const auto& dot : dots)
        mgr.GetSignalDrawer().repaint ((int) (dot.x - r - 1), (int) (dot.y - r - 1), 2 * r + 2, 2 * r + 2);
}

void Cable::ClearSignalDots()
{
    // Must come before the clear, since the areas to repaint are read from the dots.
    InvalidateSignalDots();
    dots.clear();
}

void Cable::DrawSignalDots (juce::Graphics& g)
{
    if (body.isEmpty() || ! mgr.GetCablePrefs().signalAnimationOn || startJackHandle == 0 || endJackHandle == 0)
        return;
    const float r = juce::jmax (1.0f, width * 0.25f);
    const int side = juce::roundToInt (2.0f * r);
    g.setColour (juce::Colours::white);
    for (const auto& dot : dots)
        g.fillEllipse ((float) juce::roundToInt (dot.x - r), (float) juce::roundToInt (dot.y - r), (float) side, (float) side);
}
