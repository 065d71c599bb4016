/*
 * Turns key, pedal, wheel and bend events into stereo samples from a fixed pool of voices. Events
 * alter voices or controller values, and Render then lets the voices add into one sum before
 * volume and limiter. The voices read their per-sample numbers from the shared settings, which
 * have to be recomputed whenever the parameters or the sample rate change. One rising counter
 * stamps starts and releases, so stealing can compare ages. The envelope positions are atomics for
 * another thread to read; the voices, settings and controllers are plain, so calls that touch them
 * must not overlap.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double vibratoRate = 5.5;          // Hz
    constexpr double vibratoDepth = 0.5;         // semitones at full mod wheel
    constexpr double bendRange = 2.0;            // semitones
    constexpr double maxFeedback = 3.8;          // filter loop gain at full resonance; 4 would ring forever
    constexpr double stealFadeTime = 0.003;      // seconds
    constexpr double pi = 3.14159265358979323846;
    constexpr double twoPi = 2.0 * pi;
}

Synth::Synth() noexcept
{
    // Freshly built settings hold zero for the rate-dependent steps, which would give pitch
    // increments of zero and fades that never end.
    updateSettings();
    limiter.Reset();
}

void Synth::SetSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateSettings();
}

void Synth::SetParameters (const SynthParameters& newParameters) noexcept
{
    parameters = newParameters;
    updateSettings();
}

void Synth::NoteOn (int channel, int note, int velocity) noexcept
{
    if (channel < 0 || channel > 15 || note < 0 || note > 127)
        return;
    if (velocity <= 0)
    {
        NoteOff (channel, note);
        return;
    }

    // Random start phases keep the two oscillators, and stacked notes, from starting
    // in lockstep, which would make every note begin with the same thump.
    const double phase1 = randomPhase();
    // Drawn in two statements because C++ leaves the evaluation order of function arguments open.
    const double phase2 = randomPhase();
    voiceFor (channel, note).Play (channel, note, std::min (velocity, 127), ++eventOrder, phase1, phase2);
}

void Synth::NoteOff (int channel, int note) noexcept
{
    // At most one voice matches, since voiceFor hands a repeated note the voice it already has.
    // The stamps only need to rise, so gaps between them do no harm.
    for (auto& voice : voices)
        if (voice.IsPlaying (channel, note))
            voice.KeyUp (pedalDown, ++eventOrder);
}

void Synth::ControlChange (int controller, int value) noexcept
{
    value = std::clamp (value, 0, 127);
    switch (controller)
    {
        case 1:
            modWheel = value / 127.0;
            break;

        case 64:
        {
            const bool down = value >= 64;
            // Only the step from down to up releases notes: 127 followed by 63 does, 127 followed
            // by 90 does not. Voices whose key is still held ignore PedalUp.
            if (pedalDown && ! down)
                for (auto& voice : voices)
                    voice.PedalUp (++eventOrder);
            pedalDown = down;
            break;
        }

        case 120:
            // Neither this nor controller 123 changes the pedal or the wheel; Panic puts those
            // back.
            AllSoundOff();
            break;

        case 123:
            AllNotesOff();
            break;

        default:
            break;
    }
}

void Synth::PitchBend (int value) noexcept
{
    // 0 gives -2 semitones, 8192 gives 0 and 16383 gives just under +2, because the upper half is
    // one step shorter.
    bendSemitones = (std::clamp (value, 0, 16383) - 8192) / 8192.0 * bendRange;
}

void Synth::AllNotesOff() noexcept
{
    // A voice already in its release tail ignores this and keeps its earlier release stamp.
    for (auto& voice : voices)
        voice.Release (++eventOrder);
}

void Synth::AllSoundOff() noexcept
{
    for (auto& voice : voices)
        voice.FadeOut (++eventOrder);
}

void Synth::Panic() noexcept
{
    // Tuning and parameters stay as they are; they are settings, not playing state.
    for (auto& voice : voices)
        voice.Silence();
    bendSemitones = 0.0;
    modWheel = 0.0;
    pedalDown = false;
    limiter.Reset();
}

int Synth::CountSoundingVoices() const noexcept
{
    int sounding = 0;
    for (const auto& voice : voices)
        sounding += voice.IsActive() ? 1 : 0;
    return sounding;
}

void Synth::Render (double& left, double& right) noexcept
{
    // The phase runs on even with the wheel at rest. One subtraction is enough to wrap it because
    // the increment, 5.5 / sampleRate, is far below 1.
    vibratoPhase += vibratoIncrement;
    if (vibratoPhase >= 1.0)
        vibratoPhase -= 1.0;
    const double vibrato = modWheel * vibratoDepth * std::sin (twoPi * vibratoPhase);
    // Twelve semitones double the frequency, so a full upward bend of 2 gives about 1.122. The
    // factor is worked out once per sample and shared, which moves sounding notes as well as new
    // ones.
    const double pitchFactor = std::exp2 ((bendSemitones + tuningSemitones + vibrato) / 12.0);

    double sumLeft = 0.0;
    double sumRight = 0.0;
    for (auto& voice : voices)
        voice.Render (settings, pitchFactor, sumLeft, sumRight);

    sumLeft *= parameters.volume;
    sumRight *= parameters.volume;
    // The limiter comes after the volume so that it sees the level that actually goes out.
    limiter.Process (sumLeft, sumRight);
    left = sumLeft;
    right = sumRight;

    // The counter starts at 0, so the first sample already publishes positions; at 48000 Hz the
    // next ones follow 48 samples apart.
    if (--samplesToPositions <= 0)
        notePositions();
}

void Synth::notePositions() noexcept
{
    // About a millisecond apart: plenty for a display redrawn every few frames.
    samplesToPositions = std::max (1, (int) (sampleRate / 1000.0));
    // A voice fading out for a takeover already carries the coming note's start stamp, so it can
    // count as newest while its envelopes still belong to the old note.
    const Voice* newest = nullptr;
    for (const auto& voice : voices)
        if (voice.IsActive() && (newest == nullptr || voice.GetStartOrder() > newest->GetStartOrder()))
            newest = &voice;

    int amp = -1, filter = -1;
    double ampDone = 0.0, filterDone = 0.0;
    if (newest != nullptr)
        newest->GetEnvelopePositions (settings, amp, ampDone, filter, filterDone);
    ampSegment = amp;
    ampFraction = ampDone;
    filterSegment = filter;
    filterFraction = filterDone;
}

void Synth::GetEnvelopePosition (bool filter, int& segment, double& fraction) const noexcept
{
    segment = filter ? filterSegment.load() : ampSegment.load();
    fraction = filter ? filterFraction.load() : ampFraction.load();
}

void Synth::updateSettings() noexcept
{
    // The two gains add up to 1: a mix of 0.25 gives 0.75 and 0.25.
    const double mix = std::clamp (parameters.oscMix, 0.0, 1.0);
    settings.osc1Waveform = parameters.osc1Waveform >= 0.5 ? Waveform::Square : Waveform::Saw;
    settings.osc2Waveform = parameters.osc2Waveform >= 0.5 ? Waveform::Square : Waveform::Saw;
    settings.osc1Gain = 1.0 - mix;
    settings.osc2Gain = mix;
    // 1200 cents make an octave, so the default 7 cents give a ratio of about 1.004.
    settings.detuneRatio = std::exp2 (parameters.osc2Detune / 1200.0);
    settings.cutoff = parameters.cutoff;
    settings.filterEnvOctaves = parameters.filterEnvAmount;
    settings.feedback = maxFeedback * std::clamp (parameters.resonance, 0.0, 1.0);
    // Above 0.45 of the rate the cutoff warps too hard; 20 kHz keeps the tone the same
    // whether or not the host oversamples.
    settings.maxCutoff = std::min (20000.0, 0.45 * sampleRate);
    settings.piOverSampleRate = pi / sampleRate;
    settings.inverseSampleRate = 1.0 / sampleRate;
    // The fade gain falls from 1 to 0 in a straight line; at 48000 Hz this is 1/144 per sample.
    settings.fadeStep = 1.0 / (stealFadeTime * sampleRate);
    settings.ampShape = EnvelopeShape::Make (parameters.attack, parameters.decay, parameters.sustain,
                                             parameters.release, sampleRate);
    settings.filterShape = EnvelopeShape::Make (parameters.filterAttack, parameters.filterDecay,
                                                parameters.filterSustain, parameters.filterRelease, sampleRate);

    limiter.SetSampleRate (sampleRate);
    vibratoIncrement = vibratoRate / sampleRate;
}

// The voice already holding this note if any (so a note never doubles), else a free
// one, else the best one to steal.
Voice& Synth::voiceFor (int channel, int note) noexcept
{
    for (auto& voice : voices)
        if (voice.IsPlaying (channel, note))
            return voice;

    // An inactive voice starts its note at once, without the fade a stolen one needs first.
    for (auto& voice : voices)
        if (! voice.IsActive())
            return voice;

    Voice* best = &voices[0];
    for (auto& voice : voices)
    {
        // Rank decides first and age only breaks ties: of two released notes stamped 12 and 20,
        // the one stamped 12 goes.
        const int rank = voice.StealRank();
        const int bestRank = best->StealRank();
        if (rank < bestRank || (rank == bestRank && voice.StealAge() < best->StealAge()))
            best = &voice;
    }
    return *best;
}

// The state must never be zero, since the shifts would then yield zero forever. The seed is not
// zero, and these steps never turn a nonzero state into zero.
double Synth::randomPhase() noexcept
{
    // xorshift32: cheap, allocation-free and plenty random for start phases.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // Dividing by 2 to the power 32 keeps the result below 1.
    return randomState / 4294967296.0;
}
