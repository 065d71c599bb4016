/*
 * Keeps a chain of segments with times and levels, lays it out as a line of straight pieces, and
 * turns node drags and progress reports into changes of that state. The value setters limit their
 * input under the lock and then call UpdateNodes, which recomputes end points, drag ranges,
 * outline and node positions; paint only strokes the result. A drag runs from NodeDragStarted,
 * which takes a snapshot, to NodeDragged, which maps pixels to values and closes with an undo
 * step. Progress posted by PostProgress reaches SetProgress through handleAsyncUpdate. Segments
 * must be added before the nodes and values that name them by index.
 */
#include "PSGuiEnvelope.h"
#include <cstring>
#include "core/logging/Log.h"
#include "controls/undo/PSEnvelopeUndo.h"
#include <cmath>

namespace
{
    // The slope that stands for a vertical or missing segment.
    constexpr double envelopeVerticalSlope = 1000.0;

    // A skew of 1 is a straight mapping and one of 0 or less counts as none, so the callers use
    // the plain fraction in both cases and skip std::pow.
    bool UsesSkew (double skew) { return skew > 0.0 && skew != 1.0; }
}

PSGuiEnvelope::PSGuiEnvelope (PSCore* owner)
    : PSComponent (owner, this)
{
    setOpaque (false);
    // Added hidden: the marker has no place until SetProgress puts it on a segment.
    addChildComponent (marker);
}

PSGuiEnvelope::~PSGuiEnvelope()
{
    // AddNode registered this object with each node, so the registration is taken back before the
    // members go.
    for (auto& node : nodes)
        node->RemoveListener (this);
}

void PSGuiEnvelope::EnvelopeChanged (bool) {}

void PSGuiEnvelope::Destroy()
{
    // The skin is unloaded while the object is still whole. The delete that follows means the
    // envelope must live on the heap and must not be touched after this call.
    UnloadSkin();
    delete this;
}

void PSGuiEnvelope::Apply (std::function<void (PSGuiEnvelope&)> change)
{
    // The counter matters as much as the thread: a change made on the message thread while older
    // ones still wait has to queue behind them, or an older value would overwrite the newer one.
    if (juce::MessageManager::existsAndIsCurrentThread() && waitingChanges.load() == 0)
    {
        change (*this);
        return;
    }

    ++waitingChanges;
    // The queued call may outlive the envelope, so it holds a weak reference; once the envelope is
    // gone the cast gives null and the change is dropped.
    juce::WeakReference<PSComponent> weak (this);
    juce::MessageManager::callAsync ([weak, change = std::move (change)]
    {
        if (auto* envelope = dynamic_cast<PSGuiEnvelope*> (weak.get()))
        {
            // Counted down before the change runs, so that an Apply made from inside the last
            // waiting change runs at once.
            --envelope->waitingChanges;
            change (*envelope);
        }
    });
}

void PSGuiEnvelope::PostProgress (bool visible, int segment, double fraction)
{
    // A segment past the 16 bits kept is no segment, which hides the marker as one is.
    const auto fractionAsFloat = (float) fraction;
    juce::uint32 fractionBits;
    std::memcpy (&fractionBits, &fractionAsFloat, sizeof (fractionBits));
    const auto segmentBits = (juce::uint16) (juce::isPositiveAndBelow (segment, 0x7fff) ? segment : 0x7fff);
    // Bits 0 to 31 hold the float, bits 32 to 47 the segment and bit 48 the visibility. Segment 2,
    // visible at 0.5, becomes 0x000100023f000000.
    postedProgress.store ((juce::uint64) fractionBits | ((juce::uint64) segmentBits << 32)
                          | ((juce::uint64) (visible ? 1 : 0) << 48));
    // The flag is raised after the word is stored, so whoever sees the flag finds this progress or
    // a newer one.
    progressPosted.store (true);
    triggerAsyncUpdate();
}

