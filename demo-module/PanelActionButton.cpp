/*
 * Runs the action once for each rise of the value to 0.5 or above; repeated high values do
 * nothing.
 */
#include "PanelActionButton.h"

PanelActionButton::PanelActionButton (const PanelPlace& where, std::function<void()> pressed)
    : place (where), action (std::move (pressed))
{
    NamePanelControl (*this, place);
}

void PanelActionButton::ValueChanged (double value, int, bool, bool)
{
    const bool nowDown = value >= 0.5;
    if (nowDown && ! down && action)
        action();
    down = nowDown;
}
