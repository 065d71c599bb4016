// The common base of the toolbar's items: the item paints its content over its whole area
// (the toolbar shows icons only, with no border) and ignores keys.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyBorderToolbarItem : public juce::ToolbarItemComponent
{
public:
    MyBorderToolbarItem (int id, const juce::String& label);

    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

    juce::Rectangle<int> GetContentArea() const { return contentArea; }

protected:
    int border = 0;
    bool drawBackground = false;

private:
    juce::Rectangle<int> contentArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyBorderToolbarItem)
};
