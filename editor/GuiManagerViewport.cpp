#include "GuiManagerViewport.h"
#include "../controls/PSKnob.h"
#include "../controls/PSSlider.h"
#include "../controls/PSSwitch.h"
#include "../core/PSPrefs.h"

GuiManagerViewport::GuiManagerViewport() : juce::Viewport ("ccview") {}

void GuiManagerViewport::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The control's own wheel handling changes its value. The event reaches the viewport
    // re-targeted to it: the control is the component the wheel first went to.
    const auto* control = event.originalComponent;
    const bool turnsAControl = dynamic_cast<const PSKnob*> (control) != nullptr || dynamic_cast<const PSSlider*> (control) != nullptr
                               || dynamic_cast<const PSSwitch*> (control) != nullptr;
    if (PSPrefs::GetInstance()->bMouseWheelingOverControlsAdjustsValue && turnsAControl)
        return;

    if (! useMouseWheelMoveIfNeeded (event, wheel))
        juce::Component::mouseWheelMove (event, wheel);
}
