// The module's objects for the switch, toggles and push buttons of its panel: a lever for
// oscillator 1's waveform, a radio pair for oscillator 2's, a toggle for the filter
// envelope and two auto-repeating buttons that transpose what the keys play. Each keeps
// its place and skin for the panel to be built from, and changes its setting when the
// shell tells it a value.
#pragma once

#include <atomic>

#include "PSHost.h"
#include "SharedParameters.h"

// Where a control of the panel sits and which skin dresses it.
struct PanelPlace
{
    const char* name;
    const char* displayName;
    const char* skin;
    int x, y, width, height;
};

// Gives the module object the place's name and display name, which the shell reads once.
void NamePanelControl (ModuleControl& control, const PanelPlace& place) noexcept;

// A multi-position switch choosing a whole-number setting: position n is value n.
class PanelSwitch final : public ModuleControl
{
public:
    PanelSwitch (const PanelPlace& place, double SynthParameters::* setting, SharedParameters& parameters) noexcept;
    ~PanelSwitch() = default;

    void ValueChanged (double value, int, bool, bool) override;
    const char* GetValueText() override;
    int GetSettingIndex() const noexcept { return settingIndex; }

    const PanelPlace& place;

private:
    SharedParameters& parameters;
    const int settingIndex;
};

// One member of a radio group: while it is on, the setting holds its choice.
class PanelChoice final : public ModuleControl
{
public:
    PanelChoice (const PanelPlace& place, double SynthParameters::* setting, double choice,
                 const char* text, SharedParameters& parameters) noexcept;
    ~PanelChoice() = default;

    void ValueChanged (double value, int, bool, bool) override;
    double GetValue() override;
    const char* GetValueText() override;
    bool IsChosen() const noexcept;
    int GetSettingIndex() const noexcept { return settingIndex; }

    const PanelPlace& place;
    const char* const text;

private:
    SharedParameters& parameters;
    const int settingIndex;
    const double choice;
};

// A plain toggle switching a part of the sound on or off.
class PanelOnOff final : public ModuleControl
{
public:
    PanelOnOff (const PanelPlace& place, std::atomic<bool>& on, std::atomic<bool>& switched) noexcept;
    ~PanelOnOff() = default;

    void ValueChanged (double value, int, bool, bool) override;
    double GetValue() override { return on ? 1.0 : 0.0; }
    const char* GetValueText() override { return on ? "On" : "Off"; }

    const PanelPlace& place;

private:
    std::atomic<bool>& on;
    std::atomic<bool>& switched;
};

// A push button that moves the transposition one semitone each time it goes down,
// including every repeat while it is held.
class PanelTransposeButton final : public ModuleControl
{
public:
    static constexpr int Limit = 24;

    PanelTransposeButton (const PanelPlace& place, int step, const char* text, std::atomic<int>& transpose) noexcept;
    ~PanelTransposeButton() = default;

    void ValueChanged (double value, int, bool, bool) override;
    double GetValue() override { return down ? 1.0 : 0.0; }
    const char* GetValueText() override;

    const PanelPlace& place;
    const char* const text;

private:
    const int step;
    std::atomic<int>& transpose;
    std::atomic<bool> down { false };
    char valueText[24] {};
};
