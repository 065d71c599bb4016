// The demo instrument module: connects the host's per-sample calls to the synthesizer
// and builds its panel of knobs and faders, one for each main setting of the sound.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "DemoServices.h"
#include "DemoSoundLayer.h"
#include "EnvelopePanel.h"
#include "FilterView.h"
#include "PanelButtons.h"
#include "PanelJacks.h"
#include "PanelKeyboard.h"
#include "PanelKnob.h"
#include "PanelLooks.h"
#include "PanelPictures.h"
#include "PanelReadouts.h"
#include "PanelSlider.h"
#include "PSHost.h"
#include "SharedParameters.h"
#include "Synth.h"
#include "SynthParameters.h"

class DemoModule final : public InstrumentModule
{
public:
    // Builds the panel through the host object.
    explicit DemoModule (PSHost& host);

    void Initialize() override;
    void Shutdown() override;
    int HandleEvent (ModuleControl* control, int event, double value,
                     int a, int b, int c, const void* data) override;
    const char* GetValueText (ModuleControl* control) override;
    const void* GetState (int* size) override;
    void SetState (const void* data, int size) override;
    void ProcessSample() override;
    void Prepare (double sampleRate, int blockSize) override;
    void SetHostLevel (int level) override;
    void ApplyUndoState (const char* actionId, double value, const void* data) override;
    void TimerCallback (int timerId) override;
    ModuleControl* CreateCable (int cableType) override { return patchJacks.CreateCable (cableType); }
    void DeleteCable (ModuleControl* cable) override { patchJacks.DeleteCable (cable); }
    void JackConnected (ModuleControl* jack, ModuleControl* cable) override { patchJacks.JackConnected (jack, cable); }
    void JackDisconnected (ModuleControl* jack, bool userEdit) override { patchJacks.JackDisconnected (jack, userEdit); }

private:
    void handleMidiMessage (const uint8_t* bytes, int length) noexcept;
    void noteOn (int channel, int note, int velocity) noexcept;
    void noteOff (int channel, int note, int velocity) noexcept;
    void sendEcho (uint8_t status, int note, int velocity) noexcept;
    void followHostSampleRate() noexcept;

    void createPanel();
    bool isCarriedByControl (int settingIndex) const noexcept;
    void createSwitchesAndButtons (int firstParameterIndex);

    PSHost& host;
    Synth synth;

    // Set by the knobs and the saved state on any thread; the synth takes them between samples.
    SharedParameters parameters;
    std::vector<std::unique_ptr<PanelKnob>> knobs;
    std::vector<std::unique_ptr<PanelSlider>> sliders;
    std::unique_ptr<PanelSwitch> waveLever;
    std::vector<std::unique_ptr<PanelChoice>> waveChoices;
    std::vector<std::unique_ptr<PanelTransposeButton>> transposeButtons;
    std::unique_ptr<PanelOnOff> filterEnvToggle;
    PanelPictures pictures { host };
    PanelKeyboard keyboard;
    // While off, the filter envelope does not move the cutoff; switched tells the audio
    // thread to pass the change on.
    std::atomic<bool> filterEnvOn { true };
    std::atomic<bool> filterEnvSwitched { false };
    // Semitones added to every key played, set by the transpose buttons.
    std::atomic<int> transpose { 0 };
    // The note each held key sounds, so its note-off finds it after a transposition.
    int8_t playedNotes[16][128] {};
    std::vector<int> knobHandles;
    // The click at every note and the user's sample, with its waveform view.
    DemoSoundLayer sounds { host };
    // Menu, undo steps, dialogs, property store, dropped files and the GUI timer.
    DemoServices services { host, parameters, sounds, [this] { resetKnobs(); } };
    void resetKnobs();
    std::vector<int> sliderHandles;
    EnvelopePanel envelopePanel { host, parameters, synth, [this] (int setting, double value) { showOnFader (setting, value); } };
    void showOnFader (int settingIndex, double value);
    uint8_t stateBlob[ParameterState::Size] {};

    // Keys whose note-on was echoed, so each echoed note-on gets exactly one note-off.
    bool keysDown[16][128] {};

    // The host's rate as last seen, to notice when it changes without a Prepare call.
    double observedHostRate = 0.0;
    // Set by a MIDI panic from any thread; the audio thread silences the synth.
    std::atomic<bool> panicRequested { false };
    // Title, tuning, lamp, meters, voice counter and the PANIC button.
    PanelReadouts readouts { host, panicRequested };
    // The filter's response curve, its scroll bar and the lines around them.
    FilterView filterView { host, parameters };
    // The Main and Extras pages and the dark and light looks.
    PanelLooks looks { host };
    // The patch sockets, shown where the shell offers cables.
    PanelJacks patchJacks { host };
    // The API level the shell offers; optional host services must check it before use.
    int hostLevel = 0;
};
