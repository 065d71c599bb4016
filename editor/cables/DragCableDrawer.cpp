/*
 * A see-through, mouse-transparent overlay that holds weak references to the dragged cables, so
 * one deleted during the drag is skipped when painting. Each live cable draws its plugs first and
 * its body after them.
 */
#include "editor/cables/DragCableDrawer.h"
#include "editor/cables/Cable.h"

DragCableDrawer::DragCableDrawer()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

void DragCableDrawer::AddCable (Cable* cable)
{
    cables.add (cable);
    repaint();
}

juce::Array<Cable*> DragCableDrawer::GetCables() const
{
    juce::Array<Cable*> alive;
    for (const auto& cable : cables)
        if (auto* c = cable.get())
            alive.add (c);
    return alive;
}

void DragCableDrawer::paint (juce::Graphics& g)
{
    for (auto* cable : GetCables())
    {
        g.setColour (juce::Colours::black);
        cable->DrawPlugs (g, true, true, false);
        cable->DrawCable (g, 1.0f);
    }
}
