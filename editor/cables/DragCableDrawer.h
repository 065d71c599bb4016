// Paints the cables being dragged, with their plugs, above everything else of the panel.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Cable;

class DragCableDrawer : public juce::Component
{
public:
    DragCableDrawer();

    void AddCable (Cable* cable);
    void ClearCables() { cables.clear(); }
    // The cables still alive, in the order they were added.
    juce::Array<Cable*> GetCables() const;
    void paint (juce::Graphics& g) override;

private:
    juce::Array<juce::WeakReference<Cable>> cables;
};
