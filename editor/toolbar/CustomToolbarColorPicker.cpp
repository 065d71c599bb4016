/*
 * Shows the current cable colour in a swatch over a ring picture. A press records whether the
 * palette is up, the click that follows opens it or leaves it closed, and the swatch's changes go
 * on to the toolbar.
 */
#include "editor/toolbar/CustomToolbarColorPicker.h"
#include "editor/toolbar/ToolbarArt.h"
#include "editor/toolbar/ToolbarPictureState.h"

CustomToolbarColorPicker::CustomToolbarColorPicker (int id, const juce::String& label)
    : MyBorderToolbarItem (id, label)
{
    ToolbarArt::LoadSet (pictures, "cable-colour");
    addAndMakeVisible (Swatch);
    Swatch.addChangeListener (this);
    Swatch.outlineThickness = 0;
    Swatch.setInterceptsMouseClicks (false, false);
    addListener (this);
}

CustomToolbarColorPicker::~CustomToolbarColorPicker()
{
    removeListener (this);
    Swatch.removeChangeListener (this);
}

bool CustomToolbarColorPicker::getToolbarItemSizes (int, bool isVertical, int& preferredSize, int& minSize, int& maxSize)
{
    if (isVertical)
        return false;
    preferredSize = minSize = maxSize = 40;
    return true;
}

void CustomToolbarColorPicker::paintButtonArea (juce::Graphics& g, int, int, bool isMouseOver, bool isMouseDown)
{
    ToolbarPictureState::Draw (pictures, g, ToolbarPictureState::Choose (pictures, false, isMouseOver, isMouseDown));
}

void CustomToolbarColorPicker::contentAreaChanged (const juce::Rectangle<int>&)
{
    // Inside the ring of the picture, which sits a pixel left of the item's centre.
    Swatch.centreWithSize (16, 16);
    Swatch.setTopLeftPosition (Swatch.getX() - 1, Swatch.getY());
}

void CustomToolbarColorPicker::mouseDown (const juce::MouseEvent& event)
{
    // Read before the base class handles the press, since the palette may already have closed by
    // the time buttonClicked runs.
    pickerWasShowing = Swatch.picker.IsPoppedUp();
    MyBorderToolbarItem::mouseDown (event);
}

void CustomToolbarColorPicker::buttonClicked (juce::Button*)
{
    if (! pickerWasShowing)
    {
        Swatch.picker.colour = Swatch.colour;
        Swatch.picker.isRandom = Swatch.isRandom;
        // The item's bottom left corner in swatch coordinates: in an item 40 high the swatch sits
        // at (11, 12), which gives (-11, 28).
        ColorPicker::PopUpAt (&Swatch.picker, &Swatch, Swatch.getLocalPoint (this, juce::Point<int> (0, getHeight())));
    }
    pickerWasShowing = false;
}

void CustomToolbarColorPicker::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Sent again in the item's name, because the toolbar looks for the sender among its items.
    sendChangeMessage();
}
