/*
 * Draws a filter's gain over frequency into an image that is kept between paints. SetFilter and
 * SetViewStart only mark the picture stale and tell the caller whether anything changed; the
 * drawing itself waits for the next RenderCanvas. Both axes go through xOfFrequency and yOfGain,
 * so the grid and the curve share one scale.
 */
#include "FilterCurveCanvas.h"

#include <cmath>
#include "FilterResponse.h"

namespace
{
    const juce::Colour curveBackground { 0xff15171a }, curveGrid { 0xff2c3036 }, curveInk { 0xfff0913a };
}

FilterCurveCanvas::FilterCurveCanvas (const PanelPlace& where) noexcept : place (where)
{
    NamePanelControl (*this, place);
}

bool FilterCurveCanvas::SetFilter (double newCutoff, double newResonance)
{
    if (newCutoff == cutoff && newResonance == resonance)
        return false;
    cutoff = newCutoff;
    resonance = newResonance;
    stale = true;
    return true;
}

bool FilterCurveCanvas::SetViewStart (double decadesAboveLowest)
{
    if (decadesAboveLowest == viewStart)
        return false;
    viewStart = decadesAboveLowest;
    stale = true;
    return true;
}

// The whole canvas is drawn whatever part the shell paints: it is small, and drawing it
// only when something changed keeps repaints cheap.
const juce::Image* FilterCurveCanvas::RenderCanvas (int, int, int, int)
{
    if (stale || ! picture.isValid())
        draw();
    // The image stays owned by the canvas, and a later draw may change or replace it.
    return &picture;
}

// Logarithmic, and only for frequencies above zero. With viewStart at 1, ten times LowestFrequency
// lands on x = 0, and anything lower comes out negative.
float FilterCurveCanvas::xOfFrequency (double frequency) const noexcept
{
    const double decades = std::log10 (frequency / LowestFrequency) - viewStart;
    return (float) (decades / DecadesShown * place.width);
}

float FilterCurveCanvas::yOfGain (double db) const noexcept
{
    return (float) ((TopDb - db) / (TopDb - BottomDb) * place.height);
}

void FilterCurveCanvas::draw()
{
    stale = false;
    if (picture.getWidth() != place.width || picture.getHeight() != place.height)
        picture = juce::Image (juce::Image::ARGB, place.width, place.height, true);

    juce::Graphics g (picture);
    g.fillAll (curveBackground);

    // A line at every 100 Hz, 1 kHz and 10 kHz in view, and at 0 dB.
    g.setColour (curveGrid);
    for (double frequency = 100.0; frequency <= 10000.0; frequency *= 10.0)
        g.drawVerticalLine ((int) xOfFrequency (frequency), 0.0f, (float) place.height);
    g.drawHorizontalLine ((int) yOfGain (0.0), 0.0f, (float) place.width);

    juce::Path curve;
    // Runs one step past the last pixel column so that the line reaches the right edge.
    for (int x = 0; x <= place.width; ++x)
    {
        // The inverse of xOfFrequency; change the two together or the curve drifts off the grid.
        const double frequency = LowestFrequency * std::pow (10.0, viewStart + DecadesShown * x / place.width);
        // Very low gains are held 6 dB under the visible range, so the curve leaves through the
        // bottom edge and no infinite value gets into the path.
        const double db = std::fmax (BottomDb - 6.0, FilterResponse::GainDb (frequency, cutoff, resonance));
        if (x == 0)
            curve.startNewSubPath ((float) x, yOfGain (db));
        else
            curve.lineTo ((float) x, yOfGain (db));
    }
    g.setColour (curveInk);
    g.strokePath (curve, juce::PathStrokeType (2.0f));
}
