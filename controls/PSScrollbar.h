// A scroll bar the module puts on its panel to scroll content it draws itself. It looks
// flat, with a rounded thumb in colours the module chooses (its own look-and-feel), and
// takes no skin. Every move the user makes reaches the module: the new start of the
// visible range goes into the module's object and event 18 follows; moves the module makes
// itself are not reported. Mouse events go on to the module after the scroll bar has
// handled them, only while the module wants them. Message thread only.
#pragma once

#include "controls/PSComponent.h"
#include "controls/lookandfeel/PSScrollbarLookAndFeel.h"

class PSScrollbar : public juce::ScrollBar,
                    public PSComponent,
                    private juce::ScrollBar::Listener
{
public:
    // autoHide false keeps JUCE's default, which already hides the bar while the whole
    // range is visible.
    PSScrollbar (PSCore* owner, bool isVertical, bool autoHide);
    ~PSScrollbar() override;

    // The total range; a maximum below the minimum gives an empty range at the minimum.
    // The visible range is kept inside it.
    void SetRange (int minimum, int maximum);
    // The visible range's length from its current start, kept inside the total range.
    void SetVisibleSize (int size);
    // The visible range moved to begin at start with its length kept, inside the total range.
    void SetRangeStart (int start);
    void SetStepSize (int step);
    void SetThumbColor (juce::uint32 argb);
    void SetTrackColor (juce::uint32 argb);
    // Negative sizes count as 0.
    void SetThumbCornerSize (float size);

    PSScrollbarLookAndFeel& GetScrollbarLookAndFeel() { return look; }

    //==============================================================================
    void Destroy() override;
    juce::String GetTypeName() override;
    void ApplySkin (PSSkin&) override {}
    bool InterceptsMouseClicks() override { return true; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override         { ForwardMouseMove (event); }
    void mouseDoubleClick (const juce::MouseEvent& event) override  { ForwardMouseDoubleClick (event); }
    void mouseExit (const juce::MouseEvent& event) override         { ForwardMouseExit (event); }

private:
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    PSScrollbarLookAndFeel look;

    JUCE_DECLARE_NON_COPYABLE (PSScrollbar)
};
