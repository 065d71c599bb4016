/*
 * Shows a curve's bend as a percentage, reads typed text back into an amount and offers a menu to
 * edit or reset it. Typed values and the menu's reset both go through SetAmountAndTell, which
 * notes the old value, sets the new one and sends a change message.
 */
#include "controls/MyCurveControl.h"
#include "controls/ValueEditMenu.h"

MyCurveControl::MyCurveControl (PSCore* owner)
    : PSCurveControl (owner)
{
    // Control point 1's x follows its y: one amount bends the whole curve.
    SetSymmetry (1);
}

juce::String MyCurveControl::GetValueText()
{
    // A value of 0.25 gives a bend of -0.5 and reads "+50.0% (Exp)"; 0.75 reads "-50.0% (Log)".
    const double bend = 2.0 * GetValue() - 1.0;
    if (bend == 0.0)
        return "Linear";
    if (bend < 0.0)
        return juce::String::formatted ("+%0.1f%% (Exp)", -100.0 * bend);
    return juce::String::formatted ("-%0.1f%% (Log)", 100.0 * bend);
}

void MyCurveControl::SetValueFromText (double value, const juce::String& text)
{
    if (! std::isfinite (value))
        return;

    double amount = StraightAmount;
    if (! text.containsIgnoreCase ("lin") && value != 0.0)
    {
        // With "exp" or "log" in the text the word picks the side and the sign is dropped; without
        // either the sign decides, plus meaning exponential. So "50" and "-50 exp" both lower the
        // amount by 0.25.
        const double bend = std::abs (value) / 200.0;
        if (text.containsIgnoreCase ("exp"))
            amount = StraightAmount - bend;
        else if (! text.containsIgnoreCase ("log"))
            amount = StraightAmount - value / 200.0;
        else
            amount = StraightAmount + bend;
    }
    SetAmountAndTell (juce::jlimit (0.0, 1.0, amount));
}

void MyCurveControl::mouseDown (const juce::MouseEvent& event)
{
    valueAtGestureStart = GetValue();
    PSCurveControl::mouseDown (event);
}

void MyCurveControl::mouseUp (const juce::MouseEvent& event)
{
    PSCurveControl::mouseUp (event);
    if (! event.mods.isPopupMenu() || event.mouseWasDraggedSinceMouseDown())
        return;

    // The choice may arrive after the control has been deleted, so the callback holds a safe
    // pointer and checks it.
    juce::Component::SafePointer<MyCurveControl> self (this);
    ValueEditMenu::Show (*this, GetValue() == StraightAmount, [self] (int item)
    {
        if (self != nullptr)
            self->PerformMenuItem (item);
    });
}

void MyCurveControl::PerformMenuItem (int itemId)
{
    if (itemId == ValueEditMenu::EditValue)
        ValueEditMenu::EditValueOf (*this);
    else if (itemId == ValueEditMenu::ReturnToDefaultValue)
        SetAmountAndTell (StraightAmount);
}

void MyCurveControl::SetAmountAndTell (double amount)
{
    valueAtGestureStart = GetValue();
    SetValue (amount, true, true, true);
    sendChangeMessage();
}
