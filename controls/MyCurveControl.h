// The small response-curve editor in the rows of the MIDI mapping and MPE tables: a curve
// control with one degree of freedom, the amount from 0 to 1, 0.5 being a straight line,
// below it bending one way ("Exp"), above it the other ("Log"). The table models listen to
// its change messages.
#pragma once

#include "controls/PSCurveControl.h"

class MyCurveControl : public PSCurveControl
{
public:
    explicit MyCurveControl (PSCore* owner);

    // "Linear", "+40.0% (Exp)" or "-50.0% (Log)".
    juce::String GetValueText() override;
    // "lin" or 0 straightens the curve; "exp" and "log" name the direction, a bare number
    // bends towards Exp when positive and towards Log when negative.
    void SetValueFromText (double value, const juce::String& text) override;
    // The curve's own menu replaces the common control menu.
    bool HasPopupMenu() override { return false; }

    // The amount when the current or last edit began: a press, a typed value or a reset.
    double GetValueAtGestureStart() const { return valueAtGestureStart; }

    void mouseDown (const juce::MouseEvent& event) override;
    // A right-button release without movement opens "Edit Value" and "Return To Default Value".
    void mouseUp (const juce::MouseEvent& event) override;
    void PerformMenuItem (int itemId);

    static constexpr double StraightAmount = 0.5;

private:
    void SetAmountAndTell (double amount);

    double valueAtGestureStart = StraightAmount;

    JUCE_DECLARE_NON_COPYABLE (MyCurveControl)
};
