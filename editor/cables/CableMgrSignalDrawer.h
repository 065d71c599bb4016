// Paints the signal dots that flow along the cables of the hovered jack.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CableMgr;

class CableMgrSignalDrawer : public juce::Component
{
public:
    explicit CableMgrSignalDrawer (CableMgr& owner);
    void paint (juce::Graphics& g) override;

private:
    CableMgr& mgr;
};
