// What the demo's panel shows of the instrument at work, and the controls beside it: the
// title in the header, the tuning field, the GATE lamp (lit while a note sounds, blinking
// while the output would clip), bar and needle meters for each output channel,
// a counter of the voices sounding, and the PANIC button.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "PanelIndicator.h"
#include "PanelPanicButton.h"
#include "PanelTuningLabel.h"
#include "PSHost.h"

class PanelReadouts
{
public:
    PanelReadouts (PSHost& host, std::atomic<bool>& panicRequested) noexcept;

    // Message thread, while the panel is made.
    void Create();

    // Audio thread, every output sample; limiting when the synth's limiter held it down.
    void NoteOutput (double left, double right, int soundingVoices, bool limiting) noexcept;
    double GetTuningCents() const noexcept { return tuningCents.load (std::memory_order_relaxed); }

    // Message thread, on the GUI timer: meters, lamp and counter show what the audio thread
    // left since the last tick.
    void Tick();
    // Any thread: the next tick writes the tuning back into its field, which a loaded
    // preset may have changed without the module hearing of it.
    void ShowTuningAgain() noexcept { tuningShown = false; }

    // The meters' scale: a peak this far below full scale shows as nothing.
    static constexpr double MeterFloorDb = -48.0;
    // The lamp also blinks for output past full scale, which the sample layered over the
    // synth can reach.
    static constexpr double ClipLevel = 1.0;
    static constexpr int ClipBlinkPeriodMs = 160;
    static constexpr int ClipBlinkTicks = 15;

    // Where a peak lands on the meters, 0..1.
    static double MeterLevel (double peak) noexcept;

private:
    int create (int handle, const PanelPlace& place);
    void createLabels();
    void showGate (int soundingVoices);

    PSHost& host;
    std::atomic<bool>& panicRequested;
    std::atomic<int> tuningCents { 0 };
    std::atomic<bool> tuningShown { true };

    std::unique_ptr<PanelTuningLabel> tuningLabel;
    std::unique_ptr<PanelPanicButton> panicButton;
    std::vector<std::unique_ptr<PanelIndicator>> indicators;
    int tuningHandle = 0, gateHandle = 0, voicesHandle = 0;
    int barHandles[2] {}, needleHandles[2] {};

    std::atomic<float> peaks[2] { { 0.0f }, { 0.0f } };
    std::atomic<bool> clipped { false };
    std::atomic<int> soundingVoices { 0 };
    int blinkTicksLeft = 0;
    int shownVoices = -1;
    bool gateLit = false;
};
