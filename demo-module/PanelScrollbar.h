// A module object for a scroll bar: the shell writes the start of the range the user
// scrolled to into the object and then tells it with event 18; the panel hears of it
// through the callback. Message thread.
#pragma once

#include <functional>
#include "PanelButtons.h"
#include "PSHost.h"

class PanelScrollbar final : public ModuleControl
{
public:
    PanelScrollbar (const PanelPlace& where, std::function<void (int start)> moved) noexcept
        : place (where), onMoved (std::move (moved))
    {
        NamePanelControl (*this, place);
    }
    ~PanelScrollbar() = default;

    void HandleEvent (int event, double, int a, int, int, const void*) override
    {
        if (event == ControlEvent::ScrollbarMoved && onMoved)
            onMoved (a);
    }

    const PanelPlace& place;

private:
    std::function<void (int)> onMoved;
};
