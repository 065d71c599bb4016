// The module object of a push button that runs an action of the panel on each press.
#pragma once

#include <functional>

#include "PanelButtons.h"
#include "PSHost.h"

class PanelActionButton final : public ModuleControl
{
public:
    PanelActionButton (const PanelPlace& place, std::function<void()> action);
    ~PanelActionButton() = default;

    void ValueChanged (double value, int, bool, bool) override;
    double GetValue() override { return down ? 1.0 : 0.0; }

    const PanelPlace& place;

private:
    std::function<void()> action;
    bool down = false;
};
