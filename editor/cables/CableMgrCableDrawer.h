// Paints every cable of the cable layer into a cached image, so that only the areas a cable
// covered before and after a change are drawn again. Cables of the hovered jack are drawn
// opaque over the others in the "all but current jack" mode.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CableMgr;

class CableMgrCableDrawer : public juce::Component
{
public:
    explicit CableMgrCableDrawer (CableMgr& owner);
    void paint (juce::Graphics& g) override;

private:
    CableMgr& mgr;
};
