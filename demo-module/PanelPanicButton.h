// The module object of the PANIC button: each press asks the audio thread to silence every
// voice at once.
#pragma once

#include <atomic>

#include "PanelButtons.h"
#include "PSHost.h"

class PanelPanicButton final : public ModuleControl
{
public:
    PanelPanicButton (const PanelPlace& place, std::atomic<bool>& panicRequested) noexcept;
    ~PanelPanicButton() = default;

    void ValueChanged (double value, int, bool, bool) override;
    double GetValue() override { return down ? 1.0 : 0.0; }

    const PanelPlace& place;

private:
    std::atomic<bool>& panicRequested;
    std::atomic<bool> down { false };
};
