// The draggable handle on the end of one envelope segment. It tells its listeners when a
// press starts and, on every drag and at the release, where the press began and where the
// mouse is now, both in the coordinates of the envelope editor it sits in, so that a zoomed
// editor moves node and pointer together.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/resources/SkinImage.h"

class SegmentNode : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void NodeDragged (SegmentNode& node, juce::Point<float> downPosition,
                                  juce::Point<float> currentPosition, bool final);
        virtual void NodeDragStarted (SegmentNode& node);
    };

    SegmentNode (int segment, bool dragsHorizontally, bool dragsVertically);

    void AddListener (Listener* listener)     { listeners.add (listener); }
    void RemoveListener (Listener* listener)  { listeners.removeFirstMatchingValue (listener); }

    // Takes the pictures and the size of their normal picture (1 x 1 without one).
    void SetPictures (const SkinImage& source);

    int GetSegmentIndex() const               { return segmentIndex; }
    bool IsAtStart() const                    { return atStart; }
    bool DragsHorizontally() const            { return dragX; }
    bool DragsVertically() const              { return dragY; }
    bool IsPressed() const                    { return pressed; }

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    void TellDragged (const juce::MouseEvent& event, bool final);

    const int segmentIndex;
    // Nodes made here sit on their segment's end.
    const bool atStart = false;
    const bool dragX, dragY;
    SkinImage pictures { this };
    bool hover = false;
    bool pressed = false;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (SegmentNode)
};
