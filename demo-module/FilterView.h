// The filter's picture on the panel: a canvas with the response curve of the current
// cutoff and resonance, a scroll bar that moves the two decades of frequency in view
// along the audible range, and separator lines between the panel's columns.
#pragma once

#include <memory>
#include <vector>

#include "FilterCurveCanvas.h"
#include "PanelIndicator.h"
#include "PanelScrollbar.h"
#include "PSHost.h"
#include "SharedParameters.h"

class FilterView
{
public:
    FilterView (PSHost& host, const SharedParameters& parameters) noexcept;

    // Message thread, while the panel is made.
    void Create();
    // Message thread, on the GUI timer: a new cutoff or resonance draws the curve again.
    void Tick();

    // The scroll bar's steps: tenths of a decade above the lowest frequency.
    static constexpr int StepsPerDecade = 10;
    static constexpr int ScrollSteps = 10;

private:
    void scrolledTo (int start);

    PSHost& host;
    const SharedParameters& parameters;
    std::unique_ptr<FilterCurveCanvas> canvas;
    std::unique_ptr<PanelScrollbar> scrollbar;
    std::vector<std::unique_ptr<PanelIndicator>> lines;
    int canvasHandle = 0;
};
