// The "MIDI Learn" toolbar button with a light that flashes when MIDI arrives.
#pragma once

#include "editor/toolbar/CustomToolbarButton.h"

class PSCore;
class PSLED;

class MIDIButton : public CustomToolbarButton
{
public:
    MIDIButton (int id, const juce::String& label, PSCore* core);
    ~MIDIButton() override;

    PSLED& GetLight() { return *light; }

private:
    PSCore* core;
    std::unique_ptr<PSLED> light;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIButton)
};
