#include "DemoModule.h"

#include <cmath>
#include <mutex>

namespace
{
    // The host measures jack signals in levels: an audio sample value of 1.0 is level 5.
    constexpr double levelPerSampleValue = 5.0;

    // The module's note echo goes out on MIDI channel 16.
    constexpr uint8_t echoNoteOn = 0x9f;
    constexpr uint8_t echoNoteOff = 0x8f;

    bool isUsableSampleRate (double rate) noexcept
    {
        return std::isfinite (rate) && rate >= 1000.0 && rate <= 4.0e6;
    }

    // Calls from outside the audio thread hold the host's audio lock while they touch the
    // synth, so they never land in the middle of a block.
    class ScopedAudioLock
    {
    public:
        explicit ScopedAudioLock (PSHost& lockedHost) noexcept : host (lockedHost) { host.LockAudio(); }
        ~ScopedAudioLock() { host.UnlockAudio(); }
        ScopedAudioLock (const ScopedAudioLock&) = delete;
        ScopedAudioLock& operator= (const ScopedAudioLock&) = delete;

    private:
        PSHost& host;
    };

    // The knobs in the order of their host parameter indexes. Names and places match the
    // "layout" of the module's resource manifest, where the panel art expects the knobs.
    const PanelKnob::Description knobDescriptions[] {
        { "oscMix",    "Osc Mix",    &SynthParameters::oscMix,          42,  110, 72,  72,  false, "%.2f",      "KnobDark",   "ValueRing" },
        { "detune",    "Detune",     &SynthParameters::osc2Detune,      142, 110, 72,  72,  true,  "%+.1f ct",  "KnobDark",   "ValueRingCentred" },
        { "cutoff",    "Cutoff",     &SynthParameters::cutoff,          266, 164, 104, 104, false, "%.0f Hz",   "KnobCutoff", nullptr },
        { "resonance", "Resonance",  &SynthParameters::resonance,       426, 110, 72,  72,  false, "%.2f",      "KnobDark",   "ValueRing" },
        { "envAmount", "Env Amount", &SynthParameters::filterEnvAmount, 426, 250, 72,  72,  true,  "%+.2f oct", "KnobDark",   "ValueRingCentred" },
        { "volume",    "Volume",     &SynthParameters::volume,          786, 110, 72,  72,  false, "%.2f",      "KnobDark",   "ValueRing" },
    };

    // The faders, after the knobs in parameter index order.
    const PanelSlider::Description sliderDescriptions[] {
        { "attack",      "Attack",       &SynthParameters::attack,      547, 100, 36,  170, true,  "%.3f s", "FaderDark" },
        { "decay",       "Decay",        &SynthParameters::decay,       601, 100, 36,  170, true,  "%.3f s", "FaderDark" },
        { "sustain",     "Sustain",      &SynthParameters::sustain,     655, 100, 36,  170, true,  "%.2f",   "FaderDark" },
        { "release",     "Release",      &SynthParameters::release,     709, 100, 36,  170, true,  "%.3f s", "FaderDark" },
        { "filterDecay", "Filter Decay", &SynthParameters::filterDecay, 262, 326, 112, 24,  false, "%.3f s", "HFaderDark" },
    };

    // The host's slider styles.
    constexpr int sliderStyleHorizontal = 0;
    constexpr int sliderStyleVertical = 1;

    // The lever, radio pair and transpose buttons, where the manifest's layout puts them.
    const PanelPlace wavePlace { "waveform", "Osc 1 Wave", "WaveSwitch", 86, 258, 36, 56 };
    const PanelPlace choicePlaces[] {
        { "osc2Saw", "Osc 2 Saw", "WaveChoice", 182, 292, 48, 22 },
        { "osc2Square", "Osc 2 Square", "WaveChoice", 182, 262, 48, 22 },
    };
    const PanelPlace transposePlaces[] {
        { "transposeDown", "Transpose Down", "StepButton", 430, 13, 52, 24 },
        { "transposeUp", "Transpose Up", "StepButton", 488, 13, 52, 24 },
    };
    const PanelPlace filterEnvPlace { "filterEnv", "Filter Env", "FilterEnvToggle", 650, 334, 48, 22 };
    constexpr int waveChoiceGroup = 1;

