// Recorders for the on-screen keyboard tests: a module that keeps the keyboard events it
// is sent, a MIDI listener that keeps the messages it is handed, and a key listener that
// keeps what a key component reports.
#pragma once

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <functional>
#include <vector>
#include "core/PSHost.h"
#include "core/processor/PSMidiMessageListener.h"
#include "midi/keyboard/TessaryKeyboardListener.h"

class KeyboardEventModule final : public InstrumentModule
{
public:
    struct Event
    {
        ModuleControl* control;
        int event;
        double value;
        int a, b, c;
    };

    void Initialize() override {}
    void Shutdown() override {}
    int HandleEvent (ModuleControl* control, int event, double value, int a, int b, int c, const void*) override
    {
        events.push_back ({ control, event, value, a, b, c });
        if (onEvent)
            onEvent (events.back());
        return 0;
    }
    const char* GetValueText (ModuleControl*) override { return nullptr; }
    const void* GetState (int* size) override { *size = 0; return nullptr; }
    void SetState (const void*, int) override {}
    void ProcessSample() override {}

    int Count (int event) const
    {
        return (int) std::count_if (events.begin(), events.end(), [=] (const Event& e) { return e.event == event; });
    }

    std::vector<Event> events;
    // What the module does on an event, after keeping it.
    std::function<void (const Event&)> onEvent;
};

class MidiMessageRecorder final : public PSMidiMessageListener
{
public:
    void HandleMidiMessage (const juce::MidiMessage& message) override { messages.push_back (message); }

    // "90 3c 7f" per message.
    std::vector<juce::String> Bytes() const
    {
        std::vector<juce::String> texts;
        for (const auto& m : messages)
            texts.push_back (juce::String::toHexString (m.getRawData(), m.getRawDataSize()));
        return texts;
    }

    std::vector<juce::MidiMessage> messages;
};

class KeyReportRecorder final : public TessaryKeyboardListener
{
public:
    void NoteOn (MyMidiKeyboardState*, int channel, int note, float velocity) override
    {
        reports.push_back ("on " + juce::String (channel) + " " + juce::String (note) + " " + juce::String (velocity));
    }
    void NoteOff (MyMidiKeyboardState*, int channel, int note, float velocity) override
    {
        reports.push_back ("off " + juce::String (channel) + " " + juce::String (note) + " " + juce::String (velocity));
    }

    std::vector<juce::String> reports;
};
