/*
 * Writes the synthesizer's settings as a blob of fixed size and reads them back. One table ties
 * each blob position to a field and its accepted range, and saving, loading and index lookup all
 * go by it. Loading checks the header, then each value, and hands over the result only at the end.
 */
#include "SynthParameters.h"

#include <cmath>
#include <cstring>

// The row order is part of the saved format. Swapping two rows would load existing blobs into the
// wrong fields, with the header still matching.
const ParameterState::ValueInfo ParameterState::Values[ParameterState::ValueCount] = {
    { &SynthParameters::osc1Waveform,    0.0,     1.0,     true },
    { &SynthParameters::osc2Waveform,    0.0,     1.0,     true },
    { &SynthParameters::oscMix,          0.0,     1.0,     false },
    { &SynthParameters::osc2Detune,      -100.0,  100.0,   false },
    { &SynthParameters::cutoff,          20.0,    20000.0, false },
    { &SynthParameters::resonance,       0.0,     1.0,     false },
    { &SynthParameters::filterEnvAmount, -8.0,    8.0,     false },
    { &SynthParameters::filterAttack,    0.001,   10.0,    false },
    { &SynthParameters::filterDecay,     0.001,   20.0,    false },
    { &SynthParameters::filterSustain,   0.0,     1.0,     false },
    { &SynthParameters::filterRelease,   0.001,   20.0,    false },
    { &SynthParameters::attack,          0.001,   10.0,    false },
    { &SynthParameters::decay,           0.001,   20.0,    false },
    { &SynthParameters::sustain,         0.0,     1.0,     false },
    { &SynthParameters::release,         0.001,   20.0,    false },
    { &SynthParameters::volume,          0.0,     1.0,     false },
};

namespace
{
    constexpr uint8_t magic[4] = { 'Z', 'D', 'M', 'S' };

    // Byte by byte so the blob reads the same on any machine.
    void putUInt16 (uint8_t* out, unsigned value) noexcept
    {
        out[0] = static_cast<uint8_t> (value & 0xff);
        out[1] = static_cast<uint8_t> ((value >> 8) & 0xff);
    }

    unsigned getUInt16 (const uint8_t* in) noexcept
    {
        return static_cast<unsigned> (in[0]) | (static_cast<unsigned> (in[1]) << 8);
    }

    void putDouble (uint8_t* out, double value) noexcept
    {
        // The bits are copied into an integer because shifting works on the value, whatever byte
        // order the machine uses in memory.
        uint64_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        for (int i = 0; i < 8; ++i)
            out[i] = static_cast<uint8_t> ((bits >> (8 * i)) & 0xff);
    }

    double getDouble (const uint8_t* in) noexcept
    {
        uint64_t bits = 0;
        // Each byte is widened before the shift, as the top one moves by 56 bits, more than an int
        // holds.
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<uint64_t> (in[i]) << (8 * i);
        double value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }
}

int ParameterState::IndexOf (double SynthParameters::* field) noexcept
{
    for (int i = 0; i < ValueCount; ++i)
        if (Values[i].field == field)
            return i;
    // Not a valid index, so a caller has to test for it before using the result on an array.
    return -1;
}

void ParameterState::Write (const SynthParameters& parameters, uint8_t (&out)[Size]) noexcept
{
    std::memcpy (out, magic, sizeof (magic));
    putUInt16 (out + 4, Version);
    putUInt16 (out + 6, ValueCount);
    // Value i starts at byte 8 + 8 * i, so cutoff, at index 4, starts at byte 40. Ranges are not
    // checked here; a value outside its range makes a blob that Read refuses as a whole.
    for (int i = 0; i < ValueCount; ++i)
        putDouble (out + HeaderSize + 8 * i, parameters.*(Values[i].field));
}

bool ParameterState::Read (const void* data, int size, SynthParameters& parameters) noexcept
{
    // The exact size is settled first, so the reads below stay inside the data.
    if (data == nullptr || size != Size)
        return false;

    const auto* in = static_cast<const uint8_t*> (data);
    if (std::memcmp (in, magic, sizeof (magic)) != 0
        || getUInt16 (in + 4) != Version
        || getUInt16 (in + 6) != ValueCount)
        return false;

    // Work goes on in a copy, so a bad value halfway through leaves the caller's settings whole.
    SynthParameters loaded = parameters;
    for (int i = 0; i < ValueCount; ++i)
    {
        const ValueInfo& range = Values[i];
        const double value = getDouble (in + HeaderSize + 8 * i);
        // The negated comparisons also turn away NaN.
        if (! (value >= range.minimum && value <= range.maximum))
            return false;
        // With the range 0 to 1 this lets through just 0 and 1; 0.5 is refused rather than
        // rounded.
        if (range.wholeNumber && value != std::floor (value))
            return false;
        loaded.*(range.field) = value;
    }

    parameters = loaded;
    return true;
}
