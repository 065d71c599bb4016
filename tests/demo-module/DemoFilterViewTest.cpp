// The demo's filter view: the response curve it draws, and on the desktop the separator
// lines, the canvas and its scroll bar, the curve drawn again when the cutoff or the
// resonance changes or the user scrolls. The capture lands in the "screenshots" folder.
#include "demo-module/FilterResponse.h"
#include "controls/PSCanvas.h"
#include "controls/PSLine.h"
#include "controls/PSScrollbar.h"
#include "support/DemoEditorFixture.h"

TEST (DemoFilterResponse, LowPassWithAResonantPeakAtTheCutoff)
{
    struct Case { double frequency, cutoff, resonance, db; };
    const Case cases[] {
        // Four stages at their cutoff: each 3 dB down.
        { 1000.0, 1000.0, 0.0, -12.04 },
        { 1.0, 1000.0, 0.0, 0.0 },
        // Two octaves up, each stage about 12.3 dB down.
        { 4000.0, 1000.0, 0.0, -49.2 },
        // Full feedback drains the pass band (half given back) and rings at the cutoff.
        { 1.0, 1000.0, 1.0, -4.39 },
        { 1000.0, 1000.0, 1.0, 23.23 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (FilterResponse::GainDb (c.frequency, c.cutoff, c.resonance), c.db, 0.05)
            << c.frequency << " Hz, cutoff " << c.cutoff << ", resonance " << c.resonance;
    // Out-of-range settings are taken at the nearest end, never as a fault.
    EXPECT_EQ (FilterResponse::GainDb (500.0, 1000.0, 7.0), FilterResponse::GainDb (500.0, 1000.0, 1.0));
    EXPECT_TRUE (std::isfinite (FilterResponse::GainDb (500.0, 0.0, -1.0)));
}

class DemoFilterViewTest : public DemoEditorFixture
{
protected:
    template <typename ControlClass>
    ControlClass& Find (const char* name)
    {
        auto* control = dynamic_cast<ControlClass*> (Panel().FindComponentByName (name).get());
        EXPECT_NE (control, nullptr) << name;
        return *control;
    }

    void SetKnob (const char* name, double value)
    {
        Panel().FindComponentByName (name)->SetValue (value, true, true, true);
    }

    // Captures the editor once the picture shows what is looked for: the module draws the
    // curve on its own GUI tick, which a loaded machine may bring late.
    juce::Image CaptureShowing (const char* fileName, const std::function<bool (const juce::Image&)>& shows)
    {
        juce::Image shot;
        WaitUntil ([&] { shot = CaptureComponent (*editor, fileName); return shows (shot); });
        return shot;
    }
};

TEST_F (DemoFilterViewTest, CurveFollowsCutoffResonanceAndTheScrollBar)
{
    auto& canvas = Find<PSCanvas> ("filterCurve");
    auto& bar = Find<PSScrollbar> ("filterCurveScroll");
    auto& separator = Find<PSLine> ("filterSeparator");
    ASSERT_TRUE (canvas.isShowing());
    ASSERT_TRUE (bar.isShowing());
    ASSERT_TRUE (separator.isShowing());
    const auto curve = InEditor (canvas.getBounds());

    // The curve is drawn: many of the canvas's pixels are the curve's orange.
    const auto inked = [&] (const juce::Image& shot)
    {
        int count = 0;
        for (int y = curve.getY(); y < curve.getBottom(); ++y)
            for (int x = curve.getX(); x < curve.getRight(); ++x)
                count += shot.getPixelAt (x, y).getRed() > 0xc0 && shot.getPixelAt (x, y).getBlue() < 0x80 ? 1 : 0;
        return count;
    };
    const auto first = CaptureShowing ("demo-filter-view.png", [&] (const juce::Image& shot) { return inked (shot) > 150; });
    EXPECT_GT (inked (first), 150);
    // The separator is a grey line down the panel.
    const auto line = InEditor (separator.getBounds());
    EXPECT_EQ (first.getPixelAt (line.getCentreX(), line.getCentreY()).getRed(), 0x5a);

    // Each change below is captured once the curve has moved.
    const auto curveMovedFrom = [&] (const juce::Image& before)
    {
        return [&, before] (const juce::Image& shot) { return CountChangedPixels (before, shot, curve) > 100; };
    };
    SetKnob ("cutoff", 1000.0);
    const auto brighter = CaptureShowing ("demo-filter-view-cutoff.png", curveMovedFrom (first));
    EXPECT_GT (CountChangedPixels (first, brighter, curve), 100);
    EXPECT_EQ (CountChangedPixels (first, brighter, InEditor (bar.getBounds())), 0);

    SetKnob ("resonance", 1.0);
    const auto ringing = CaptureShowing ("demo-filter-view-resonance.png", curveMovedFrom (brighter));
    EXPECT_GT (CountChangedPixels (brighter, ringing, curve), 100);

    // The user scrolls up the frequencies: the curve moves left and the thumb right.
    bar.setCurrentRangeStart (10.0, juce::sendNotificationSync);
    const auto scrolled = CaptureShowing ("demo-filter-view-scrolled.png", curveMovedFrom (ringing));
    EXPECT_GT (CountChangedPixels (ringing, scrolled, curve), 100);
    EXPECT_GT (CountChangedPixels (ringing, scrolled, InEditor (bar.getBounds())), 20);
}
