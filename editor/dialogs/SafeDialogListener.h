// What the owner of an in-editor dialog frame hears from it: size limits and resize
// permissions while the frame is resized, the close button, the answer of a message box,
// and that the frame has been shown. Every operation has a default.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SafeDialogListener
{
public:
    virtual ~SafeDialogListener() = default;

    // Largest and smallest content size while the frame is resized.
    virtual juce::Rectangle<int> GetMaximumSize() const  { return { 0, 0, 32767, 32767 }; }
    virtual juce::Rectangle<int> GetMinimumSize() const  { return { 0, 0, 32767, 32767 }; }
    virtual bool CanResizeVertically()                { return true; }
    virtual bool CanResizeHorizontally()              { return true; }
    // During an edge drag, before the frame takes its new size; bounds in the frame's
    // parent's coordinates.
    virtual void OnContentResized (const juce::Rectangle<int>& /*newContentBounds*/) {}
    // False keeps the dialog open.
    virtual bool OnCloseButton (juce::String /*dialogName*/) { return true; }
    // A message box's answer; true lets the box close.
    virtual bool OnDialogResult (juce::String /*dialogName*/, int /*result*/, juce::var /*userData*/) { return true; }
    // Once, after the frame was shown and took the keyboard focus.
    virtual void OnDialogShown() {}
};
