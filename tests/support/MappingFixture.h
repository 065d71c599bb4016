// A panel with named controls and the instance's mapping manager, for the tests of MIDI
// mappings, their files, the mapped MIDI road and the mapping undo steps.
#pragma once

#include "support/TestControls.h"
#include "midi/mapping/ControlMappingManager.h"

// A toggle outside any radio group: mapped input flips it.
class TestToggle : public TestControl
{
public:
    using TestControl::TestControl;
    bool IsLatchingToggle() override { return true; }
};

class MappingFixture : public ControlFixture
{
protected:
    // Dereferences the instance's manager without a check, so it must exist before the first call.
    ControlMappingManager& Manager() { return *core.MappingManager; }

    TestControl& NamedControl (const juce::String& name)
    {
        auto& control = MakeControl();
        control.SetName (name);
        return control;
    }

    TestToggle& NamedToggle (const juce::String& name)
    {
        // MakeControl() leaves no choice of type, so the toggle is created here and handed to the
        // host before it gets its name.
        auto* toggle = new TestToggle (&core);
        Host().AdoptControl (*toggle, nullptr);
        toggle->SetName (name);
        return *toggle;
    }

    // Only builds the record; nothing is registered with Manager(). Name and handle are copied as
    // they are at the call, so name the control first.
    static MappingData MidiMapping (const PSComponent& control, const juce::MidiMessage& message,
                                    double minimum = 0.0, double maximum = 1.0, double curve = 0.0, bool global = true)
    {
        MappingData data;
        data.controlType = MappingData::Midi;
        data.message = message;
        data.controlName = control.GetName();
        data.controlHandle = control.GetHandle();
        data.controller_min = minimum;
        data.controller_max = maximum;
        data.curve = curve;
        data.isGlobal = global;
        return data;
    }

    // Curve, message and isGlobal keep the defaults of MappingData here, whereas MidiMapping sets
    // all three.
    static MappingData KeyMapping (const PSComponent& control, int keyCode, double minimum = 0.0, double maximum = 1.0)
    {
        MappingData data;
        data.controlType = MappingData::Keyboard;
        data.keycode = keyCode;
        data.controlName = control.GetName();
        data.controlHandle = control.GetHandle();
        data.controller_min = minimum;
        data.controller_max = maximum;
        return data;
    }

    // The control names of the list, in list order.
    juce::StringArray MappedNames()
    {
        // A control with two mappings appears twice, because duplicates are kept.
        juce::StringArray names;
        for (int i = 0; i < Manager().GetNumMappings(); ++i)
            names.add (Manager().GetMappingData (i).controlName);
        return names;
    }

    // The number comes first here but the channel comes first in JUCE; channels count from 1. CC
    // (7, 100) gives the bytes B0 07 64.
    static juce::MidiMessage CC (int number, int value, int channel = 1)
    {
        return juce::MidiMessage::controllerEvent (channel, number, value);
    }

    static juce::MidiMessage MMC (int command)
    {
        // A universal real-time SysEx for all devices (the second 7F). MMC (2) gives F0 7F 7F 06
        // 02 F7; the command must stay below 0x80 to be a valid data byte.
        const juce::uint8 bytes[] = { 0xf0, 0x7f, 0x7f, 0x06, (juce::uint8) command, 0xf7 };
        return juce::MidiMessage (bytes, (int) sizeof (bytes));
    }
};
