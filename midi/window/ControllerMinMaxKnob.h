// The small rotary knob that edits one end of a range in the rows of the MIDI window's
// tables: a mapping's minimum or maximum, an MPE link's range or amount. It belongs to no
// module and draws the program's own artwork; its owner listens to it as a slider listener
// and reads its value, and the value at the start of a drag for the undo step.
#pragma once

#include "controls/PSKnob.h"

class ControllerMinMaxKnob : public PSKnob
{
public:
    // With showName, the value text starts with the knob's component name.
    ControllerMinMaxKnob (PSCore* owner, bool showName, double defaultValue);

    // The value "Return To Default Value" restores.
    void SetDefaultValue (double value)     { defaultValue = value; }
    double GetDefaultValue() const          { return defaultValue; }

    // "25.7%", or "min: 25.7%" with the name shown.
    juce::String GetValueText() override;
    // The number is a percentage.
    void SetValueFromText (double value, const juce::String& text) override;
    bool HasPopupMenu() override            { return false; }
    // The knob keeps its own artwork whatever skins come and go.
    void ApplySkin (PSSkin&) override       {}
    void OnSkinUnloaded() override          {}

    void startedDragging() override;
    void stoppedDragging() override;
    // A right-button release without movement opens "Edit Value" and "Return To Default Value".
    void mouseUp (const juce::MouseEvent& event) override;
    void PerformMenuItem (int itemId);

    // The value when the current or last drag began.
    double DragStartValue = 0.0;

private:
    // Marks the preset modified unless a preset is being loaded.
    void MarkPresetModified();

    bool showName;
    double defaultValue;

    JUCE_DECLARE_NON_COPYABLE (ControllerMinMaxKnob)
};
