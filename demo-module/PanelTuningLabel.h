// The module object of the tuning field: a whole number of cents the user types, drags or
// wheels on the panel. Every text the field announces becomes the tuning the synth plays.
#pragma once

#include <atomic>

#include "PanelButtons.h"
#include "PSHost.h"

class PanelTuningLabel final : public ModuleLabelControl
{
public:
    static constexpr int LimitCents = 100;

    PanelTuningLabel (const PanelPlace& place, std::atomic<int>& cents) noexcept;
    ~PanelTuningLabel() = default;

    // Message thread. Text that is no number leaves the tuning as it was.
    void TextEdited (const char* text) override;

    const PanelPlace& place;

private:
    std::atomic<int>& cents;
};
