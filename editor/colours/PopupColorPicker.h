// The palette as an item of a popup menu: a press on a swatch picks it and closes the
// menu; the caller reads the picker afterwards. The menu shows the swatch rows only.
#pragma once

#include "editor/colours/ColorPicker.h"

class PopupColorPicker : public juce::PopupMenu::CustomComponent
{
public:
    PopupColorPicker();

    void getIdealSize (int& idealWidth, int& idealHeight) override;

    ColorPicker picker;

    static constexpr int MenuHeight = 100;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupColorPicker)
};
