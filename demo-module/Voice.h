// One note of the synthesizer: two oscillators into a resonant low-pass filter, shaped
// by an amplitude and a filter envelope.
#pragma once

#include <cstdint>

#include "Envelope.h"
#include "Filter.h"
#include "Oscillator.h"
#include "VoiceSettings.h"

class Voice
{
public:
    // Takes the voice for a note. A voice still sounding first fades out quickly, so
    // stealing or re-striking never clicks; the new note starts when the fade ends.
    void Play (int channel, int note, int velocity, uint64_t order, double phase1, double phase2) noexcept;

    // The key went up. With the pedal down the note keeps sounding until PedalUp.
    void KeyUp (bool pedalDown, uint64_t order) noexcept;
    void PedalUp (uint64_t order) noexcept;
    // Releases the note whatever holds it.
    void Release (uint64_t order) noexcept;
    // Fades to silence within a few milliseconds and forgets any note waiting to start.
    void FadeOut (uint64_t order) noexcept;
    // Stops dead, for a panic.
    void Silence() noexcept;

    bool IsActive() const noexcept { return active; }
    bool IsPlaying (int channel, int note) const noexcept;

    // Lower goes first when a voice must be stolen: released notes, then notes held by the
    // pedal, then held keys, then voices already taken over for another note.
    int StealRank() const noexcept;
    // Order stamp among voices of the same rank; the smallest is the oldest.
    uint64_t StealAge() const noexcept;

    uint64_t GetStartOrder() const noexcept { return startOrder; }
    // Where the amplitude and the filter envelope are (Envelope::GetPosition).
    void GetEnvelopePositions (const VoiceSettings& settings, int& ampSegment, double& ampFraction,
                               int& filterSegment, double& filterFraction) const noexcept
    {
        ampEnvelope.GetPosition (settings.ampShape.sustain, ampSegment, ampFraction);
        filterEnvelope.GetPosition (settings.filterShape.sustain, filterSegment, filterFraction);
    }
    // Adds the voice's output to left and right.
    void Render (const VoiceSettings& settings, double pitchFactor, double& left, double& right) noexcept;

private:
    void begin() noexcept;
    void stop() noexcept;
    void releaseEnvelopes (uint64_t order) noexcept;

    Oscillator osc1, osc2;
    Filter filter;
    Envelope ampEnvelope, filterEnvelope;

    // The note the voice belongs to (during a takeover fade: the coming note).
    int noteChannel = 0;
    int noteNumber = -1;
    int noteVelocity = 0;
    bool keyHeld = false;
    bool sustained = false;
    uint64_t startOrder = 0;
    uint64_t releaseOrder = 0;
    double startPhase1 = 0.0;
    double startPhase2 = 0.0;

    // The sound in progress, fixed when it began.
    double frequency = 440.0;
    double keyCutoffFactor = 1.0;
    double filterEnvDepth = 1.0;
    double velocityGain = 1.0;
    double panLeft = 0.0;
    double panRight = 0.0;

    bool active = false;
    bool fading = false;
    bool startAfterFade = false;
    double fadeGain = 1.0;
};
