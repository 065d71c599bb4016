/*
 * Lays a small light over the button's picture as a child component, which the toolbar flashes
 * through GetLight.
 */
#include "editor/toolbar/MIDIButton.h"
#include "controls/PSLED.h"
#include "editor/toolbar/ToolbarArt.h"

MIDIButton::MIDIButton (int id, const juce::String& label, PSCore* owner)
    : CustomToolbarButton (id, label, "midi-learn"), core (owner), light (std::make_unique<PSLED> (owner))
{
    addAndMakeVisible (*light);
    light->setTopLeftPosition (5, 26);
    int offSize = 0, onSize = 0;
    const char* off = ToolbarArt::Find ("midi-light-off", offSize);
    const char* on = ToolbarArt::Find ("midi-light-on", onSize);
    // Both pictures or neither: with one missing the light keeps the look it was built with.
    if (off != nullptr && on != nullptr)
        light->SetImagesFromData (off, offSize, on, onSize);
    light->repaint();
    // A click on the light is a click on the button.
    light->setInterceptsMouseClicks (false, false);
}

// Defined here because unique_ptr needs the complete PSLED type to delete it, and the header has
// just its name.
MIDIButton::~MIDIButton()
{
    light.reset();
}
