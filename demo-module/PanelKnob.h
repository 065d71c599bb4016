// The module's object for one knob of its panel: the knob's name (its key in saved
// states), the name the user and the host see, where it sits, and the synthesizer
// setting a turn of it changes.
#pragma once

#include <functional>

#include "PSHost.h"
#include "SharedParameters.h"

class PanelKnob final : public ModuleControl
{
public:
    struct Description
    {
        const char* name;
        const char* displayName;
        double SynthParameters::* setting;
        int x, y, width, height;
        // The ring lights from the middle: for settings centred on zero.
        bool panLike;
        // printf format of the value text, for one double.
        const char* textFormat;
        // The manifest's knob skin; the manifest's themes may change it later.
        const char* skin;
        // The manifest's "dial-ring" skin; null for none.
        const char* ring;
    };

    PanelKnob (const Description& description, SharedParameters& parameters) noexcept;
    ~PanelKnob() = default;

    // The shell calls these on whatever thread the change comes from.
    void ValueChanged (double value, int, bool, bool) override;
    // Message thread; the text stays valid until the next call.
    const char* GetValueText() override;
    int GetSettingIndex() const noexcept { return settingIndex; }
    double GetMinimum() const noexcept;
    double GetMaximum() const noexcept;
    double GetDefault() const noexcept;
    const Description& GetDescription() const noexcept { return description; }

private:
    const Description& description;
    SharedParameters& parameters;
    const int settingIndex;
    char valueText[48] {};
};
