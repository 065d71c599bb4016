// The demo's recorded sounds, read through the host's sound slots: a short click from the
// resources mixed into every note's attack, and the user's sample, shown in a waveform view
// on the panel where a click moves its play position. Both start again at every note. While
// no sample is loaded the view shows a hint of how to load one.
#pragma once

#include <atomic>
#include <string>

#include "PanelIndicator.h"
#include "PSHost.h"

class DemoSoundLayer
{
public:
    explicit DemoSoundLayer (PSHost& host);

    // While the panel is built: the click's sound and the sample's view.
    void CreateControls();
    // Once the module is in place (resources cannot be read before): the click.
    void LoadClick();
    // Message thread: the user's sample; an empty path takes it away. False when the host
    // reads no audio from the file.
    bool LoadSample (const std::string& path);

    // Audio thread: a note starts both sounds from their beginning; the next value of the
    // two mixed, in sample units, the click at the given volume like the synth's own voices.
    void TriggerNote() noexcept;
    double NextValue (double hostRate, double volume) noexcept;

    // Message thread, on the GUI timer: tells the view whether the sample is playing, so
    // that it shows the position line.
    void TimerTick();

    static constexpr int ViewX = 460, ViewY = 444, ViewWidth = 240, ViewHeight = 80;
    static constexpr const char* HintText = "DROP A WAV FILE HERE";
    static constexpr int ViewResolutionMs = 10;
    static constexpr double ClickGain = 0.2;
    static constexpr double SampleGain = 0.5;
    static constexpr const char* ClickResourceName = "click";

private:
    // One sound read in small blocks, so that the slot is called once per block, not per sample.
    struct Stream
    {
        static constexpr int BlockSize = 64;
        int handle = 0;
        float left[BlockSize] {};
        float right[BlockSize] {};
        int count = 0;
        int next = 0;
        bool running = false;
        bool stereo = false;

        void Restart (PSHost& host) noexcept;
        double Next (PSHost& host) noexcept;
    };

    // The ratio follows the host's rate; a sound at the host's rate is read without resampling.
    void FollowRate (double hostRate) noexcept;

    // The module's objects for the two controls; they need nothing of their own.
    struct SoundControl final : ModuleControl {};

    PSHost& host;
    SoundControl clickControl;
    SoundControl viewControl;
    PanelIndicator hintControl;
    int hint = 0;
    Stream click;
    Stream sample;
    std::atomic<bool> sampleLoaded { false };
    // Set on the audio thread at a note; the timer starts the view's play state from it.
    std::atomic<bool> sampleStarted { false };
    std::atomic<bool> sampleEnded { false };
    double ratesFor = 0.0;
};
