// A straight envelope segment: a time (its horizontal extent) and a level (the height it
// ends at), each within a range and with a skew, and the pixel points the editor computes
// from them.
#pragma once

#include "SegmentBase.h"
#include "controls/resources/ResourceId.h"
#include <array>

class LineSegment : public SegmentBase
{
public:
    static constexpr int NumStates = 5;

    // Drag limits of the node on the segment's end, in the editor's pixels.
    struct Limits
    {
        float min = 0.0f, max = 0.0f;
        bool IsSingleValue() const { return ! (max > min); }
        float Clamp (float v) const { return v < min ? min : (v > max ? max : v); }
    };

    explicit LineSegment (const ResourceId& segmentId) : id (segmentId) {}

    void Draw (juce::Graphics& g, int stateIndex) override;

    // A range with max - min <= 0 (or not a number) leaves the segment where it starts.
    bool HasEmptyRange() const { return ! (timeMax - timeMin > 0.0) || ! (levelMax - levelMin > 0.0); }

    juce::Point<float> start, end;
    std::array<juce::uint32, NumStates> colours {};
    std::array<float, NumStates> thicknesses { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    double timeMin = 0.0, timeMax = 1.0;
    double levelMin = 0.0, levelMax = 1.0;
    double time = 0.0;
    double level = 0.0;
    // The segment stays at the level where the previous one ends.
    bool levelLocked = false;
    // Percent of the drawable width.
    int widthShare = 0;
    Limits nodeXRange, nodeYRange;
    double timeSkew = 1.0;
    double levelSkew = 1.0;
    const ResourceId id;
};
