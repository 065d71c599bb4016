/*
 * Hosts a picker in a menu item of the same width but 100 pixels high, which leaves out the random
 * button starting at y = 101.
 */
#include "editor/colours/PopupColorPicker.h"

PopupColorPicker::PopupColorPicker() : juce::PopupMenu::CustomComponent (true)
{
    addAndMakeVisible (picker);
    picker.setTopLeftPosition (0, 0);
}

void PopupColorPicker::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = picker.getWidth();
    idealHeight = MenuHeight;
}
