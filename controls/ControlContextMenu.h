// The menu a right click opens on a value control bound to a host parameter: the module's
// own items, value editing, MPE assignment and MIDI learn. Built, shown and carried out in
// one call; nothing of it outlives the call. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "midi/mpe/MPEAssignment.h"

class PSComponent;

class ControlContextMenu
{
public:
    enum ItemId
    {
        EditValue = 1,
        ReturnToDefaultValue = 2,
        MidiLearn = 5,
        Unlearn = 6,
        UnlearnAll = 8,
        MPENone = 1000,
        MPEFirstDimension = 1002,
        MPELastDimension = 1004,
        MPEAbsolute = 1006,
        MPEBipolar = 1007,
        FirstModuleItem = 10000
    };

    // midiItemsOnly: the reduced menu of the MIDI mapping table.
    ControlContextMenu (PSComponent& control, bool midiItemsOnly);

    // Only a control with a component, that may be bound to a host parameter and is bound
    // to one, has a menu.
    static bool CanOpen (const PSComponent& control);

    // Asks the module for its items and builds the menu.
    juce::PopupMenu Build();
    // Carries out the chosen item; 0 (dismissed) and ids without an action do nothing.
    void Perform (int itemId);
    // Builds the menu, shows it at the point until the user chooses or dismisses, and
    // carries out the choice.
    void Show (juce::Point<int> screenPoint);

private:
    bool IsLearning() const;
    juce::PopupMenu BuildMPEMenu() const;

    PSComponent& control;
    const bool midiItemsOnly;
    // The control's MPE link as the menu was built; the defaults when it has none.
    MPEAssignment assignment;
    bool assigned = false;

    JUCE_DECLARE_NON_COPYABLE (ControlContextMenu)
};
