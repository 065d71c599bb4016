/*
 * Shows a fixed message and a link in a modal SafeDialog frame of its own. Each Show replaces the
 * link with one for the given address, while the frame is made once and reused. The close button
 * closes the frame but keeps it for the next Show.
 */
#include "PublishSuccessDialog.h"
#include "SafeDialog.h"

PublishSuccessDialog::PublishSuccessDialog()
{
    message.setText ("Your plugin has been successfully published!\n\nIts page on the web service is ready for its finishing touches.",
                     juce::dontSendNotification);
    message.setJustificationType (juce::Justification::topLeft);
    message.setColour (juce::Label::textColourId, juce::Colours::white);
    message.setBounds (12, 12, 416, 60);
    addAndMakeVisible (message);

    // A link exists from the start, so GetLink can be dereferenced before the first Show.
    link = std::make_unique<OpenerLinkButton> (juce::String(), juce::String());
    link->setBounds (12, 78, 416, 24);
    addAndMakeVisible (*link);

    closeButton.setBounds (348, 112, 80, 26);
    closeButton.addListener (this);
    addAndMakeVisible (closeButton);
    setSize (440, 150);
}

PublishSuccessDialog::~PublishSuccessDialog()
{
    // The frame releases this component as its content before both go away; after an earlier Close
    // it holds none and is merely deleted.
    if (frame != nullptr && frame->GetContent() == this)
        frame->Close();
    frame.reset();
}

void PublishSuccessDialog::Show (juce::Component* host, const juce::String& editUrl)
{
    if (frame == nullptr)
        frame = std::make_unique<SafeDialog> (true, false, false);

    // The address comes from the web service: the opener behind the link checks it.
    removeChildComponent (link.get());
    link = std::make_unique<OpenerLinkButton> (editUrl, editUrl);
    link->setTooltip (editUrl);
    link->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xFFEEFF00));
    link->setBounds (12, 78, 416, 24);
    // The link is a new component each time, so its colour, bounds and place among the children
    // have to be set again.
    addAndMakeVisible (*link);

    frame->Show (host, this, "Success!", "publishSuccessDlg");
}

void PublishSuccessDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

void PublishSuccessDialog::buttonClicked (juce::Button* button)
{
    if (button == &closeButton && frame != nullptr)
        frame->Close();
}
