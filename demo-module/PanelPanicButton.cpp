/*
 * Turns the button's stream of values into single panic requests by watching for the change from
 * up to down.
 */
#include "PanelPanicButton.h"


PanelPanicButton::PanelPanicButton (const PanelPlace& where, std::atomic<bool>& request) noexcept
    : place (where), panicRequested (request)
{
    NamePanelControl (*this, place);
}

void PanelPanicButton::ValueChanged (double value, int, bool, bool)
{
    const bool nowDown = value >= 0.5;
    // Repeated values of 0.5 or more while the button is held raise no second request; a lower
    // value must come first.
    if (nowDown && ! down)
        panicRequested = true;
    down = nowDown;
}
