// The module's on-screen keyboard across the bottom of its panel. Keys the user plays reach
// the module as keyboard events; they are handed to the audio thread as MIDI notes, played
// like notes from MIDI input. Every note that arrives as MIDI input (the computer-keyboard
// panel's notes among them) lights its key.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "PSHost.h"

class PanelKeyboard final : public ModuleControl
{
public:
    PanelKeyboard() noexcept;
    ~PanelKeyboard() = default;

    // Builds the keyboard on the panel through the host.
    void Create (PSHost& host);
    // Any thread: true when the event was this keyboard's key going down or up.
    bool HandleEvent (ModuleControl* control, int event, int note);
    // Audio thread: the played notes since the last call, each as three MIDI bytes, handed
    // to the function; nothing when the message thread is handing notes over meanwhile.
    template <typename Function>
    void TakeNotes (Function&& takeNote)
    {
        if (! hasNotes.load())
            return;
        std::unique_lock<std::mutex> lock (notesLock, std::try_to_lock);
        if (! lock.owns_lock())
            return;
        for (size_t i = 0; i + 2 < notes.size(); i += 3)
            takeNote (&notes[i], 3);
        notes.clear();
        hasNotes = false;
    }
    // Audio thread: lights the keys of the MIDI input's notes.
    void ShowMidi (PSHost& host, const PSMidiBuffer* midi);

    static constexpr int x = 20, y = 540, width = 860, height = 92;
    static constexpr int lowestNote = 24, highestNote = 96;

private:
    int handle = 0;
    std::mutex notesLock;
    std::vector<uint8_t> notes;
    std::atomic<bool> hasNotes { false };
};
