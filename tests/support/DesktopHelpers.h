// For tests that drive components as a user would: clicks that go through the window's
// peer, so that JUCE's own hit testing decides which component takes them, and waiting on
// the message loop for something to happen.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "WaitUntil.h"

namespace DesktopHelpers
{
    // Presses and releases the left button at a point of the component (in its own
    // coordinates) through the peer of its window; false when it has no window.
    inline bool ClickAt (juce::Component& component, juce::Point<int> point)
    {
        auto* peer = component.getPeer();
        if (peer == nullptr)
            return false;

        const auto inPeer = peer->getComponent().getLocalPoint (&component, point.toFloat());
        const auto time = juce::Time::currentTimeMillis();
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        peer->handleMouseEvent (mouse, inPeer, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent (mouse, inPeer, juce::ModifierKeys::leftButtonModifier,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 1);
        peer->handleMouseEvent (mouse, inPeer, {}, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time + 2);
        return true;
    }

    inline bool Click (juce::Component& component)
    {
        return ClickAt (component, component.getLocalBounds().getCentre());
    }

    // A mouse event on the component at a position, for calling its handlers directly.
    inline juce::MouseEvent MouseEventAt (juce::Component& component, juce::Point<int> position,
                                          juce::Point<int> mouseDownPosition, bool dragged = false)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                                 juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                 &component, &component, now, mouseDownPosition.toFloat(), now, 1, dragged);
    }
}
