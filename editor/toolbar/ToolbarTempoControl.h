// The standalone program's tempo on the toolbar, 1 to 450 beats per minute: dragged up or
// down (one per pixel) or typed after a click. A new value sends a change message; a typed
// value out of range, or not a number, brings back the shown one without a message.
#pragma once

#include "editor/toolbar/MyBorderToolbarItem.h"
#include "controls/resources/SkinImage.h"

class ToolbarTempoControl : public MyBorderToolbarItem,
                            public juce::Label::Listener,
                            public juce::ChangeBroadcaster
{
public:
    ToolbarTempoControl (int id, const juce::String& label);
    ~ToolbarTempoControl() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize, int& minSize, int& maxSize) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}

    void labelTextChanged (juce::Label* changed) override;
    void editorShown (juce::Label* shown, juce::TextEditor& editor) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

    // Shows the tempo when it lies in range; sends no message.
    void SetTempoDisplay (float bpm);
    float GetTempo() const { return value; }
    juce::Label& GetLabel() { return label; }

    static constexpr float Minimum = 1.0f;
    static constexpr float Maximum = 450.0f;

private:
    float value = 120.0f;
    juce::Label label;
    SkinImage pictures { this };
    bool hover = false;
    bool dragged = false;
    float dragStart = 120.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarTempoControl)
};
