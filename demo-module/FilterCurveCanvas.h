// The canvas showing the filter's response curve: two decades of frequency, from a lowest
// frequency the panel's scroll bar chooses, against gain from +24 to -48 dB. The shell asks
// for the picture while it paints the canvas, on the message thread; the curve is drawn
// again only when the settings or the view changed since the last picture.
#pragma once

#include <juce_graphics/juce_graphics.h>
#include "PanelButtons.h"
#include "PSHost.h"

class FilterCurveCanvas final : public ModuleCanvasControl
{
public:
    static constexpr double LowestFrequency = 20.0;
    static constexpr double DecadesShown = 2.0;
    static constexpr double TopDb = 24.0;
    static constexpr double BottomDb = -48.0;

    explicit FilterCurveCanvas (const PanelPlace& place) noexcept;
    ~FilterCurveCanvas() = default;

    // Message thread. Each returns true when the picture changes.
    bool SetFilter (double cutoff, double resonance);
    bool SetViewStart (double decadesAboveLowest);

    const juce::Image* RenderCanvas (int x, int y, int right, int bottom) override;

    const PanelPlace& place;

private:
    void draw();
    float xOfFrequency (double frequency) const noexcept;
    float yOfGain (double db) const noexcept;

    double cutoff = 0.0, resonance = 0.0, viewStart = 0.0;
    juce::Image picture;
    bool stale = true;
};
