// The four-segment envelope a module creates: attack, decay, sustain, release. The sustain
// segment stays at the level the decay ends at. Every change the user makes reaches the
// module as an "envelope changed" event with the four values.
#pragma once

#include "PSGuiEnvelope.h"
#include "../core/PSHost.h"

class PSGuiADSREnvelope : public PSGuiEnvelope
{
public:
    enum SegmentIndex { Attack = 0, Decay, Sustain, Release, NumSegments };

    explicit PSGuiADSREnvelope (PSCore* owner);

    // The sustain level is the decay's end level and the sustain segment's level together.
    void SetSustain (double level);
    void SetSustainRange (double minimum, double maximum);

    // The values as the module hears them: attack, decay, sustain level, release.
    EnvelopeRecord MakeRecord (bool final) const;

    void EnvelopeChanged (bool final) override;
};
