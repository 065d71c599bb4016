/*
 * Shows a skinned slider over the editor and takes it away when a press lands elsewhere. Show
 * attaches it to the root and starts global mouse listening; mouseDown ends both. Slider moves go
 * out as change messages, which carry no value, so receivers read GetValue.
 */
#include "editor/toolbar/PopupSlider.h"
#include "editor/GuiManager.h"
#include "editor/toolbar/ToolbarArt.h"

PopupSlider::PopupSlider (double minimum, double maximum)
{
    ToolbarArt::LoadState (bar, "toolbar-transparent-slider-bar", SkinImage::StateNormal);
    // The picture sets the size of both slider and popup, so it must be loaded first.
    const auto size = bar.GetNaturalSize();
    slider.setBounds (0, 0, size.x, size.y);
    slider.setRange (minimum, maximum, (maximum - minimum) / 10.0);
    slider.addListener (this);
    addAndMakeVisible (slider);
    setSize (slider.getWidth(), slider.getHeight());
}

PopupSlider::~PopupSlider()
{
    // The desktop must not keep a pointer to a deleted listener.
    StopListening();
    slider.removeListener (this);
}

void PopupSlider::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ListBox::backgroundColourId));
    bar.Draw (g, SkinImage::StateNormal);
}

void PopupSlider::sliderValueChanged (juce::Slider*)
{
    sendChangeMessage();
}

void PopupSlider::Show (juce::Component* owner, juce::Point<int> offset)
{
    if (owner == nullptr)
        return;
    // Showing an open popup again must not register it twice.
    if (! listening)
    {
        juce::Desktop::getInstance().addGlobalMouseListener (this);
        listening = true;
    }
    juce::Component* root = owner->findParentComponentOfClass<GuiManager>();
    if (root == nullptr)
        root = owner->getTopLevelComponent();
    const auto inRoot = root->getLocalPoint (owner, offset);
    root->addAndMakeVisible (this);
    setBounds (inRoot.x, inRoot.y, getWidth(), getHeight());
}

void PopupSlider::mouseDown (const juce::MouseEvent& event)
{
    // Global events arrive in the coordinates of the pressed component, so they are converted
    // first.
    if (getLocalBounds().contains (getLocalPoint (event.eventComponent, event.getPosition())))
        return;
    StopListening();
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void PopupSlider::StopListening()
{
    if (listening)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    listening = false;
}