    // The panel art's size, the "layout" size of the manifest.
    constexpr int panelWidth = 900;
    constexpr int panelHeight = 640;
}

DemoModule::DemoModule (PSHost& hostObject)
    : host (hostObject)
{
    createPanel();
}

// Each knob and fader gets its name and display name before the shell creates it, the setting's
// range and default, and its host parameter index.
void DemoModule::createPanel()
{
    host.SetInitialSize (panelWidth, panelHeight);
    int parameterIndex = 0;
    for (const auto& description : knobDescriptions)
    {
        auto knob = std::make_unique<PanelKnob> (description, parameters);
        const double minimum = knob->GetMinimum(), maximum = knob->GetMaximum(), initial = knob->GetDefault();
        const int handle = host.CreateKnob (knob.get(), minimum, maximum, initial);
        host.SetKnobRange (handle, minimum, maximum, initial, description.panLike, 0);
        if (description.skin != nullptr)
            host.SetSkin (handle, description.skin);
        if (description.ring != nullptr)
            host.SetKnobRingSkin (handle, description.ring);
        host.SetParameterIndex (handle, parameterIndex++);
        host.SetPosition (handle, description.x, description.y);
        host.SetSize (handle, description.width, description.height);
        knobs.push_back (std::move (knob));
        knobHandles.push_back (handle);
    }

    for (const auto& description : sliderDescriptions)
    {
        auto slider = std::make_unique<PanelSlider> (description, parameters);
        const int style = description.vertical ? sliderStyleVertical : sliderStyleHorizontal;
        const int handle = host.CreateSlider (slider.get(), style, slider->GetMinimum(), slider->GetMaximum(), slider->GetDefault(), 0);
        if (description.skin != nullptr)
            host.SetSkin (handle, description.skin);
        host.SetParameterIndex (handle, parameterIndex++);
        host.SetPosition (handle, description.x, description.y);
        host.SetSize (handle, description.width, description.height);
        sliders.push_back (std::move (slider));
        sliderHandles.push_back (handle);
    }
    createSwitchesAndButtons (parameterIndex);
    envelopePanel.Create();
    keyboard.Create (host);

    // The volume knob glows with the output.
    services.SetControls (knobHandles.front(), knobHandles.back());
    pictures.Create();
    sounds.CreateControls();
    readouts.Create();
    filterView.Create();
    looks.Create (knobHandles.front(), panelWidth, panelHeight);
    // After the pages: a multi-jack keeps its sockets as its own children, out of the page.
    patchJacks.Create (PanelLooks::MainLayout);
}

void DemoModule::resetKnobs()
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        host.SetValue (knobHandles[i], knobs[i]->GetDefault(), true);
        knobs[i]->ValueChanged (knobs[i]->GetDefault(), 0, false, false);
    }
}

void DemoModule::showOnFader (int settingIndex, double value)
{
    for (size_t i = 0; i < sliders.size(); ++i)
        if (sliders[i]->GetSettingIndex() == settingIndex)
            host.SetValue (sliderHandles[i], value, true);
}

