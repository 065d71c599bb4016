/*
 * Builds a four-segment envelope on top of the general one and reports its shape to the module.
 * The sustain level is held by two segments, the end of the decay and the sustain itself, so the
 * setters here write both to keep that stretch flat. EnvelopeChanged gathers the times and the
 * level into one record, which feeds both the control's payload and the event.
 */
#include "PSGuiADSREnvelope.h"
#include "core/PSHost.h"
#include <cmath>

namespace
{
    struct AdsrSegmentDefault
    {
        const char* id;
        double time, level;
        bool levelLocked;
    };

    const AdsrSegmentDefault adsrSegmentDefaults[PSGuiADSREnvelope::NumSegments] {
        { "2646b4b3-3db3-4135-99a5-b0bf8d7f8d95", 0.5, 1.0, false },
        { "e00f3449-49be-4d6a-b73a-723a5b015fca", 0.5, 0.5, false },
        { "97874893-6978-4681-9bac-3478573169ce", 1.0, 0.5, true },
        { "72780c43-061b-41f9-8bde-952788607ca3", 0.5, 0.0, false },
    };
}

PSGuiADSREnvelope::PSGuiADSREnvelope (PSCore* owner)
    : PSGuiEnvelope (owner)
{
    // Table order sets the segment order, which the Attack, Decay, Sustain and Release indices
    // rely on. Each range is set before the values that must lie in it.
    for (const auto& defaults : adsrSegmentDefaults)
    {
        const int index = AddSegment (ResourceId::FromText (defaults.id));
        ResetSegmentWidth (index);
        SetSegmentTimeRange (index, 0.0, 1.0);
        SetSegmentLevelRange (index, 0.0, 1.0);
        SetSegmentTime (index, defaults.time);
        SetSegmentLevel (index, defaults.level);
    }
    LockSustainLevel();
    AddNode (Attack, false);
    AddNode (Decay, true);
    AddNode (Release, false);
}

void PSGuiADSREnvelope::SetSustain (double level)
{
    SetSegmentLevel (Decay, level);
    // A level the decay refused is refused once.
    if (std::isfinite (level))
        SetSegmentLevel (Sustain, level);
}

void PSGuiADSREnvelope::SetSustainRange (double minimum, double maximum)
{
    SetSegmentLevelRange (Decay, minimum, maximum);
    // The same range goes to the sustain if it is finite and not empty, so both segments accept
    // the same levels.
    if (std::isfinite (minimum) && std::isfinite (maximum) && minimum < maximum)
        SetSegmentLevelRange (Sustain, minimum, maximum);
}

EnvelopeRecord PSGuiADSREnvelope::MakeRecord (bool final) const
{
    return { GetSegmentTime (Attack), GetSegmentTime (Decay), GetSustainLevel(), GetSegmentTime (Release),
             (uint8_t) (final ? 1 : 0) };
}

void PSGuiADSREnvelope::EnvelopeChanged (bool final)
{
    const auto record = MakeRecord (final);
    auto* control = GetModuleControl();
    if (control != nullptr)
    {
        control->payload.envelope.attackTime = record.attackTime;
        control->payload.envelope.decayTime = record.decayTime;
        control->payload.envelope.sustainLevel = record.sustainLevel;
        control->payload.envelope.releaseTime = record.releaseTime;
    }
    // The module gets the event even when there is no control, with a null pointer in its place.
    // The record is a local, so its address is valid just for the duration of this call.
    if (auto* module = GetModule())
        module->HandleEvent (control, ModuleEvent::EnvelopeChanged, 0.0, 0, 0, 0, &record);
}