void PSGuiEnvelope::handleAsyncUpdate()
{
    PSComponent::handleAsyncUpdate();
    // The flag is taken down before the word is read. A post that falls in between raises it
    // again, which at worst shows the same progress twice; reading first could lose that post.
    if (! progressPosted.exchange (false))
        return;
    const auto word = postedProgress.load();
    const auto fractionBits = (juce::uint32) word;
    float fraction;
    std::memcpy (&fraction, &fractionBits, sizeof (fraction));
    const auto segment = (int) ((word >> 32) & 0xffff);
    SetProgress (((word >> 48) & 1) != 0, segment == 0x7fff ? -1 : segment, fraction, false);
}

bool PSGuiEnvelope::IsNumber (double value, const char* what) const
{
    // Infinities are refused along with NaN, since either would spread through the layout's
    // arithmetic into the end points.
    if (std::isfinite (value))
        return true;
    LogText ("Envelope '" + GetName() + "': ignored a " + what + " that is not a number.");
    return false;
}

//==============================================================================
int PSGuiEnvelope::AddSegment (const ResourceId& id)
{
    // The segment is built and given the current line style outside the lock, which then covers
    // only the change to the vector that other threads may be reading.
    auto segment = std::make_unique<LineSegment> (id);
    segment->colours = lineColours;
    segment->thicknesses.fill (lineThickness);
    const juce::ScopedLock sl (lock);
    segments.push_back (std::move (segment));
    // No method removes a segment, so the index handed out here stays valid as long as the
    // envelope lives.
    return (int) segments.size() - 1;
}

bool PSGuiEnvelope::AddNode (int segment, bool dragVertically)
{
    if (! IsSegment (segment))
        return false;

    nodes.push_back (std::make_unique<SegmentNode> (segment, true, dragVertically));
    auto& node = *nodes.back();
    node.AddListener (this);
    node.SetPictures (nodePictures);
    addChildComponent (node);
    if (nodesVisible)
    {
        // UpdateNodes places nodes only while they are shown, so a node added later needs a layout
        // pass to reach its segment's end.
        node.setVisible (true);
        UpdateNodes();
    }
    return true;
}

void PSGuiEnvelope::SetSegmentTime (int index, double time)
{
    if (! IsSegment (index) || ! IsNumber (time, "time"))
        return;
    {
        const juce::ScopedLock sl (lock);
        auto& segment = *segments[(size_t) index];
        // jlimit expects a lower bound that is not above the upper one; jmax upholds that even for
        // a segment whose maximum lies below its minimum. A time of 12 in a range of 0 to 10
        // becomes 10.
        segment.time = juce::jlimit (segment.timeMin, juce::jmax (segment.timeMin, segment.timeMax), time);
    }
    UpdateNodes();
}

void PSGuiEnvelope::SetSegmentLevel (int index, double level)
{
    if (! IsSegment (index) || ! IsNumber (level, "level"))
        return;
    {
        const juce::ScopedLock sl (lock);
        auto& segment = *segments[(size_t) index];
        // A locked segment stores its level too, although UpdateNodes draws it at the height where
        // the segment before it ends.
        segment.level = juce::jlimit (segment.levelMin, juce::jmax (segment.levelMin, segment.levelMax), level);
    }
    UpdateNodes();
}

void PSGuiEnvelope::SetSegmentTimeRange (int index, double minimum, double maximum)
{
    if (! IsSegment (index))
        return;
    // Equal bounds are refused as well, because UpdateNodes divides by the width of the range. A
    // time range must also not start below zero.
    if (! (std::isfinite (minimum) && std::isfinite (maximum) && minimum < maximum && minimum >= 0.0))
    {
        LogText ("Envelope '" + GetName() + "': ignored the time range " + juce::String (minimum) + " to "
                 + juce::String (maximum) + " of segment " + juce::String (index) + ".");
        return;
    }
    {
        // The time moves into the new range, so that what the module hears stays inside it.
        const juce::ScopedLock sl (lock);
        auto& segment = *segments[(size_t) index];
        segment.timeMin = minimum;
        segment.timeMax = maximum;
        segment.time = juce::jlimit (minimum, maximum, segment.time);
    }
    UpdateNodes();
}

