/*
 * Shows a palette image with a random button and records the choice in colour and isRandom.
 * PopUpAt registers the picker as a global mouse listener, so mouseDown also hears presses on
 * other components. A press off the button ends in Close, and so does the button's click;
 * listeners then read the two fields when the change message reaches them.
 */
#include "editor/colours/ColorPicker.h"
#include "editor/GuiManager.h"
#include "editor/toolbar/ToolbarArt.h"

namespace
{
    std::unique_ptr<juce::Drawable> RandomButtonPicture (const char* state)
    {
        int size = 0;
        const char* data = ToolbarArt::Find (juce::String ("toolbar-button-random-color-") + state, size);
        return data != nullptr ? juce::Drawable::createFromImageData (data, (size_t) size) : nullptr;
    }
}

ColorPicker::ColorPicker()
{
    int size = 0;
    if (const char* data = ToolbarArt::FindFile ("cable-palette.png", size))
        palette = juce::ImageCache::getFromMemory (data, size);
    // Unscaled and at the top left, so a position in the component is also a pixel position in the
    // palette, which mouseDown relies on.
    setImage (palette, juce::RectanglePlacement::doNotResize | juce::RectanglePlacement::xLeft
                       | juce::RectanglePlacement::yTop);
    setSize (Width, Height);

    randomButton.setImages (RandomButtonPicture ("normal").get(), RandomButtonPicture ("hover").get(),
                            RandomButtonPicture ("pushed").get());
    randomButton.setBounds (5, Height - 19 - 5, 77, 19);
    randomButton.addListener (this);
    addAndMakeVisible (randomButton);
}

ColorPicker::~ColorPicker()
{
    // The desktop keeps a plain pointer to its listeners, so a picker destroyed while open must
    // unregister.
    if (listening)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    randomButton.removeListener (this);
}

void ColorPicker::PopUpAt (ColorPicker* picker, juce::Component* anchor, juce::Point<int> point)
{
    if (picker == nullptr || anchor == nullptr)
        return;
    // Registers only once; popping up a picker that is already open just moves it.
    if (! picker->listening)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (picker);
        picker->listening = true;
    }

    juce::Component* root = nullptr;
    if (auto* parent = anchor->getParentComponent())
        root = parent->findParentComponentOfClass<GuiManager>();
    if (root == nullptr)
        root = dynamic_cast<GuiManager*> (anchor);
    // With no GuiManager found, the top-level component hosts the picker.
    if (root == nullptr)
        root = anchor->getTopLevelComponent();

    const auto inRoot = root->getLocalPoint (anchor, point);
    root->addAndMakeVisible (picker);
    picker->toFront (false);
    picker->setBounds (inRoot.x, inRoot.y, picker->getWidth(), picker->getHeight());
}

void ColorPicker::mouseDown (const juce::MouseEvent& event)
{
    // The event may belong to another component, so its position is converted to the picker's
    // coordinates first.
    const auto position = getLocalPoint (event.eventComponent, event.getPosition());
    // Left to buttonClicked: closing on the press would take the button away before its click
    // completes.
    if (randomButton.getBounds().contains (position))
        return;
    if (getLocalBounds().contains (position) && palette.isValid() && palette.getBounds().contains (position))
    {
        const auto pixel = palette.getPixelAt (position.x, position.y);
        // Any pixel that isn't fully opaque leaves colour and isRandom as they were.
        if (pixel.getAlpha() == 255)
        {
            colour = pixel;
            isRandom = false;
        }
    }
    Close();
}

void ColorPicker::buttonClicked (juce::Button*)
{
    isRandom = true;
    Close();
}

void ColorPicker::Close()
{
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
    // The message is asynchronous: listeners are called later from the message loop, when the
    // picker is already off its parent.
    sendChangeMessage();
    if (listening)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
        listening = false;
    }
}
