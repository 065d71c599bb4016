/*
 * Shows a tempo in an editable label over a picture and lets the mouse or the keyboard change it.
 * A press stores the starting value, a drag computes each new tempo from it, and a release without
 * movement opens the label's editor. Both ways end in SetTempoDisplay, which guards the range and
 * keeps the value and the shown text together.
 */
#include "editor/toolbar/ToolbarTempoControl.h"
#include "editor/toolbar/ToolbarArt.h"
#include <cmath>

ToolbarTempoControl::ToolbarTempoControl (int id, const juce::String& label_)
    : MyBorderToolbarItem (id, label_)
{
    addAndMakeVisible (label);
    label.addListener (this);
    label.setEditable (true, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    label.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // The label is a child and receives the mouse over the number itself; listening to it brings
    // those presses, drags and hovers to the handlers below.
    label.addMouseListener (this, false);

    ToolbarArt::LoadState (pictures, "tempo-normal", SkinImage::StateNormal);
    ToolbarArt::LoadState (pictures, "tempo-hover", SkinImage::StateHover);

    // The number sits in the field on the picture's right half.
    const auto size = pictures.GetNaturalSize();
    // A picture 100 by 36 gives a field at x 54, 42 wide and 20 high. The lower limit of 0 keeps a
    // very small picture from giving a negative size.
    label.setBounds (size.x - size.x / 2 + 4, 8, juce::jmax (size.x / 2 - 8, 0), juce::jmax (size.y - 16, 0));
    SetTempoDisplay (120.0f);
}

ToolbarTempoControl::~ToolbarTempoControl()
{
    label.removeMouseListener (this);
    label.removeListener (this);
}

void ToolbarTempoControl::SetTempoDisplay (float bpm)
{
    if (! (bpm >= Minimum && bpm <= Maximum))
        return;
    value = bpm;
    label.setText (juce::String (bpm, 2), juce::dontSendNotification);
}

bool ToolbarTempoControl::getToolbarItemSizes (int, bool isVertical, int& preferredSize, int& minSize, int& maxSize)
{
    if (isVertical)
        return false;
    preferredSize = minSize = maxSize = pictures.GetNaturalSize().x + 5;
    return true;
}

void ToolbarTempoControl::paintButtonArea (juce::Graphics& g, int, int, bool isMouseOver, bool isMouseDown)
{
    int state = SkinImage::StateNormal;
    if (! isMouseDown && (isMouseOver || hover))
        state = SkinImage::StateHover;
    const auto size = pictures.GetNaturalSize();
    const juce::Rectangle<int> area (0, 0, size.x, size.y);
    pictures.Draw (g, state, false, 0.0f, &area);
}

void ToolbarTempoControl::mouseEnter (const juce::MouseEvent& event)
{
    if (event.eventComponent != &label)
        return;
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    hover = true;
    repaint();
    updateMouseCursor();
}

void ToolbarTempoControl::mouseExit (const juce::MouseEvent& event)
{
    if (event.eventComponent != &label)
        return;
    hover = false;
    repaint();
}

void ToolbarTempoControl::mouseDown (const juce::MouseEvent& event)
{
    dragStart = value;
    MyBorderToolbarItem::mouseDown (event);
}

void ToolbarTempoControl::mouseDrag (const juce::MouseEvent& event)
{
    // Measured from the press, not from the last event, so clamping and rounding do not add up:
    // pressed at 120 with the mouse 15 px higher, dy is -15 and the tempo 135.
    const int dy = juce::roundToInt ((float) event.getDistanceFromDragStartY());
    // Movement in any direction counts, so a purely sideways drag also keeps the editor closed on
    // release.
    if (juce::roundToInt ((float) event.getDistanceFromDragStart()) != 0)
        dragged = true;
    // Up raises the tempo, one beat per minute per pixel.
    const float candidate = juce::jlimit (Minimum, Maximum, dragStart - (float) dy);
    if (candidate != value)
    {
        SetTempoDisplay (candidate);
        sendChangeMessage();
    }
    setMouseCursor (juce::MouseCursor::NoCursor);
    updateMouseCursor();
    MyBorderToolbarItem::mouseDrag (event);
}

void ToolbarTempoControl::mouseUp (const juce::MouseEvent& event)
{
    if (! dragged)
        label.showEditor();
    else
        sendChangeMessage();
    dragged = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    updateMouseCursor();
    MyBorderToolbarItem::mouseUp (event);
}

void ToolbarTempoControl::editorShown (juce::Label* shown, juce::TextEditor& editor)
{
    if (shown != nullptr)
    {
        editor.setIndents (0, 0);
        editor.setBorder (shown->getBorderSize());
        editor.setJustification (shown->getJustificationType());
    }
    // The label shows two decimals, so the editor gets the unrounded value; otherwise confirming
    // an untouched 123.456 would turn it into 123.46.
    editor.setText (juce::String ((double) value), juce::dontSendNotification);
    editor.selectAll();
}

void ToolbarTempoControl::labelTextChanged (juce::Label* changed)
{
    if (changed != &label)
        return;
    // Text without a leading number reads as 0, which lies below Minimum, so the old value is
    // written back over it.
    const double typed = label.getText().getDoubleValue();
    // NaN fails both comparisons: it is refused like any value out of range.
    if (! (typed >= Minimum && typed <= Maximum))
        SetTempoDisplay (value);
    else
    {
        SetTempoDisplay ((float) typed);
        sendChangeMessage();
    }
    repaint();
}
