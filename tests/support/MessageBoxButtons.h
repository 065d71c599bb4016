// Finding a message box's button by the answer it gives.
#pragma once

#include "editor/dialogs/SafeMsgDialog.h"

// The button the box uses for the answer: visible on the box, whether or not the box is on
// the screen.
inline juce::TextButton* ButtonFor (SafeMsgDialog& box, int code)
{
    for (int i = 0; i < 3; ++i)
        if (auto& button = box.GetButton (i); button.isVisible() && button.getParentComponent() == &box
            && button.getComponentID().getIntValue() == code)
            return &button;
    return nullptr;
}

// The button for the answer only while it shows on the screen, for clicks through the window.
inline juce::TextButton* ShowingButtonFor (SafeMsgDialog& box, int code)
{
    for (int i = 0; i < 3; ++i)
        if (auto& button = box.GetButton (i); button.isShowing() && button.getComponentID().getIntValue() == code)
            return &button;
    return nullptr;
}
