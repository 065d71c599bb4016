// A control whose pixels the module paints itself: while it paints, the canvas asks the
// module's object for a picture of the area it is painting and draws it one to one at its
// origin. In high resolution the canvas is twice as large in its own coordinates and drawn
// at half scale, so the module paints twice the pixels for the same place on the panel.
// Mouse events go to the module from the start.
#pragma once

#include "controls/ForwardsMouseToModule.h"
#include "controls/PSComponent.h"

class PSCanvas : public ForwardsMouseToModule<PSCanvas>,
                 public PSComponent
{
public:
    // Sides the module can give a canvas; more is its mistake, cut with a log line.
    static constexpr int MaxSide = 16384;

    PSCanvas (PSCore* owner, int width, int height);

    // Stores the flag and the drawing scale at once; the doubled bounds follow at the next
    // size or position change.
    void SetHighResolution (bool on);
    bool IsHighResolution() const { return highResolution; }

    //==============================================================================
    void Destroy() override;
    // Message thread only.
    void SetSize (int width, int height) override;
    void SetPosition (int x, int y) override;

    void paint (juce::Graphics& g) override;
    // The wheel stops here rather than scrolling what lies behind the canvas.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    int LimitSide (int side, const char* what);
    int Scale() const { return highResolution ? 2 : 1; }

    bool highResolution = false;

    JUCE_DECLARE_NON_COPYABLE (PSCanvas)
};
