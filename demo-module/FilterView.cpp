/*
 * Builds the curve canvas, its scroll bar and the separator lines through the host, then keeps the
 * picture current. Two paths lead to a repaint: Tick hands the canvas the latest cutoff and
 * resonance, and the scroll bar's callback hands it a new view start. In both, the host is asked
 * to repaint only when the canvas reports a change, and nothing happens until Create has made the
 * canvas.
 */
#include "FilterView.h"

namespace
{
    const PanelPlace curvePlace { "filterCurve", "Filter Curve", nullptr, 254, 88, 156, 50 };
    const PanelPlace scrollPlace { "filterCurveScroll", "Filter Curve Range", nullptr, 254, 140, 156, 8 };
    // Lines between parts of the panel, from one point to another: the oscillators' knobs
    // above their waveforms, and the cutoff beside the resonance and envelope amount.
    struct Separator
    {
        PanelPlace place;
        int x1, y1, x2, y2;
    };
    // PanelIndicator keeps a reference to its place, not a copy, so this array has to outlive the
    // lines.
    const Separator separators[] {
        { { "oscillatorSeparator", "Separator", nullptr, 0, 0, 0, 0 }, 40, 232, 216, 232 },
        { { "filterSeparator", "Separator", nullptr, 0, 0, 0, 0 }, 404, 200, 404, 320 },
    };
    constexpr int separatorGrey = 0x5a;
}

FilterView::FilterView (PSHost& hostObject, const SharedParameters& shared) noexcept
    : host (hostObject), parameters (shared)
{
}

void FilterView::Create()
{
    for (const auto& separator : separators)
    {
        auto line = std::make_unique<PanelIndicator> (separator.place);
        const int handle = host.CreateLine (line.get());
        host.SetLineColor (handle, separatorGrey, separatorGrey, separatorGrey, 0xff);
        host.SetLineThickness (handle, 2.0f);
        host.SetLinePoints (handle, separator.x1, separator.y1, separator.x2, separator.y2);
        lines.push_back (std::move (line));
    }

    canvas = std::make_unique<FilterCurveCanvas> (curvePlace);
    canvasHandle = host.CreateCanvas (canvas.get(), curvePlace.width, curvePlace.height);
    host.SetPosition (canvasHandle, curvePlace.x, curvePlace.y);

    // The callback holds this, so the view must stay at the same address while the scroll bar
    // exists.
    scrollbar = std::make_unique<PanelScrollbar> (scrollPlace, [this] (int start) { scrolledTo (start); });
    const int scrollHandle = host.CreateScrollbar (scrollbar.get(), false, true);
    // The range is 10 + 2 * 10 = 30 steps with 20 visible, which leaves 10 steps of travel: from
    // 20 Hz - 2 kHz up to 200 Hz - 20 kHz.
    host.SetScrollbarRange (scrollHandle, 0, ScrollSteps + (int) FilterCurveCanvas::DecadesShown * StepsPerDecade);
    host.SetScrollbarVisibleSize (scrollHandle, (int) FilterCurveCanvas::DecadesShown * StepsPerDecade);
    host.SetScrollbarStepSize (scrollHandle, 1);
    host.SetScrollbarThumbColor (scrollHandle, 0xf0, 0x91, 0x3a, 0xff);
    host.SetScrollbarBackgroundColor (scrollHandle, 0x15, 0x17, 0x1a, 0xff);
    host.SetScrollbarThumbCornerSize (scrollHandle, 3.0);
    host.SetPosition (scrollHandle, scrollPlace.x, scrollPlace.y);
    host.SetSize (scrollHandle, scrollPlace.width, scrollPlace.height);
    // Gives the canvas its first settings now instead of waiting for the timer.
    Tick();
}

void FilterView::Tick()
{
    if (canvas == nullptr)
        return;
    const auto settings = parameters.Snapshot();
    if (canvas->SetFilter (settings.cutoff, settings.resonance))
        host.RepaintCanvas (canvasHandle);
}

void FilterView::scrolledTo (int start)
{
    // The cast comes before the division: start 5 gives 0.5 decades, where whole numbers would
    // give 0.
    if (canvas != nullptr && canvas->SetViewStart ((double) start / StepsPerDecade))
        host.RepaintCanvas (canvasHandle);
}
