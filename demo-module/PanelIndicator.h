// A module object for a control that only shows something (a label, lamp, meter or
// counter): it carries the control's name, so that the panel can be searched by it, and
// takes no part in the sound.
#pragma once

#include "PanelButtons.h"
#include "PSHost.h"

class PanelIndicator final : public ModuleControl
{
public:
    explicit PanelIndicator (const PanelPlace& where) noexcept : place (where) { NamePanelControl (*this, place); }
    ~PanelIndicator() = default;

    const PanelPlace& place;
};
