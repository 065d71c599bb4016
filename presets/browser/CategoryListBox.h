// The browser's category list: a list box that remembers the row drawn highlighted under
// the mouse, since the browser, not the list, follows the mouse.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CategoryListBox : public juce::ListBox
{
public:
    using juce::ListBox::ListBox;

    int hoverRow = -1;
};
