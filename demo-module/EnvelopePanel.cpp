/*
 * Links two envelope editors and a velocity curve with the settings, the faders and the playing
 * synth. An edit enters through HandleEvent, is taken over by the editor it came from and is then
 * shown on the faders. In the other direction, TimerTick makes the controls follow the settings
 * and moves each marker to the position the synth reports. Create must have run before the ticks,
 * since they address the controls' handles.
 */
#include "EnvelopePanel.h"

namespace
{
    // Places inside the well at (20, 432, 420, 96), below the captions the panel art prints.
    const PanelEnvelope::Description ampEnvelopeDescription {
        "ampEnvelope", "Amp Envelope", &SynthParameters::attack, &SynthParameters::decay,
        &SynthParameters::sustain, &SynthParameters::release, 24, 444, 170, 80
    };
    const PanelEnvelope::Description filterEnvelopeDescription {
        "filterEnvelope", "Filter Envelope", &SynthParameters::filterAttack, &SynthParameters::filterDecay,
        &SynthParameters::filterSustain, &SynthParameters::filterRelease, 202, 444, 170, 80
    };
}

EnvelopePanel::EnvelopePanel (PSHost& hostObject, SharedParameters& parameters, const Synth& playing,
                              std::function<void (int, double)> moveFader)
    : host (hostObject),
      synth (playing),
      showOnFader (std::move (moveFader)),
      ampEnvelope (ampEnvelopeDescription, parameters),
      filterEnvelope (filterEnvelopeDescription, parameters),
      velocityCurve (380, 444, 56, 80)
{
}

void EnvelopePanel::Create()
{
    ampEnvelope.Create (host);
    filterEnvelope.Create (host);
    velocityCurve.Create (host);
}

bool EnvelopePanel::HandleEvent (ModuleControl* control, int event, const void* data)
{
    if (event != ModuleEvent::EnvelopeChanged)
        return false;
    for (auto* envelope : { &ampEnvelope, &filterEnvelope })
    {
        // The sender is identified by its address, and the record's fields are read only once that
        // editor has accepted it.
        if (control != envelope || ! envelope->TakeRecord (static_cast<const EnvelopeRecord*> (data)))
            continue;
        const auto* record = static_cast<const EnvelopeRecord*> (data);
        // Paired by position with GetSettingIndexes, so both must keep the order attack, decay,
        // sustain, release.
        const double values[4] { record->attackTime, record->decayTime, record->sustainLevel, record->releaseTime };
        for (int i = 0; i < 4; ++i)
            showOnFader (envelope->GetSettingIndexes()[i], values[i]);
        return true;
    }
    return false;
}

void EnvelopePanel::TimerTick()
{
    ampEnvelope.Follow (host);
    filterEnvelope.Follow (host);
    velocityCurve.Follow (host);

    const PanelEnvelope* envelopes[2] { &ampEnvelope, &filterEnvelope };
    for (int i = 0; i < 2; ++i)
    {
        int segment;
        double fraction;
        synth.GetEnvelopePosition (i == 1, segment, fraction);
        // The shown segments start at -2, a value Envelope never reports, so the first tick always
        // reaches the host. After that a resting marker costs no call.
        if (segment == shownSegments[i] && fraction == shownFractions[i])
            continue;
        shownSegments[i] = segment;
        shownFractions[i] = fraction;
        // An idle envelope reports segment -1, which passes false here.
        host.SetEnvelopeProgress (envelopes[i]->GetHandle(), segment >= 0, segment, fraction);
    }
}