void PSGuiEnvelope::SetSegmentLevelRange (int index, double minimum, double maximum)
{
    if (! IsSegment (index))
        return;
    // Unlike a time range, a level range may lie below zero, for example -60 to 0.
    if (! (std::isfinite (minimum) && std::isfinite (maximum) && minimum < maximum))
    {
        LogText ("Envelope '" + GetName() + "': ignored the level range " + juce::String (minimum) + " to "
                 + juce::String (maximum) + " of segment " + juce::String (index) + ".");
        return;
    }
    {
        const juce::ScopedLock sl (lock);
        auto& segment = *segments[(size_t) index];
        segment.levelMin = minimum;
        segment.levelMax = maximum;
        segment.level = juce::jlimit (minimum, maximum, segment.level);
    }
    UpdateNodes();
}

void PSGuiEnvelope::SetTimeSkew (int index, double x)
{
    if (! IsSegment (index) || ! (x > 0.0) || ! std::isfinite (x))
        return;
    {
        const juce::ScopedLock sl (lock);
        // Stored inverted: x = 0.5 gives a skew of 2, so a node dragged to half its way means 0.5
        // squared, a quarter of the time range. UpdateNodes raises to 1 / skew to get from the
        // quarter back to the half.
        segments[(size_t) index]->timeSkew = 1.0 / x;
    }
    UpdateNodes();
}

void PSGuiEnvelope::SetSustainLevelSkew (double x)
{
    if (! IsSegment (1) || ! (x > 0.0) || ! std::isfinite (x))
        return;
    {
        const juce::ScopedLock sl (lock);
        segments[1]->levelSkew = 1.0 / x;
    }
    UpdateNodes();
}

void PSGuiEnvelope::ResetSegmentWidth (int index)
{
    if (! IsSegment (index))
        return;
    {
        const juce::ScopedLock sl (lock);
        // The share is a percentage of the drawable width, so four segments at 25 fill it.
        segments[(size_t) index]->widthShare = 25;
    }
    UpdateNodes();
}

void PSGuiEnvelope::LockSustainLevel()
{
    const juce::ScopedLock sl (lock);
    // From the next layout on, segment 2 runs flat from the end of segment 1, and node edits of
    // segment 1 carry their level over to it. Fewer than three segments leave nothing to lock.
    if (segments.size() >= 3)
        segments[2]->levelLocked = true;
}

double PSGuiEnvelope::GetSegmentTime (int index) const
{
    // The index check and the read share one lock, as a segment may be added on another thread
    // between them.
    const juce::ScopedLock sl (lock);
    return IsSegment (index) ? segments[(size_t) index]->time : 0.0;
}

double PSGuiEnvelope::GetSegmentLevel (int index) const
{
    const juce::ScopedLock sl (lock);
    return IsSegment (index) ? segments[(size_t) index]->level : 0.0;
}

double PSGuiEnvelope::GetSustainLevel() const { return GetSegmentLevel (1); }

int PSGuiEnvelope::GetNumSegments() const
{
    const juce::ScopedLock sl (lock);
    return (int) segments.size();
}

juce::Point<float> PSGuiEnvelope::GetSegmentStart (int index) const
{
    const juce::ScopedLock sl (lock);
    return IsSegment (index) ? segments[(size_t) index]->start : juce::Point<float>();
}

juce::Point<float> PSGuiEnvelope::GetSegmentEnd (int index) const
{
    const juce::ScopedLock sl (lock);
    return IsSegment (index) ? segments[(size_t) index]->end : juce::Point<float>();
}

SegmentNode* PSGuiEnvelope::GetNode (int index) const
{
    return index >= 0 && index < (int) nodes.size() ? nodes[(size_t) index].get() : nullptr;
}

//==============================================================================
void PSGuiEnvelope::SetNodesVisible (bool visible)
{
    if (visible == nodesVisible)
        return;
    nodesVisible = visible;
    for (auto& node : nodes)
        node->setVisible (visible);
    // Hidden nodes are not moved by a layout, so their positions may be out of date when they are
    // shown again.
    UpdateNodes();
}