void DemoModule::createSwitchesAndButtons (int parameterIndex)
{
    const auto place = [this] (int handle, const PanelPlace& where)
    {
        host.SetSkin (handle, where.skin);
        host.SetPosition (handle, where.x, where.y);
        host.SetSize (handle, where.width, where.height);
    };

    waveLever = std::make_unique<PanelSwitch> (wavePlace, &SynthParameters::osc1Waveform, parameters);
    const int leverHandle = host.CreateSwitch (waveLever.get(), (int) parameters.Get (waveLever->GetSettingIndex()));
    place (leverHandle, wavePlace);
    host.SetParameterIndex (leverHandle, parameterIndex++);

    const char* const choiceTexts[] { "SAW", "SQR" };
    for (int i = 0; i < 2; ++i)
    {
        auto choice = std::make_unique<PanelChoice> (choicePlaces[i], &SynthParameters::osc2Waveform, (double) i,
                                                     choiceTexts[i], parameters);
        const int handle = host.CreateToggle (choice.get(), choice->IsChosen(), waveChoiceGroup);
        place (handle, choicePlaces[i]);
        host.SetButtonText (handle, choice->text);
        host.SetButtonFont (handle, "DejaVu Sans Condensed Bold", 10, true, false);
        host.SetButtonTextColor (handle, (int) 0xff8f8a82);
        host.SetToggleOnTextColor (handle, 0x23, 0x18, 0x0c, 0xff, 0);
        host.SetButtonContentVisible (handle, true);
        host.SetParameterIndex (handle, parameterIndex++);
        waveChoices.push_back (std::move (choice));
    }

    filterEnvToggle = std::make_unique<PanelOnOff> (filterEnvPlace, filterEnvOn, filterEnvSwitched);
    const int toggleHandle = host.CreateToggle (filterEnvToggle.get(), true, 0);
    place (toggleHandle, filterEnvPlace);
    host.SetParameterIndex (toggleHandle, parameterIndex++);

    const int steps[] { -1, 1 };
    const char* const stepTexts[] { "- ST", "+ ST" };
    for (int i = 0; i < 2; ++i)
    {
        auto button = std::make_unique<PanelTransposeButton> (transposePlaces[i], steps[i], stepTexts[i], transpose);
        const int handle = host.CreateButton (button.get());
        place (handle, transposePlaces[i]);
        host.SetButtonAutoRepeat (handle, true);
        host.SetButtonText (handle, button->text);
        host.SetButtonFont (handle, "DejaVu Sans Condensed Bold", 11, true, false);
        host.SetButtonTextColor (handle, (int) 0xffe2ddd3);
        host.SetButtonContentVisible (handle, true);
        transposeButtons.push_back (std::move (button));
    }
}

bool DemoModule::isCarriedByControl (int settingIndex) const noexcept
{
    for (const auto& knob : knobs)
        if (knob->GetSettingIndex() == settingIndex)
            return true;
    for (const auto& slider : sliders)
        if (slider->GetSettingIndex() == settingIndex)
            return true;
    return false;
}

void DemoModule::Initialize()
{
    const ScopedAudioLock lock (host);
    // Prepare may never come; until it does the host's field is the only word on the rate.
    observedHostRate = host.SampleRate;
    if (isUsableSampleRate (observedHostRate))
        synth.SetSampleRate (observedHostRate);
    synth.SetParameters (parameters.Snapshot());
    synth.Panic();
    services.Start();
    sounds.LoadClick();
}

void DemoModule::Shutdown()
{
    services.Stop();
    const ScopedAudioLock lock (host);
    synth.Panic();
}

int DemoModule::HandleEvent (ModuleControl* control, int event, double value, int a, int b, int, const void* data)
{
    if (keyboard.HandleEvent (control, event, a))
        return 0;
    // The oscillator knob's context menu offers the module's own menu.
    if (! knobs.empty() && control == knobs.front().get())
    {
        static const char* soundMenuItems[] { "Sound Menu..." };
        if (event == ModuleEvent::ContextMenuOpening && data != nullptr)
        {
            auto* items = static_cast<ContextMenuItems*> (const_cast<void*> (data));
            items->items = soundMenuItems;
            items->count = 1;
            return 0;
        }
        if (event == ModuleEvent::ContextMenuItemChosen && b == 0)
        {
            services.ShowMenu();
            return 0;
        }
    }
    if (services.HandleEvent (event, value, data) || envelopePanel.HandleEvent (control, event, data)
        || looks.HandleEvent (event, data))
        return 0;
    // The shell sends the panic while it prepares, holding its render lock: taking the
    // audio lock here could deadlock against a block, so the next sample acts on it.
    if (event == MidiPanic)
        panicRequested = true;
    // Nothing here consumes a key press or any other event.
    return 0;
}

