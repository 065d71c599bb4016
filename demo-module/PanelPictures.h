// The pictures of the demo's panel: the logo in the header, a level display cut from a film
// strip that runs while notes sound, and an animated GIF that always turns.
#pragma once

#include <atomic>
#include "PSHost.h"

class PanelPictures
{
public:
    explicit PanelPictures (PSHost& hostObject) : host (hostObject) {}

    // Message thread, while the panel is made.
    void Create();
    // Any thread: keys going down and up.
    void NoteStarted() noexcept { ++heldNotes; }
    void NoteEnded() noexcept   { if (heldNotes > 0) --heldNotes; }
    // Message thread, on the GUI timer: starts and stops the level display.
    void Tick();

    static constexpr int LevelIntervalMs = 90;
    static constexpr int OrbitIntervalMs = 100;

private:
    PSHost& host;
    int logo = 0, levels = 0, orbit = 0;
    bool levelsRunning = false;
    std::atomic<int> heldNotes { 0 };
};
