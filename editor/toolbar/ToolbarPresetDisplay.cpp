/*
 * Draws the current preset's name on the toolbar and reports clicks on it. The Modified flag picks
 * which of the two picture sets is painted, and the text is read afresh at each paint. A press
 * first notes in listWasShowing whether the list is open, and the click that follows uses that
 * note to decide whether to send a message.
 */
#include "editor/toolbar/ToolbarPresetDisplay.h"
#include "editor/toolbar/ToolbarArt.h"
#include "editor/toolbar/ToolbarPictureState.h"

ToolbarPresetDisplay::ToolbarPresetDisplay (int id, const juce::String& label)
    : MyBorderToolbarItem (id, label)
{
    ToolbarArt::LoadSet (plainPictures, "preset-display");
    ToolbarArt::LoadSet (modifiedPictures, "preset-display-modified");
    addListener (this);
}

ToolbarPresetDisplay::~ToolbarPresetDisplay()
{
    removeListener (this);
}

bool ToolbarPresetDisplay::getToolbarItemSizes (int, bool isVertical, int& preferredSize, int& minSize, int& maxSize)
{
    if (isVertical)
        return false;
    preferredSize = minSize = maxSize = plainPictures.GetNaturalSize().x;
    return true;
}

juce::String ToolbarPresetDisplay::GetShownText() const
{
    return Text.isNotEmpty() ? Text : "<" + TRANS ("Select Preset") + ">";
}

void ToolbarPresetDisplay::paintButtonArea (juce::Graphics& g, int, int, bool isMouseOver, bool isMouseDown)
{
    auto& pictures = Modified ? modifiedPictures : plainPictures;
    ToolbarPictureState::Draw (pictures, g, ToolbarPictureState::Choose (pictures, false, isMouseOver, isMouseDown));

    // The name sits in the picture's light field.
    g.setColour (isMouseDown ? juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ListBox::textColourId)
                             : juce::Colours::black);
    g.drawText (GetShownText(), juce::Rectangle<int> (20, 9, 204, 20), juce::Justification::centredLeft, true);
}

void ToolbarPresetDisplay::mouseDown (const juce::MouseEvent& event)
{
    // Asked before the base class handles the press, because the click arrives later, when the
    // press may already have closed the list; asking in buttonClicked could then reopen it.
    listWasShowing = IsListShowing != nullptr && IsListShowing();
    MyBorderToolbarItem::mouseDown (event);
}

void ToolbarPresetDisplay::buttonClicked (juce::Button*)
{
    if (! listWasShowing)
        sendChangeMessage();
}
