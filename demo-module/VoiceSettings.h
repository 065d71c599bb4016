// What every voice reads while rendering: the parameters turned into per-sample values
// for the current sample rate. The synth recomputes it when either changes, so the voices
// never redo that work per sample.
#pragma once

#include "Envelope.h"
#include "SynthParameters.h"

struct VoiceSettings
{
    Waveform osc1Waveform = Waveform::Saw;
    Waveform osc2Waveform = Waveform::Saw;
    double osc1Gain = 0.5;
    double osc2Gain = 0.5;
    double detuneRatio = 1.0;          // oscillator 2 frequency / oscillator 1 frequency
    double cutoff = 1000.0;            // Hz
    double filterEnvOctaves = 0.0;
    double feedback = 0.0;             // filter loop gain, below 4
    double maxCutoff = 20000.0;        // Hz, kept clear of the Nyquist frequency
    double piOverSampleRate = 0.0;
    double inverseSampleRate = 0.0;
    double fadeStep = 0.0;             // per-sample drop of a voice's quick fade
    EnvelopeShape ampShape;
    EnvelopeShape filterShape;
};