bool PSGuiEnvelope::LoadNodePictures (ResourceId& storedId, const ResourceId& id, SkinImage& pictures)
{
    if (id == storedId)
        return false;
    // The id is stored before loading is tried, so an id that fails is not tried again until a
    // different one has been set.
    storedId = id;
    // Node and marker pictures both come from a skin's "node" section.
    return UpdateSkin (id) && GetSkin().GetId() == id && pictures.LoadFromSkin (GetSkin(), "node");
}

void PSGuiEnvelope::SetNodeSkin (const ResourceId& id)
{
    if (! LoadNodePictures (nodeSkinId, id, nodePictures))
        return;
    for (auto& node : nodes)
        node->SetPictures (nodePictures);
    // The margins come from the size of the node picture, so new pictures shift the whole curve
    // and not just the nodes.
    UpdateNodes();
}

void PSGuiEnvelope::SetMarkerSkin (const ResourceId& id)
{
    if (LoadNodePictures (markerSkinId, id, markerPictures))
        marker.SetPictures (markerPictures);
}

void PSGuiEnvelope::SetLineColor (juce::uint32 argb)
{
    // Kept here for segments added later, which copy it; the loop below reaches those that already
    // exist.
    lineColours[0] = argb;
    {
        const juce::ScopedLock sl (lock);
        for (auto& segment : segments)
            segment->colours[0] = argb;
    }
    repaint();
}

void PSGuiEnvelope::SetLineThickness (float thickness)
{
    if (! IsNumber (thickness, "line thickness"))
        return;
    lineThickness = thickness;
    {
        const juce::ScopedLock sl (lock);
        for (auto& segment : segments)
            segment->thicknesses.fill (thickness);
    }
    repaint();
}

//==============================================================================
void PSGuiEnvelope::UpdateNodes()
{
    {
        const juce::ScopedLock sl (lock);

        const auto pictureSize = nodePictures.GetNaturalSize();
        const int w = nodePictures.IsLoaded (true) || nodePictures.IsLoaded (false) ? pictureSize.x : 0;
        const int h = nodePictures.IsLoaded (true) || nodePictures.IsLoaded (false) ? pictureSize.y : 0;
        // Leaves room for half a node picture around the end points, with the odd pixel going to
        // the bottom and the right: a 9 by 9 picture gives 4 above and left, 5 below and right.
        // With no picture loaded all four are 0.
        margins = juce::BorderSize<int> (h / 2, w / 2, h - h / 2, w - w / 2);
        // Tells SetProgress that its cached slopes no longer fit and that the attack's visible
        // start has to be found again.
        geometryChanged = true;

        const float height = (float) getHeight();
        const int drawableWidth = getWidth() - margins.getLeftAndRight();
        const float drawableHeight = height - (float) margins.getTopAndBottom();
        const float top = (float) margins.getTop();
        // The chain starts on the component's bottom edge, not above the bottom margin;
        // SetProgress corrects the marker for that.
        juce::Point<float> running ((float) margins.getLeft(), height);

        for (size_t i = 0; i < segments.size(); ++i)
        {
            auto& segment = *segments[i];
            segment.start = running;
            // A segment without a range takes no width and avoids the division below: it ends
            // where it starts, and the next one goes on from there.
            if (segment.HasEmptyRange())
            {
                segment.end = running;
                continue;
            }

            const int segmentWidth = drawableWidth * segment.widthShare / 100;
            segment.nodeXRange = { running.x, running.x + (float) segmentWidth - 1.0f };
            // A time of 250 in a range of 0 to 1000 gives u = 0.25. With a skew of 2 it is shaped
            // to 0.25 to the power 0.5, which is 0.5, so in a segment 101 pixels wide the end lies
            // 50 pixels from the start.
            const double u = (segment.time - segment.timeMin) / (segment.timeMax - segment.timeMin);
            // Times map onto the node's drag range, as a drag maps it back, so that a dragged
            // node stays under the pointer.
            const double shaped = UsesSkew (segment.timeSkew) && ! segment.nodeXRange.IsSingleValue()
                                      ? std::pow (juce::jlimit (0.0, 1.0, u), 1.0 / segment.timeSkew)
                                      : u;
            const float endX = running.x + (float) juce::jmax (0, segmentWidth - 1) * (float) shaped;

            float endY = running.y;
            if (! segment.levelLocked)
            {
                segment.nodeYRange = { top, i == 0 ? height : height - (float) margins.getBottom() };
                // Screen y grows downwards, so the level is subtracted. Without a skew, a top of 5
                // and a drawable height of 100 put a level at 0.75 of its range at 5 + 100 - 75 =
                // 30.
                const double v = (segment.level - segment.levelMin) / (segment.levelMax - segment.levelMin);
                if (UsesSkew (segment.levelSkew) && ! segment.nodeYRange.IsSingleValue())
                    endY = segment.nodeYRange.max - (segment.nodeYRange.max - top)
                                                        * (float) std::pow (juce::jlimit (0.0, 1.0, v), 1.0 / segment.levelSkew);
                else
                    endY = top + drawableHeight - drawableHeight * (float) v;
            }

            segment.end = { endX, endY };
            // Each segment begins where the last one ended, so a longer time pushes the later ones
            // to the right.
            running = segment.end;
        }

        // Straight lines from segment to segment, stroked in paint.
        outline.clear();
        if (! segments.empty())
        {
            outline.startNewSubPath (segments.front()->start);
            for (auto& segment : segments)
                outline.lineTo (segment->end);
        }
    }

    if (nodesVisible)
        for (auto& node : nodes)
            PlaceNode (*node);

    if (marker.isVisible())
    {
        // Forced, because the line has moved under the marker and SetProgress might otherwise hold
        // back a small step.
        SetProgress (true, progressSegment, progressFraction, true);
        marker.repaint();
    }
    repaint();
}

