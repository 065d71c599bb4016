// An envelope shown as a chain of straight segments, each as wide as its time and ending at
// its level, with draggable handles on chosen segment ends and a marker the module moves
// along the envelope to show where the sounding note is. A drag changes the values live
// and ends in one undo step.
//
// The segment values are guarded by a lock so that the module may read them from its own
// thread; everything else (nodes, marker, drawing) belongs to the message thread, and
// Apply hands a change made elsewhere over to it in order.
#pragma once

#include "PSComponent.h"
#include "AnimationProgressMarker.h"
#include "LineSegment.h"
#include "SegmentNode.h"
#include <functional>
#include <memory>
#include <vector>

class PSGuiEnvelope : public juce::Component,
                      public PSComponent,
                      public SegmentNode::Listener
{
public:
    static constexpr int NumColourStates = LineSegment::NumStates;

    explicit PSGuiEnvelope (PSCore* owner);
    ~PSGuiEnvelope() override;

    // Called after every change of a value by the user, final at the end of a drag.
    virtual void EnvelopeChanged (bool final);

    // Runs the change at once on the message thread when nothing is waiting, else hands it
    // to the message thread behind the changes already waiting. Any thread.
    void Apply (std::function<void (PSGuiEnvelope&)> change);

    int AddSegment (const ResourceId& id);
    // False when there is no such segment.
    bool AddNode (int segment, bool dragVertically);

    // Values are limited to the segment's range; values that are not numbers are refused.
    void SetSegmentTime (int index, double time);
    void SetSegmentLevel (int index, double level);
    // A range must be made of numbers with its minimum below its maximum; the segment's
    // value is brought into it.
    void SetSegmentTimeRange (int index, double minimum, double maximum);
    void SetSegmentLevelRange (int index, double minimum, double maximum);
    // Skews are given as their inverse; x <= 0 is ignored.
    void SetTimeSkew (int index, double x);
    void SetSustainLevelSkew (double x);
    void ResetSegmentWidth (int index);
    void LockSustainLevel();
    // 0 for a segment that does not exist. Any thread.
    double GetSegmentTime (int index) const;
    double GetSegmentLevel (int index) const;
    double GetSustainLevel() const;

    void SetNodesVisible (bool visible);
    bool AreNodesVisible() const                { return nodesVisible; }
    void SetNodeSkin (const ResourceId& id);
    void SetMarkerSkin (const ResourceId& id);
    void SetLineColor (juce::uint32 argb);
    void SetLineThickness (float thickness);
    juce::uint32 GetLineColor() const           { return lineColours[0]; }
    float GetLineThickness() const              { return lineThickness; }

    // Shows the marker at a fraction (0..1) of a segment, or hides it.
    void SetProgress (bool visible, int segment, double fraction, bool force);
    // The same from the module's rendering, on any thread and without a heap call: only the
    // newest progress waits for the message thread, which shows it.
    void PostProgress (bool visible, int segment, double fraction);
    // Lays the segments, nodes and outline out again from the values.
    void UpdateNodes();

    // What tests and undo steps read.
    int GetNumSegments() const;
    juce::Point<float> GetSegmentStart (int index) const;
    juce::Point<float> GetSegmentEnd (int index) const;
    int GetNumNodes() const                     { return (int) nodes.size(); }
    SegmentNode* GetNode (int index) const;
    AnimationProgressMarker& GetMarker()        { return marker; }
    juce::BorderSize<int> GetMargins() const    { return margins; }

    // An edit of one node as an undo step applies it: the segment's time and level, and with
    // alsoNextLevel the following segment's level when that one is locked to it.
    bool ApplyNodeEdit (int segment, double time, double level, bool alsoNextLevel);

    //==============================================================================
    void Destroy() override;
    void handleAsyncUpdate() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void NodeDragStarted (SegmentNode& node) override;
    void NodeDragged (SegmentNode& node, juce::Point<float> downPosition,
                      juce::Point<float> currentPosition, bool final) override;

private:
    bool IsSegment (int index) const { return index >= 0 && index < (int) segments.size(); }
    juce::Point<float> NodePoint (const SegmentNode& node) const;
    // Logs and answers false when a value from outside is not a number.
    bool IsNumber (double value, const char* what) const;
    void PlaceNode (SegmentNode& node);
    // Stores a new skin id, switches to that skin and loads its "node" pictures; false when
    // the id is the stored one or the skin holds no such pictures.
    bool LoadNodePictures (ResourceId& storedId, const ResourceId& id, SkinImage& pictures);
    // Stores the values, limited to their ranges; the index must name a segment.
    void ApplyValues (int index, double time, double level, bool alsoNextLevel);

    // The newest posted progress in one word: the fraction's float bits, the segment and the
    // visibility, so the message thread never reads half of one update.
    std::atomic<juce::uint64> postedProgress { 0 };
    std::atomic<bool> progressPosted { false };

    std::vector<std::unique_ptr<LineSegment>> segments;
    std::vector<std::unique_ptr<SegmentNode>> nodes;
    AnimationProgressMarker marker;
    bool nodesVisible = false;
    std::array<juce::uint32, NumColourStates> lineColours {};
    float lineThickness = 1.0f;
    juce::BorderSize<int> margins;
    ResourceId nodeSkinId, markerSkinId;
    SkinImage nodePictures { nullptr }, markerPictures { nullptr };

    struct DragStart
    {
        juce::Point<float> point;
        LineSegment::Limits xRange, yRange;
        double time = 0.0, level = 0.0;
    } dragStart;

    int progressSegment = -1;
    double progressFraction = 0.0;
    std::vector<double> slopes;
    juce::Point<float> firstSegmentStart;
    bool geometryChanged = true;
    bool startStale = true;
    juce::Path outline;
    mutable juce::CriticalSection lock;

    // Changes handed to the message thread and not yet run.
    std::atomic<int> waitingChanges { 0 };

    JUCE_DECLARE_NON_COPYABLE (PSGuiEnvelope)
};
