#include "DemoModule.h"

#include <cmath>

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
        { "oscMix",    "Osc Mix",    &SynthParameters::oscMix,          42,  110, 72,  72,  false, "%.2f" },
        { "detune",    "Detune",     &SynthParameters::osc2Detune,      142, 110, 72,  72,  true,  "%+.1f ct" },
        { "cutoff",    "Cutoff",     &SynthParameters::cutoff,          266, 164, 104, 104, false, "%.0f Hz" },
        { "resonance", "Resonance",  &SynthParameters::resonance,       426, 110, 72,  72,  false, "%.2f" },
        { "envAmount", "Env Amount", &SynthParameters::filterEnvAmount, 426, 250, 72,  72,  true,  "%+.2f oct" },
        { "volume",    "Volume",     &SynthParameters::volume,          786, 110, 72,  72,  false, "%.2f" },
    };

    // The panel art's size, the "layout" size of the manifest.
    constexpr int panelWidth = 900;
    constexpr int panelHeight = 420;
}

DemoModule::DemoModule (PSHost& hostObject)
    : host (hostObject)
{
    createPanel();
}

// Each knob gets its name and display name before the shell creates it, the setting's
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
        host.SetParameterIndex (handle, parameterIndex++);
        host.SetPosition (handle, description.x, description.y);
        host.SetSize (handle, description.width, description.height);
        knobs.push_back (std::move (knob));
        knobHandles.push_back (handle);
    }

    // The oscillator knob opens the module's menu; the volume knob glows with the output.
    knobs.front()->onRightClick = [this] { services.ShowMenu(); };
    services.SetControls (knobHandles.front(), knobHandles.back());
}

void DemoModule::resetKnobs()
{
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        host.SetValue (knobHandles[i], knobs[i]->GetDefault(), true);
        knobs[i]->ValueChanged (knobs[i]->GetDefault(), 0, false, false);
    }
}

bool DemoModule::isCarriedByKnob (int settingIndex) const noexcept
{
    for (const auto& knob : knobs)
        if (knob->GetSettingIndex() == settingIndex)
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
}

void DemoModule::Shutdown()
{
    services.Stop();
    const ScopedAudioLock lock (host);
    synth.Panic();
}

int DemoModule::HandleEvent (ModuleControl*, int event, double value, int, int, int, const void* data)
{
    if (services.HandleEvent (event, value, data))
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
    return nullptr;
}

// The blob holds every setting, so that it describes the whole sound. The shell restores
// each knob from its own saved value just before it hands over the blob, so the settings
// the knobs carry are left to them: what a knob shows is always what the synth plays.
const void* DemoModule::GetState (int* size)
{
    ParameterState::Write (parameters.Snapshot(), stateBlob);
    if (size != nullptr)
        *size = ParameterState::Size;
    return stateBlob;
}

void DemoModule::SetState (const void* data, int size)
{
    // A blob from another version or a damaged file leaves the sound as it was.
    SynthParameters loaded = parameters.Snapshot();
    if (! ParameterState::Read (data, size, loaded))
        return;

    for (int i = 0; i < ParameterState::ValueCount; ++i)
        if (! isCarriedByKnob (i))
            parameters.Set (i, loaded.*(ParameterState::Values[i].field));
}

void DemoModule::ProcessSample()
{
    if (panicRequested.exchange (false))
        synth.Panic();
    followHostSampleRate();

    SynthParameters changed;
    if (parameters.TakeChanges (changed))
        synth.SetParameters (changed);

    // Only the first call of an oversampled output sample carries MIDI.
    if (const PSMidiBuffer* midi = host.GetMidiInput())
    {
        PSMidiBufferReader reader (midi);
        int32_t position;
        const uint8_t* bytes;
        int length;
        while (reader.Next (position, bytes, length))
            handleMidiMessage (bytes, length);
    }

    double left, right;
    synth.Render (left, right);
    const double layered = services.NextSampleValue (observedHostRate);
    left += layered;
    right += layered;
    services.NoteOutput (left, right);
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
    synth.NoteOn (channel, note, velocity);
    services.TriggerSample();
    keysDown[channel][note] = true;
    sendEcho (echoNoteOn, note, velocity);
}

void DemoModule::noteOff (int channel, int note, int velocity) noexcept
{
    synth.NoteOff (channel, note);
    if (! keysDown[channel][note])
        return;
    keysDown[channel][note] = false;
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
ZENTHA_MODULE_EXPORT InstrumentModule* GetModule (PSHost* host)
{
    if (host == nullptr)
        return nullptr;
    // No exception may cross into the shell.
    try
    {
        return new DemoModule (*host);
    }
    catch (...)
    {
        return nullptr;
    }
}

ZENTHA_MODULE_EXPORT int GetAPIVersion()
{
    return 3;
}

ZENTHA_MODULE_EXPORT void FreeModule (InstrumentModule* module)
{
    delete static_cast<DemoModule*> (module);
}
