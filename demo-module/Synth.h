// The polyphonic synthesizer itself, free of any host: the module feeds it MIDI and
// pulls one stereo sample at a time. Nothing here allocates, locks or blocks, so every
// call is safe on the audio thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "OutputLimiter.h"
#include "SynthParameters.h"
#include "Voice.h"
#include "VoiceSettings.h"

class Synth
{
public:
    static constexpr int VoiceCount = 8;

    Synth() noexcept;

    // Rates are the ones the voices run at, oversampling included.
    void SetSampleRate (double sampleRate) noexcept;
    // Expects values within the ranges ParameterState::Read enforces.
    void SetParameters (const SynthParameters& parameters) noexcept;

    // channel 0-15, note 0-127, velocity 0-127; velocity 0 is a note-off.
    void NoteOn (int channel, int note, int velocity) noexcept;
    void NoteOff (int channel, int note) noexcept;
    // Understands mod wheel (1), sustain pedal (64), all sound off (120) and all notes
    // off (123), from any channel.
    void ControlChange (int controller, int value) noexcept;
    // 14-bit value, 8192 at rest; bends up to 2 semitones either way.
    void PitchBend (int value) noexcept;
    // Moves every note, sounding ones too, by this many cents.
    void SetTuning (double cents) noexcept { tuningSemitones = cents / 100.0; }

    // Releases every note, pedal-held ones too.
    void AllNotesOff() noexcept;
    // Fades every voice out within a few milliseconds.
    void AllSoundOff() noexcept;
    // Stops every voice at once and puts the controllers back at rest.
    void Panic() noexcept;

    // The next sample, as audio sample values that never exceed OutputLimiter::bound.
    void Render (double& left, double& right) noexcept;
    double GetVolume() const noexcept { return parameters.volume; }
    // Whether the last sample was loud enough that the limiter had to hold it down.
    bool IsLimiting() const noexcept { return limiter.IsPressing(); }
    // Voices sounding, release tails included.
    int CountSoundingVoices() const noexcept;

    // Where the newest sounding note is in its amplitude (or filter) envelope, for the
    // panel: segment 0-3 (-1 when no note sounds) and the fraction of it. Any thread.
    void GetEnvelopePosition (bool filter, int& segment, double& fraction) const noexcept;

private:
    void updateSettings() noexcept;
    Voice& voiceFor (int channel, int note) noexcept;
    double randomPhase() noexcept;

    std::array<Voice, VoiceCount> voices;
    SynthParameters parameters;
    VoiceSettings settings;
    OutputLimiter limiter;

    double sampleRate = 48000.0;
    double bendSemitones = 0.0;
    double tuningSemitones = 0.0;
    double modWheel = 0.0;
    bool pedalDown = false;
    double vibratoPhase = 0.0;
    double vibratoIncrement = 0.0;

    // Stamps note starts and releases so voice stealing can tell old from new.
    uint64_t eventOrder = 0;
    uint32_t randomState = 0x9e3779b9u;

    // The envelope positions for the panel, taken every so many samples.
    void notePositions() noexcept;
    int samplesToPositions = 0;
    std::atomic<int> ampSegment { -1 }, filterSegment { -1 };
    std::atomic<double> ampFraction { 0.0 }, filterFraction { 0.0 };
};
