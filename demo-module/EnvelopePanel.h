// The panel's lower-left well: envelope editors for the amplitude and the filter envelope,
// each with a marker that follows the newest sounding note, and the velocity curve.
#pragma once

#include <functional>

#include "PanelEnvelope.h"
#include "Synth.h"
#include "VelocityCurve.h"

class EnvelopePanel
{
public:
    // showOnFader moves the fader that carries a setting, if any, to a new value.
    EnvelopePanel (PSHost& host, SharedParameters& parameters, const Synth& synth,
                   std::function<void (int settingIndex, double value)> showOnFader);

    // Message thread.
    void Create();
    // The "envelope changed" event of one of the editors; false for anything else.
    bool HandleEvent (ModuleControl* control, int event, const void* data);
    // Message thread, every GUI timer tick: the editors and the curve follow the settings,
    // the markers the sounding note.
    void TimerTick();

    // Audio thread.
    int ShapeVelocity (int velocity) const noexcept { return velocityCurve.Apply (velocity); }

    const PanelEnvelope& GetAmpEnvelope() const noexcept    { return ampEnvelope; }
    const PanelEnvelope& GetFilterEnvelope() const noexcept { return filterEnvelope; }
    const VelocityCurve& GetVelocityCurve() const noexcept  { return velocityCurve; }

private:
    PSHost& host;
    const Synth& synth;
    std::function<void (int, double)> showOnFader;
    PanelEnvelope ampEnvelope, filterEnvelope;
    VelocityCurve velocityCurve;
    int shownSegments[2] { -2, -2 };
    double shownFractions[2] {};
};
