// The box that tells a developer the build was published, with a link to the product's
// edit page on the web service.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "OpenerLinkButton.h"

class SafeDialog;

class PublishSuccessDialog : public juce::Component,
                             public juce::Button::Listener
{
public:
    PublishSuccessDialog();
    ~PublishSuccessDialog() override;

    void Show (juce::Component* host, const juce::String& editUrl);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void buttonClicked (juce::Button* button) override;

    SafeDialog* GetFrame() const          { return frame.get(); }
    OpenerLinkButton& GetLink()           { return *link; }
    juce::TextButton& GetCloseButton()    { return closeButton; }

private:
    std::unique_ptr<SafeDialog> frame;
    juce::Label message;
    std::unique_ptr<OpenerLinkButton> link;
    juce::TextButton closeButton { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PublishSuccessDialog)
};
