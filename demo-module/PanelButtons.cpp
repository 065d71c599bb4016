/*
 * Connects the panel's controls to shared state: ValueChanged writes into it, and the value texts
 * are made from it when asked, so a change made elsewhere shows without a copy to refresh. The
 * switch and the radio members reach SharedParameters through a setting index looked up once at
 * construction. The toggle and the transpose buttons work on atomics owned elsewhere, which must
 * outlive them.
 */
#include "PanelButtons.h"

#include <cstdio>
#include <cstring>

namespace
{
    const char* waveformName (double value) noexcept
    {
        return value >= 0.5 ? "Square" : "Saw";
    }
}

void NamePanelControl (ModuleControl& control, const PanelPlace& place) noexcept
{
    // A name that is too long is cut, and the array's last byte is left untouched, so it must
    // already be zero to end the text.
    std::strncpy (control.name, place.name, sizeof (control.name) - 1);
    std::strncpy (control.displayName, place.displayName, sizeof (control.displayName) - 1);
}

PanelSwitch::PanelSwitch (const PanelPlace& switchPlace, double SynthParameters::* setting,
                          SharedParameters& sharedParameters) noexcept
    : place (switchPlace),
      parameters (sharedParameters),
      settingIndex (ParameterState::IndexOf (setting))
{
    NamePanelControl (*this, place);
}

void PanelSwitch::ValueChanged (double value, int, bool, bool)
{
    parameters.Set (settingIndex, value);
}

const char* PanelSwitch::GetValueText()
{
    return waveformName (parameters.Get (settingIndex));
}

//==============================================================================
PanelChoice::PanelChoice (const PanelPlace& choicePlace, double SynthParameters::* setting, double choiceValue,
                          const char* choiceText, SharedParameters& sharedParameters) noexcept
    : place (choicePlace),
      text (choiceText),
      parameters (sharedParameters),
      settingIndex (ParameterState::IndexOf (setting)),
      choice (choiceValue)
{
    NamePanelControl (*this, place);
}

void PanelChoice::ValueChanged (double value, int, bool, bool)
{
    // The member switched off says nothing about the setting: the one switched on does.
    if (value >= 0.5)
        parameters.Set (settingIndex, choice);
}

double PanelChoice::GetValue()
{
    return IsChosen() ? 1.0 : 0.0;
}

bool PanelChoice::IsChosen() const noexcept
{
    // An exact match: any other value, however close, reads as off, so members with different
    // choices are never on together.
    return parameters.Get (settingIndex) == choice;
}

const char* PanelChoice::GetValueText()
{
    return waveformName (parameters.Get (settingIndex));
}

//==============================================================================
PanelOnOff::PanelOnOff (const PanelPlace& togglePlace, std::atomic<bool>& sharedOn, std::atomic<bool>& sharedSwitched) noexcept
    : place (togglePlace),
      on (sharedOn),
      switched (sharedSwitched)
{
    NamePanelControl (*this, place);
}

void PanelOnOff::ValueChanged (double value, int, bool, bool)
{
    on = value >= 0.5;
    // Raised after the new state is stored, so a reader that sees this flag also finds the state
    // updated.
    switched = true;
}

//==============================================================================
PanelTransposeButton::PanelTransposeButton (const PanelPlace& buttonPlace, int semitones, const char* buttonText,
                                            std::atomic<int>& sharedTranspose) noexcept
    : place (buttonPlace),
      text (buttonText),
      step (semitones),
      transpose (sharedTranspose)
{
    NamePanelControl (*this, place);
}

void PanelTransposeButton::ValueChanged (double value, int, bool, bool)
{
    const bool nowDown = value >= 0.5;
    // Only the change from up to down counts; a second down value with no up between them moves
    // nothing.
    if (nowDown && ! down)
    {
        int current = transpose.load();
        int next;
        // If another thread changes the transposition in between, the exchange fails, loads the
        // new value into current, and the step is worked out again from there.
        do
        {
            next = current + step;
            // A step past the limit is dropped, not clamped: at 24 a step of +1 gives 25, and the
            // loop ends without storing.
            if (next < -Limit || next > Limit)
                break;
        } while (! transpose.compare_exchange_weak (current, next));
    }
    down = nowDown;
}

const char* PanelTransposeButton::GetValueText()
{
    // The plus flag always shows a sign, as in "+3 st" or "+0 st". The text lives in the member,
    // so the pointer outlasts the call, until the next call overwrites it.
    std::snprintf (valueText, sizeof (valueText), "%+d st", transpose.load());
    return valueText;
}
