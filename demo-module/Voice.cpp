/*
 * Plays one note at a time, from key press to silence, and is then ready for another. A voice at
 * rest begins at once; a sounding one stores the new note, fades the old sound, and Render begins
 * the new one when the fade reaches zero. Two flags tell whether the key or the pedal holds the
 * note, and when neither does, the envelopes are released. Render retires the voice once its
 * amplitude envelope is idle.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Scales a full-velocity note to about -12 dBFS, leaving room for chords.
    constexpr double voiceLevel = 0.6;
    // The cutoff follows the keyboard by half: brighter high notes, tamer low ones.
    constexpr double keyTracking = 0.5;
    // Spreads notes across the stereo field, low to the left, high to the right.
    constexpr double panWidth = 0.3;
    constexpr double lowestCutoff = 16.0;
    // A fraction of the sample rate, kept under the 0.5 at which a pitch would fold back.
    constexpr double highestIncrement = 0.45;
    constexpr double pi = 3.14159265358979323846;
}

void Voice::Play (int channel, int note, int velocity, uint64_t order, double phase1, double phase2) noexcept
{
    noteChannel = channel;
    noteNumber = note;
    noteVelocity = velocity;
    keyHeld = true;
    sustained = false;
    startOrder = order;
    startPhase1 = phase1;
    startPhase2 = phase2;

    // The old sound keeps its frequency, gains and pan until begin replaces them. Another Play
    // during the fade only swaps the waiting note; the fade carries on from its present gain.
    if (active)
    {
        fading = true;
        startAfterFade = true;
    }
    else
    {
        begin();
    }
}

void Voice::KeyUp (bool pedalDown, uint64_t order) noexcept
{
    // A second key-up must not stamp the release again or restart it.
    if (! keyHeld)
        return;
    keyHeld = false;
    // During a takeover fade this acts on the old sound's envelopes; begin later finds both flags
    // clear and releases the new note too.
    if (pedalDown)
        sustained = true;
    else
        releaseEnvelopes (order);
}

void Voice::PedalUp (uint64_t order) noexcept
{
    if (! sustained)
        return;
    sustained = false;
    releaseEnvelopes (order);
}

void Voice::Release (uint64_t order) noexcept
{
    if (! keyHeld && ! sustained)
        return;
    keyHeld = false;
    sustained = false;
    releaseEnvelopes (order);
}

void Voice::FadeOut (uint64_t order) noexcept
{
    if (! active)
        return;
    keyHeld = false;
    sustained = false;
    releaseOrder = order;
    fading = true;
    startAfterFade = false;
}

void Voice::Silence() noexcept
{
    stop();
}

bool Voice::IsPlaying (int channel, int note) const noexcept
{
    // During a takeover this matches the coming note, so a key-up for the old one no longer
    // reaches the voice.
    return active && noteChannel == channel && noteNumber == note;
}

int Voice::StealRank() const noexcept
{
    // Tested first, as a waiting note usually has its key held and would otherwise rank 2.
    if (startAfterFade)
        return 3;
    if (keyHeld)
        return 2;
    return sustained ? 1 : 0;
}

uint64_t Voice::StealAge() const noexcept
{
    // Among released notes the one let go longest ago counts as oldest, whenever it started.
    return StealRank() == 0 ? releaseOrder : startOrder;
}

void Voice::Render (const VoiceSettings& settings, double pitchFactor, double& left, double& right) noexcept
{
    if (! active)
        return;

    const double increment1 = std::min (frequency * pitchFactor * settings.inverseSampleRate, highestIncrement);
    // Capped again because the detune can lift the second oscillator back over the limit.
    const double increment2 = std::min (increment1 * settings.detuneRatio, highestIncrement);
    const double mixed = settings.osc1Gain * osc1.Next (increment1, settings.osc1Waveform)
                       + settings.osc2Gain * osc2.Next (increment2, settings.osc2Waveform);

    const double filterLevel = filterEnvelope.Next (settings.filterShape);
    const double ampLevel = ampEnvelope.Next (settings.ampShape);

    // std::clamp needs its lower bound no higher than its upper one, so maxCutoff must be at least
    // 16 Hz.
    const double cutoff = std::clamp (settings.cutoff * keyCutoffFactor
                                          * std::exp2 (settings.filterEnvOctaves * filterEnvDepth * filterLevel),
                                      lowestCutoff, settings.maxCutoff);
    // The tangent grows without bound as the cutoff nears half the sample rate; maxCutoff, at most
    // 0.45 of the rate, keeps it near 6.3 or less.
    const double filtered = filter.Process (mixed, std::tan (settings.piOverSampleRate * cutoff), settings.feedback);

    const double out = filtered * ampLevel * velocityGain * fadeGain;
    left += out * panLeft;
    right += out * panRight;

    // The fade is looked at before the envelope, so a waiting note still starts if the old
    // envelope runs out during the fade.
    if (fading)
    {
        fadeGain -= settings.fadeStep;
        if (fadeGain <= 0.0)
        {
            if (startAfterFade)
                begin();
            else
                stop();
        }
    }
    else if (ampEnvelope.IsIdle())
    {
        stop();
    }
}

void Voice::begin() noexcept
{
    active = true;
    fading = false;
    startAfterFade = false;
    fadeGain = 1.0;

    const double velocity = noteVelocity / 127.0;
    // Note 69 is 440 Hz and each 12 notes double it, so note 57 gives 220 Hz.
    frequency = 440.0 * std::exp2 ((noteNumber - 69) / 12.0);
    // Note 60 leaves the cutoff alone; note 84, two octaves up, doubles it.
    keyCutoffFactor = std::exp2 (keyTracking * (noteNumber - 60) / 12.0);
    // Harder playing opens the filter further and plays louder, on a gentle curve.
    filterEnvDepth = 0.4 + 0.6 * velocity;
    // Velocity 127 gives 0.6 and velocity 64 about 0.26.
    velocityGain = voiceLevel * (0.25 + 0.75 * velocity * velocity);

    // Equal-power pan keeps the loudness the same across the keyboard.
    const double pan = std::clamp ((noteNumber - 60) / 48.0, -1.0, 1.0) * panWidth;
    // The centre gives a quarter of pi and so 0.707 on both sides; the squares of the two gains
    // add up to 1 at every angle.
    const double angle = (pan + 1.0) * pi / 4.0;
    panLeft = std::cos (angle);
    panRight = std::sin (angle);

    osc1.Reset (startPhase1);
    osc2.Reset (startPhase2);
    filter.Reset();
    ampEnvelope.Reset();
    filterEnvelope.Reset();
    ampEnvelope.NoteOn();
    filterEnvelope.NoteOn();

    // The key may already have gone up while the old note faded.
    if (! keyHeld && ! sustained)
    {
        ampEnvelope.NoteOff();
        filterEnvelope.NoteOff();
    }
}

void Voice::stop() noexcept
{
    active = false;
    fading = false;
    startAfterFade = false;
    fadeGain = 1.0;
    keyHeld = false;
    sustained = false;
    // No valid note matches -1.
    noteNumber = -1;
    filter.Reset();
    ampEnvelope.Reset();
    filterEnvelope.Reset();
}

void Voice::releaseEnvelopes (uint64_t order) noexcept
{
    // StealAge reads this stamp once neither key nor pedal holds the note.
    releaseOrder = order;
    ampEnvelope.NoteOff();
    filterEnvelope.NoteOff();
}