const char* DemoModule::GetValueText (ModuleControl* control)
{
    for (const auto& knob : knobs)
        if (knob.get() == control)
            return knob->GetValueText();
    for (const auto& slider : sliders)
        if (slider.get() == control)
            return slider->GetValueText();
    if (control != nullptr && control == waveLever.get())
        return waveLever->GetValueText();
    for (const auto& choice : waveChoices)
        if (choice.get() == control)
            return choice->GetValueText();
    for (const auto& button : transposeButtons)
        if (button.get() == control)
            return button->GetValueText();
    if (control != nullptr && control == filterEnvToggle.get())
        return filterEnvToggle->GetValueText();
    return nullptr;
}

// The blob holds every setting, so that it describes the whole sound. The shell restores
// each knob and fader from its own saved value just before it hands over the blob, so the
// settings they carry are left to them: what a control shows is always what the synth plays.
const void* DemoModule::GetState (int* size)
{
    ParameterState::Write (parameters.Snapshot(), stateBlob);
    if (size != nullptr)
        *size = ParameterState::Size;
    return stateBlob;
}

void DemoModule::SetState (const void* data, int size)
{
    // The tuning is no part of the sound: whatever a preset put into its field, the field
    // goes back to showing the tuning that plays.
    readouts.ShowTuningAgain();
    // A blob from another version or a damaged file leaves the sound as it was.
    SynthParameters loaded = parameters.Snapshot();
    if (! ParameterState::Read (data, size, loaded))
        return;

    for (int i = 0; i < ParameterState::ValueCount; ++i)
        if (! isCarriedByControl (i))
            parameters.Set (i, loaded.*(ParameterState::Values[i].field));
}

void DemoModule::ProcessSample()
{
    if (panicRequested.exchange (false))
        synth.Panic();
    followHostSampleRate();

    SynthParameters changed;
    const bool taken = parameters.TakeChanges (changed);
    const bool switched = filterEnvSwitched.exchange (false);
    if (taken || switched)
    {
        if (! taken)
            changed = parameters.Snapshot();
        if (! filterEnvOn)
            changed.filterEnvAmount = 0.0;
        synth.SetParameters (changed);
    }

    // Only the first call of an oversampled output sample carries MIDI.
    if (const PSMidiBuffer* midi = host.GetMidiInput())
    {
        PSMidiBufferReader reader (midi);
        int32_t position;
        const uint8_t* bytes;
        int length;
        while (reader.Next (position, bytes, length))
            handleMidiMessage (bytes, length);
        keyboard.ShowMidi (host, midi);
    }
    keyboard.TakeNotes ([this] (const uint8_t* bytes, int length) { handleMidiMessage (bytes, length); });

    synth.SetTuning (readouts.GetTuningCents());
    double left, right;
    synth.Render (left, right);
    const double layered = sounds.NextValue (observedHostRate, synth.GetVolume());
    left += layered;
    right += layered;
    services.NoteOutput (left, right);
    readouts.NoteOutput (left, right, synth.CountSoundingVoices(), synth.IsLimiting());
    host.SetOutputJackValue (0, left * levelPerSampleValue, right * levelPerSampleValue);
}

void DemoModule::Prepare (double sampleRate, int)
{
    // No block runs while the shell prepares (it holds its render lock), and taking the
    // audio lock inside that lock would invert the shell's lock order.
    if (isUsableSampleRate (sampleRate))
        synth.SetSampleRate (sampleRate);
}

void DemoModule::SetHostLevel (int level)
{
    hostLevel = level;
}

void DemoModule::ApplyUndoState (const char* actionId, double value, const void* data)
{
    services.ApplyUndoState (actionId, value, data);
}

void DemoModule::TimerCallback (int timerId)
{
    services.TimerTick (timerId);
    if (timerId == DemoServices::GuiTimerId)
    {
        envelopePanel.TimerTick();
        pictures.Tick();
        sounds.TimerTick();
        readouts.Tick();
        filterView.Tick();
    }
}

