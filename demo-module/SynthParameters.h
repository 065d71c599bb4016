// The sound-shaping settings of the demo synthesizer and their saved form.
#pragma once

#include <cstdint>

// Waveform choices are stored as whole numbers in a double like every other setting so
// the saved state stays a flat list of numbers.
enum class Waveform : int
{
    Saw = 0,
    Square = 1
};

struct SynthParameters
{
    double osc1Waveform = 0.0;      // a Waveform
    double osc2Waveform = 0.0;      // a Waveform
    double oscMix = 0.5;            // 0 = oscillator 1 only, 1 = oscillator 2 only
    double osc2Detune = 7.0;        // cents
    double cutoff = 650.0;          // Hz, before envelope, key and velocity
    double resonance = 0.3;         // 0 to 1; 1 stays just short of self-oscillation
    double filterEnvAmount = 3.0;   // octaves the filter envelope opens the cutoff
    double filterAttack = 0.004;    // seconds
    double filterDecay = 0.9;       // seconds
    double filterSustain = 0.3;     // 0 to 1
    double filterRelease = 0.5;     // seconds
    double attack = 0.008;          // seconds
    double decay = 1.2;             // seconds
    double sustain = 0.7;           // 0 to 1
    double release = 0.45;          // seconds
    double volume = 0.8;            // master gain, 0 to 1
};

// The saved state, all little-endian:
//   bytes 0-3   "ZDMS"
//   bytes 4-5   uint16 format version (1)
//   bytes 6-7   uint16 number of values (16)
//   bytes 8-135 the values as IEEE-754 doubles, in the order of SynthParameters
namespace ParameterState
{
    constexpr int Version = 1;
    constexpr int ValueCount = 16;
    constexpr int HeaderSize = 8;
    constexpr int Size = HeaderSize + ValueCount * 8;

    // One value of the blob and the range Read accepts for it.
    struct ValueInfo
    {
        double SynthParameters::* field;
        double minimum;
        double maximum;
        bool wholeNumber;
    };

    // Blob order. Appending a value needs a new format version.
    extern const ValueInfo Values[ValueCount];

    // The blob position of a field.
    int IndexOf (double SynthParameters::* field) noexcept;

    void Write (const SynthParameters& parameters, uint8_t (&out)[Size]) noexcept;

    // Fills parameters and returns true only when the whole blob is well formed and every
    // value lies in its range; otherwise leaves parameters untouched.
    bool Read (const void* data, int size, SynthParameters& parameters) noexcept;
}
