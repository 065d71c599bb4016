// The menu a right click opens on the small editors in the rows of the MIDI window's tables:
// "Edit Value" opens the value tooltip for typing, "Return To Default Value" (greyed out at
// the default) puts the default back. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

class PSComponent;

namespace ValueEditMenu
{
    enum ItemId
    {
        EditValue = 1,
        ReturnToDefaultValue = 2
    };

    juce::PopupMenu Build (bool atDefault);
    // Shows the menu at the mouse inside the control's editor root and hands the chosen
    // item to the callback, unless the control is gone by then. A dismissed menu calls
    // nothing.
    void Show (PSComponent& control, bool atDefault, std::function<void (int)> onChosen);
    // "Edit Value": the control's value tooltip in typing mode.
    void EditValueOf (PSComponent& control);
}