// Each event is one complete message; running status and anything of the wrong length
// are dropped rather than guessed at.
void DemoModule::handleMidiMessage (const uint8_t* bytes, int length) noexcept
{
    if (length != 3 || bytes[0] < 0x80 || bytes[0] >= 0xf0 || ((bytes[1] | bytes[2]) & 0x80) != 0)
        return;

    const int channel = bytes[0] & 0x0f;
    const int data1 = bytes[1];
    const int data2 = bytes[2];
    switch (bytes[0] & 0xf0)
    {
        case 0x90:
            if (data2 > 0)
                noteOn (channel, data1, data2);
            else
                noteOff (channel, data1, 0);
            break;

        case 0x80:
            noteOff (channel, data1, data2);
            break;

        case 0xb0:
            synth.ControlChange (data1, data2);
            break;

        case 0xe0:
            synth.PitchBend (data1 | (data2 << 7));
            break;

        default:
            break;
    }
}

// The module echoes the notes it plays to the host's MIDI output: every accepted
// note-on goes back as a note-on on channel 16 with the same note and velocity, and the
// key's note-off follows as a channel-16 note-off when it arrives. The echo is the one
// kind of MIDI the module sends; it lets the host's output path be checked end to end.
void DemoModule::noteOn (int channel, int note, int velocity) noexcept
{
    const int played = note + transpose.load();
    if (played < 0 || played > 127)
        return;
    if (keysDown[channel][note] && playedNotes[channel][note] != played)
        synth.NoteOff (channel, playedNotes[channel][note]);
    if (! keysDown[channel][note])
        pictures.NoteStarted();
    playedNotes[channel][note] = (int8_t) played;
    synth.NoteOn (channel, played, envelopePanel.ShapeVelocity (velocity));
    sounds.TriggerNote();
    keysDown[channel][note] = true;
    sendEcho (echoNoteOn, note, velocity);
}

void DemoModule::noteOff (int channel, int note, int velocity) noexcept
{
    if (! keysDown[channel][note])
    {
        synth.NoteOff (channel, note);
        return;
    }
    synth.NoteOff (channel, playedNotes[channel][note]);
    keysDown[channel][note] = false;
    pictures.NoteEnded();
    sendEcho (echoNoteOff, note, velocity);
}

void DemoModule::sendEcho (uint8_t status, int note, int velocity) noexcept
{
    PSMidiMessage message {};
    message.inlineBytes[0] = status;
    message.inlineBytes[1] = static_cast<uint8_t> (note);
    message.inlineBytes[2] = static_cast<uint8_t> (velocity);
    // The host stamps the message with the current sample itself.
    message.timeStamp = 0.0;
    message.length = 3;
    host.SendMidiOut (&message);
}

void DemoModule::followHostSampleRate() noexcept
{
    const double rate = host.SampleRate;
    if (rate == observedHostRate)
        return;
    observedHostRate = rate;
    if (isUsableSampleRate (rate))
        synth.SetSampleRate (rate);
}

//==============================================================================
namespace
{
    // The module's own copy of JUCE keeps singletons (the typeface cache any drawing makes)
    // until it is shut down, and nothing else shuts it down: the shell may unload the library
    // once its last instance is freed, and JUCE's leak checks would report them. So they are
    // released whenever no instance is left; JUCE makes them again for the next one. An
    // instance counts from before it is made to after it is gone, so no instance ever runs
    // while they are released.
    std::mutex demoInstancesLock;
    int demoInstances = 0;

    void CountDemoInstance()
    {
        const std::scoped_lock lock (demoInstancesLock);
        ++demoInstances;
    }

    void UncountDemoInstance()
    {
        const std::scoped_lock lock (demoInstancesLock);
        if (--demoInstances == 0)
            juce::DeletedAtShutdown::deleteAll();
    }
}

ZENTHA_MODULE_EXPORT InstrumentModule* GetModule (PSHost* host)
{
    if (host == nullptr)
        return nullptr;
    CountDemoInstance();
    // No exception may cross into the shell.
    try
    {
        return new DemoModule (*host);
    }
    catch (...)
    {
        UncountDemoInstance();
        return nullptr;
    }
}

ZENTHA_MODULE_EXPORT int GetAPIVersion()
{
    return 3;
}

ZENTHA_MODULE_EXPORT void FreeModule (InstrumentModule* module)
{
    if (module == nullptr)
        return;
    delete static_cast<DemoModule*> (module);
    UncountDemoInstance();
}
