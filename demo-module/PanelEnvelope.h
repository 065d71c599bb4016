// The module's object for one envelope editor of its panel: the four synthesizer settings
// it shows (attack, decay, sustain level, release) and where it sits. What the user drags
// there becomes the settings; what changes the settings elsewhere (a fader, a preset) is
// shown there.
#pragma once

#include "PSHost.h"
#include "SharedParameters.h"

class PanelEnvelope final : public ModuleControl
{
public:
    struct Description
    {
        const char* name;
        const char* displayName;
        double SynthParameters::* attack;
        double SynthParameters::* decay;
        double SynthParameters::* sustain;
        double SynthParameters::* release;
        int x, y, width, height;
    };

    PanelEnvelope (const Description& description, SharedParameters& parameters) noexcept;
    ~PanelEnvelope() = default;

    // Message thread: creates the editor with the settings' ranges and values.
    void Create (PSHost& host);
    // Message thread: shows settings changed since the last call.
    void Follow (PSHost& host);
    // The editor's record of a drag or an undo: the settings take its values. False when
    // the record is not usable.
    bool TakeRecord (const EnvelopeRecord* record) noexcept;

    int GetHandle() const noexcept { return handle; }
    // Settings indexes of attack, decay, sustain and release.
    const int* GetSettingIndexes() const noexcept { return settings; }

private:
    void Show (PSHost& host, int which, double value);

    const Description& description;
    SharedParameters& parameters;
    int settings[4];
    // What the editor shows, to tell which settings changed elsewhere.
    double shown[4] {};
    int handle = 0;
};
