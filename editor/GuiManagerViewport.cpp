#include "GuiManagerViewport.h"
#include "../controls/PSKnob.h"
#include "../core/PSPrefs.h"

GuiManagerViewport::GuiManagerViewport() : juce::Viewport ("ccview") {}

void GuiManagerViewport::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The control's own wheel handling changes its value.
    if (PSPrefs::GetInstance()->bMouseWheelingOverControlsAdjustsValue
        && dynamic_cast<PSKnob*> (event.eventComponent) != nullptr)
        return;

    if (! useMouseWheelMoveIfNeeded (event, wheel))
        juce::Component::mouseWheelMove (event, wheel);
}
