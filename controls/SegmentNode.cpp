/*
 * Turns mouse presses on a handle into start, drag and final messages for its listeners, and picks
 * the picture from the hover and pressed flags. The node does not move itself: a listener has to
 * do that from the positions it receives.
 */
#include "SegmentNode.h"

void SegmentNode::Listener::NodeDragged (SegmentNode&, juce::Point<float>, juce::Point<float>, bool) {}
void SegmentNode::Listener::NodeDragStarted (SegmentNode&) {}

SegmentNode::SegmentNode (int segment, bool dragsHorizontally, bool dragsVertically)
    : segmentIndex (segment), dragX (dragsHorizontally), dragY (dragsVertically)
{
    setSize (1, 1);
}

void SegmentNode::SetPictures (const SkinImage& source)
{
    pictures.CopyFrom (source);
    pictures.FitOwnerToPicture();
    repaint();
}

void SegmentNode::paint (juce::Graphics& g)
{
    // Pressed wins over hover, so the pushed picture stays while a drag leaves the node.
    const int state = pressed ? SkinImage::StatePushed : (hover ? SkinImage::StateHover : SkinImage::StateNormal);
    pictures.Draw (g, state);
}

void SegmentNode::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void SegmentNode::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void SegmentNode::mouseDown (const juce::MouseEvent&)
{
    // The last added listener hears first.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->NodeDragStarted (*this);
    pressed = true;
    repaint();
}

void SegmentNode::mouseDrag (const juce::MouseEvent& event)
{
    TellDragged (event, false);
}

void SegmentNode::mouseUp (const juce::MouseEvent& event)
{
    // Sent even if the mouse never moved, and before pressed is cleared, so listeners still see
    // IsPressed as true.
    TellDragged (event, true);
    pressed = false;
    repaint();
}

void SegmentNode::TellDragged (const juce::MouseEvent& event, bool final)
{
    // Measured in the parent's coordinates: the node itself moves while it is dragged, and
    // screen pixels differ from the editor's own at any zoom but 100 %.
    const auto inParent = getParentComponent() != nullptr ? event.getEventRelativeTo (getParentComponent()) : event;
    const auto down = inParent.mouseDownPosition;
    const auto current = inParent.position;
    // Going backwards lets a listener remove itself during the call: the entries still to come lie
    // below it and keep their places.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->NodeDragged (*this, down, current, final);
}
