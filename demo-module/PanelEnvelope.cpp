/*
 * Ties one envelope editor to four settings in both directions. Create makes the editor and has to
 * run first, since the other host calls need its handle. After that, Follow carries changed
 * settings to the editor, and TakeRecord carries the editor's edits to the settings. Both note in
 * the shown array what the editor displays, which keeps an edit from being sent back to the editor
 * it came from.
 */
#include "PanelEnvelope.h"

#include <cmath>
#include <cstring>

namespace
{
    // Times shown with a skew, so that the short times most sounds use get most of the
    // editor's width: a node halfway along stands for an eighth of the range.
    constexpr double envelopeTimeSkew = 1.0 / 3.0;
}

// The description is kept by reference and must outlive this object. The order attack, decay,
// sustain, release set up here is the one the other methods index by.
PanelEnvelope::PanelEnvelope (const Description& envelopeDescription, SharedParameters& sharedParameters) noexcept
    : description (envelopeDescription),
      parameters (sharedParameters),
      settings { ParameterState::IndexOf (envelopeDescription.attack), ParameterState::IndexOf (envelopeDescription.decay),
                 ParameterState::IndexOf (envelopeDescription.sustain), ParameterState::IndexOf (envelopeDescription.release) }
{
    std::strncpy (name, description.name, sizeof (name) - 1);
    std::strncpy (displayName, description.displayName, sizeof (displayName) - 1);
}

void PanelEnvelope::Create (PSHost& host)
{
    handle = host.CreateADSREnvelope (this);
    host.SetPosition (handle, description.x, description.y);
    host.SetSize (handle, description.width, description.height);

    // Taking the limits from the settings' own table keeps the ends of the editor in step with it.
    const auto range = [] (int index) { return ParameterState::Values[index]; };
    host.SetEnvelopeAttackRange (handle, range (settings[0]).minimum, range (settings[0]).maximum);
    host.SetEnvelopeDecayRange (handle, range (settings[1]).minimum, range (settings[1]).maximum);
    host.SetEnvelopeSustainRange (handle, range (settings[2]).minimum, range (settings[2]).maximum);
    host.SetEnvelopeReleaseRange (handle, range (settings[3]).minimum, range (settings[3]).maximum);
    // Only the three times are skewed; sustain is a level and stays linear.
    host.SetEnvelopeAttackSkew (handle, envelopeTimeSkew);
    host.SetEnvelopeDecaySkew (handle, envelopeTimeSkew);
    host.SetEnvelopeReleaseSkew (handle, envelopeTimeSkew);

    // The packer's name-based ids of the skins "EnvelopeNode" and "EnvelopeMarker".
    host.SetEnvelopeNodeSkin (handle, "9d2e1081-13bd-5adf-918d-1b16e9593f59");
    host.SetEnvelopeMarkerSkin (handle, "b4270357-11e1-54c0-ae3b-3c974652da6e");
    host.SetEnvelopeLineColor (handle, 0xf0, 0x91, 0x3a, 0xff);
    host.SetEnvelopeLineThickness (handle, 2.0f);
    host.SetEnvelopeNodesVisible (handle, true);

    // Going through Show fills the shown array as well, so the first Follow sends only what has
    // changed since.
    for (int i = 0; i < 4; ++i)
        Show (host, i, parameters.Get (settings[i]));
}

void PanelEnvelope::Follow (PSHost& host)
{
    // Exact comparison works here because shown holds the very value last read from the setting.
    for (int i = 0; i < 4; ++i)
        if (const double value = parameters.Get (settings[i]); value != shown[i])
            Show (host, i, value);
}

void PanelEnvelope::Show (PSHost& host, int which, double value)
{
    shown[which] = value;
    switch (which)
    {
        case 0:  host.SetEnvelopeAttack (handle, value); break;
        case 1:  host.SetEnvelopeDecay (handle, value); break;
        case 2:  host.SetEnvelopeSustain (handle, value); break;
        default: host.SetEnvelopeRelease (handle, value); break;
    }
}

bool PanelEnvelope::TakeRecord (const EnvelopeRecord* record) noexcept
{
    if (record == nullptr)
        return false;
    // All four values are checked before any is stored, so a record with a single NaN or infinity
    // changes nothing.
    const double values[4] { record->attackTime, record->decayTime, record->sustainLevel, record->releaseTime };
    for (const double value : values)
        if (! std::isfinite (value))
            return false;

    for (int i = 0; i < 4; ++i)
    {
        // The setting is read back afterwards instead of reusing values[i], so that Follow
        // compares with exactly what the setting holds.
        parameters.Set (settings[i], values[i]);
        // The editor shows this already; a fader or preset changing it later is news.
        shown[i] = parameters.Get (settings[i]);
    }
    return true;
}
