// What the demo asks of the shell around its sound: a menu on the oscillator knob
// (waveforms, a sample to layer over the synth, a name for the sound, a reset), undo steps
// for those edits, a question before the reset, a text prompt for the name, a user choice
// kept in the property store every instance shares, dropped WAV files, and a GUI timer
// that lets the volume knob glow with the output.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "DemoSoundLayer.h"
#include "PSHost.h"
#include "SharedParameters.h"

class DemoServices
{
public:
    // The menu's items, in the module's list order.
    enum MenuItem
    {
        Osc1Saw, Osc1Square, Osc2Saw, Osc2Square, Separator1,
        LoadSample, ClearSample, NameSound, ResetSound, Separator2, GlowWithOutput,
        NumMenuItems
    };

    // resetSound puts every knob back to its default; the sample plays through the sounds.
    DemoServices (PSHost& host, SharedParameters& parameters, DemoSoundLayer& sounds, std::function<void()> resetSound);

    // The knob whose right click opens the menu and the knob that glows.
    void SetControls (int menuKnobHandle, int glowKnobHandle) noexcept;

    // Reads the user's choice and starts the GUI timer; stops it again.
    void Start();
    void Stop();

    // Message thread.
    void ShowMenu();
    void OnMenuItem (int item);
    // Events 22, 48, 49 and 52; true when the event was one of them.
    bool HandleEvent (int event, double value, const void* data);
    void TimerTick (int timerId);
    void ApplyUndoState (const char* actionId, double value, const void* data);

    // Audio thread: the output's level for the glow.
    void NoteOutput (double left, double right) noexcept;

    bool IsGlowOn() const noexcept              { return glowOn; }
    const std::string& GetSoundName() const     { return soundName; }
    const std::string& GetSamplePath() const   { return samplePath; }

    static constexpr int GuiTimerId = 0;
    static constexpr int GuiTimerIntervalMs = 40;
    // The user's choice in the shared property store: one byte, 1 when the knob glows.
    static constexpr const char* GlowPropertyName = "DemoGlowWithOutput";
    // The folder the last sample came from, as text, so the chooser opens there.
    static constexpr const char* SampleFolderPropertyName = "DemoSampleFolder";

private:
    void SetWaveform (int index, int waveform, bool withUndo);
    // Loads the file (empty: no sample) with an undo step from the current one.
    bool LoadSampleFile (const std::string& path, bool withUndo);
    void ReadGlowChoice();
    void SetGlowChoice (bool on);

    PSHost& host;
    SharedParameters& parameters;
    std::function<void()> resetSound;
    int menuKnob = 0;
    int glowKnob = 0;

    DemoSoundLayer& sounds;
    std::string samplePath;

    std::atomic<double> outputPeak { 0.0 };
    bool glowOn = false;
    std::string soundName;
};
