// Paints every cable of the cable layer into a cached image, so that only the areas a cable
// covered before and after a change are drawn again. Cables of the hovered jack are drawn
// opaque over the others in the "all but current jack" mode. While cables swing the buffer
// would be drawn into and copied out again every frame, so it is dropped until they rest.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CableMgr;

class CableMgrCableDrawer : public juce::Component
{
public:
    explicit CableMgrCableDrawer (CableMgr& owner);
    void paint (juce::Graphics& g) override;
    // After each sag tick: drops the buffer while any cable swings and brings it back once
    // all rest, unless a drag (which keeps the buffer off) is under way.
    void FollowSwinging();

private:
    CableMgr& mgr;
    bool unbufferedForSwing = false;
};