void PSGuiEnvelope::PlaceNode (SegmentNode& node)
{
    // The left and top margins are half a node picture, so taking them off centres the node on its
    // point.
    const auto point = NodePoint (node) - juce::Point<float> ((float) margins.getLeft(), (float) margins.getTop());
    node.setTopLeftPosition (juce::roundToInt (point.x), juce::roundToInt (point.y));
}

juce::Point<float> PSGuiEnvelope::NodePoint (const SegmentNode& node) const
{
    const juce::ScopedLock sl (lock);
    if (! IsSegment (node.GetSegmentIndex()))
        return {};
    const auto& segment = *segments[(size_t) node.GetSegmentIndex()];
    return node.IsAtStart() ? segment.start : segment.end;
}

void PSGuiEnvelope::resized()
{
    UpdateNodes();
}

void PSGuiEnvelope::paint (juce::Graphics& g)
{
    const juce::ScopedLock sl (lock);
    if (segments.empty())
        return;
    // The outline is a single path, so the first segment's colour and thickness serve for the
    // whole line.
    const auto& first = *segments.front();
    g.setColour (juce::Colour (first.colours[0]));
    g.strokePath (outline, juce::PathStrokeType (juce::jmax (first.thicknesses[0], 1.0f),
                                                 juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
void PSGuiEnvelope::NodeDragStarted (SegmentNode& node)
{
    const juce::ScopedLock sl (lock);
    if (! IsSegment (node.GetSegmentIndex()))
        return;
    const auto& segment = *segments[(size_t) node.GetSegmentIndex()];
    const auto point = node.IsAtStart() ? segment.start : segment.end;
    // NodeDragged measures from this snapshot, and the undo step takes its old values from it,
    // since the live drag overwrites the segment's own.
    dragStart.point = point;
    // An axis the node does not drag along gets a range of one value, which pins it.
    dragStart.xRange = node.DragsHorizontally() ? segment.nodeXRange : LineSegment::Limits { point.x, point.x };
    dragStart.yRange = node.DragsVertically() ? segment.nodeYRange : LineSegment::Limits { point.y, point.y };
    dragStart.time = segment.time;
    dragStart.level = segment.level;
}

void PSGuiEnvelope::NodeDragged (SegmentNode& node, juce::Point<float> down, juce::Point<float> current, bool final)
{
    const int index = node.GetSegmentIndex();
    if (! IsSegment (index))
        return;

    double newTime, newLevel;
    bool next;
    {
        const juce::ScopedLock sl (lock);
        auto& segment = *segments[(size_t) index];
        const auto p = node.IsAtStart() ? segment.start : segment.end;
        const auto& xRange = dragStart.xRange;
        const auto& yRange = dragStart.yRange;
        // The offset counts from the point where the mouse went down and not from the last event,
        // so clamping does not add up: a pointer that comes back into the range meets the node
        // where it left it.
        const float x = node.DragsHorizontally() ? xRange.Clamp (dragStart.point.x + (current.x - down.x)) : p.x;
        const float y = node.DragsVertically() ? yRange.Clamp (dragStart.point.y + (current.y - down.y)) : p.y;

        // An event that moves nothing is dropped. The closing event of a real drag goes on even
        // though the node is already in place, because it still has to record the undo step; a
        // plain click ends here.
        if (juce::Point<float> (x, y) == p && (! final || p == dragStart.point))
            return;

        // An axis that did not move keeps its exact value instead of one worked out again from a
        // pixel position.
        newTime = segment.time;
        newLevel = segment.level;
        if (x != p.x && ! xRange.IsSingleValue())
        {
            const double u = (double) (x - xRange.min) / (double) (xRange.max - xRange.min);
            newTime = segment.timeMin + (segment.timeMax - segment.timeMin)
                                            * (UsesSkew (segment.timeSkew) ? std::pow (juce::jlimit (0.0, 1.0, u), segment.timeSkew) : u);
        }
        if (y != p.y && ! yRange.IsSingleValue())
        {
            // Measured from the bottom up: in a range of 5 to 105, y = 30 gives 75 / 100 = 0.75.
            const double v = (double) (yRange.max - y) / (double) (yRange.max - yRange.min);
            newLevel = segment.levelMin + (segment.levelMax - segment.levelMin)
                                              * (UsesSkew (segment.levelSkew) ? std::pow (juce::jlimit (0.0, 1.0, v), segment.levelSkew) : v);
        }
        newTime = juce::jlimit (segment.timeMin, segment.timeMax, newTime);
        newLevel = juce::jlimit (segment.levelMin, segment.levelMax, newLevel);

        next = ! node.IsAtStart() && IsSegment (index + 1) && segments[(size_t) index + 1]->levelLocked;
    }

    if (final && (newTime != dragStart.time || newLevel != dragStart.level))
    {
        // The step applies the values and tells the module, as its redo does later.
        auto step = std::make_unique<PSEnvelopeUndo> (GetCore(), GetName(), dragStart.time, newTime,
                                                      dragStart.level, newLevel, index, next);
        if (auto* undo = GetUndoManager())
        {
            undo->beginNewTransaction ("Adjust " + GetDisplayName());
            // The undo manager takes ownership of the step and performs it at once, hence the
            // release.
            undo->perform (step.release());
        }
        else
        {
            // Without an undo manager the step still runs once, so the change is applied and
            // reported the same way.
            step->perform();
        }
        return;
    }

    if (! final)
        ApplyValues (index, newTime, newLevel, next);
    UpdateNodes();
    EnvelopeChanged (final);
}

bool PSGuiEnvelope::ApplyNodeEdit (int segment, double time, double level, bool alsoNextLevel)
{
    if (! IsSegment (segment))
        return false;
    ApplyValues (segment, time, level, alsoNextLevel);
    UpdateNodes();
    // An undo or redo is a finished edit, so it reports as final.
    EnvelopeChanged (true);
    return true;
}

void PSGuiEnvelope::ApplyValues (int index, double time, double level, bool alsoNextLevel)
{
    const juce::ScopedLock sl (lock);
    auto& segment = *segments[(size_t) index];
    segment.time = juce::jlimit (segment.timeMin, juce::jmax (segment.timeMin, segment.timeMax), time);
    segment.level = juce::jlimit (segment.levelMin, juce::jmax (segment.levelMin, segment.levelMax), level);
    if (alsoNextLevel && IsSegment (index + 1) && segments[(size_t) index + 1]->levelLocked)
    {
        auto& following = *segments[(size_t) index + 1];
        following.level = juce::jlimit (following.levelMin, juce::jmax (following.levelMin, following.levelMax), level);
    }
}

//==============================================================================
void PSGuiEnvelope::SetProgress (bool visible, int segmentIndex, double fraction, bool force)
{
    const juce::ScopedLock sl (lock);
    // NaN is tested for because jlimit would let it through; infinite fractions are simply limited
    // to 0 or 1.
    if (! visible || ! IsSegment (segmentIndex) || std::isnan (fraction))
    {
        marker.setVisible (false);
        return;
    }

    const double c = juce::jlimit (0.0, 1.0, fraction);
    // Remembered so that UpdateNodes can put a visible marker back after the layout has changed.
    progressFraction = c;
    auto& segment = *segments[(size_t) segmentIndex];
    const auto showAt = [this, segmentIndex] (juce::Point<int> topLeft)
    {
        marker.setTopLeftPosition (topLeft);
        marker.setVisible (true);
        marker.toFront (false);
        progressSegment = segmentIndex;
    };
    const auto centredOn = [this] (juce::Point<float> p)
    {
        return juce::Point<int> (juce::roundToInt (p.x - (float) marker.getWidth() / 2.0f),
                                 juce::roundToInt (p.y - (float) marker.getHeight() / 2.0f));
    };

    if (c == 1.0)
    {
        showAt (centredOn (segment.end));
        return;
    }

    // The slopes are worked out on demand and kept until the next layout, so that frequent
    // progress does not repeat the work. A rising segment has a positive slope, as the y
    // difference is taken start minus end.
    if (geometryChanged)
    {
        slopes.clear();
        for (auto& s : segments)
            slopes.push_back (s->end.x != s->start.x ? (double) (s->start.y - s->end.y) / (double) (s->end.x - s->start.x)
                                                     : envelopeVerticalSlope);
        geometryChanged = false;
        startStale = true;
    }

    auto start = segment.start;
    if (segmentIndex == 0)
    {
        if (startStale)
        {
            // The attack starts on the bottom edge, below the drawable area: the marker
            // starts where the attack crosses the bottom margin instead.
            const float bottomLine = (float) (getHeight() - margins.getBottom());
            // The start is found by walking back from the segment's end. With a start of (5, 110),
            // an end of (55, 10) and a bottom line of 105 the slope is 2, and x becomes 55 - 95 /
            // 2 = 7.5.
            const double slope = slopes[0];
            if (segment.end.y != segment.start.y)
                firstSegmentStart = { segment.end.x - (float) ((bottomLine - segment.end.y) / slope), bottomLine };
            else
                firstSegmentStart = { segment.start.x, segment.start.y - (float) margins.getBottom() };
            startStale = false;
        }
        start = firstSegmentStart;
    }

    if (c == 0.0)
    {
        showAt (centredOn (start));
        return;
    }

    const auto along = start + (segment.end - start) * (float) c;
    const juce::Point<int> target (juce::roundToInt (along.x) - marker.getWidth() / 2,
                                   juce::roundToInt (along.y) - marker.getHeight() / 2);
    const double slope = std::abs (slopes[(size_t) segmentIndex]);
    const auto now = marker.getPosition();
    // A new segment, a nearly flat or nearly upright one and a forced call move the marker
    // straight away. At a slope of 0.5 it otherwise waits until x changes, at a slope of 2 until y
    // changes.
    bool move = segmentIndex != progressSegment || slope <= 0.1 || slope >= 10.0 || force;
    if (! move)
    {
        // Between the extremes the marker steps only along the axis the segment mostly
        // moves in, so that it does not wobble between neighbouring pixels.
        const bool xChanged = target.x != now.x, yChanged = target.y != now.y;
        move = (xChanged && yChanged) || (slope >= 1.0 ? yChanged : xChanged);
    }
    if (move)
        marker.setTopLeftPosition (target);
    marker.setVisible (true);
    marker.toFront (false);
    progressSegment = segmentIndex;
    marker.repaint();
}
