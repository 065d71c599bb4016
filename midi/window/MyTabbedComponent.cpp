/*
 * Extends JUCE's tab component with a change message and an inset tab bar.
 */
#include "midi/window/MyTabbedComponent.h"

MyTabbedComponent::MyTabbedComponent()
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
}

void MyTabbedComponent::currentTabChanged (int, const juce::String&)
{
    sendChangeMessage();
}

void MyTabbedComponent::resized()
{
    // The base layout resets the bar's position first, so repeated resizing does not add up the
    // inset.
    juce::TabbedComponent::resized();
    auto& bar = getTabbedButtonBar();
    bar.setTopLeftPosition (bar.getX() + 6, bar.getY());
}
