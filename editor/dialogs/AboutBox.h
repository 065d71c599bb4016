// The about box of one instance: the product's name, version and build, and a link to
// the instrument's web page, in a modal dialog frame over the editor. Each showing
// refreshes every text.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "OpenerLinkButton.h"

class PSCore;
class SafeDialog;

class AboutBox : public juce::Component
{
public:
    explicit AboutBox (PSCore* owner);
    ~AboutBox() override;

    void Show();

    void paint (juce::Graphics& g) override;
    void resized() override {}

    SafeDialog* GetFrame() const { return frame.get(); }
    const juce::Label& GetProductLabel() const { return productLabel; }
    const juce::Label& GetVersionLabel() const { return versionLabel; }
    const juce::Label& GetBuildLabel() const { return buildLabel; }
    OpenerLinkButton& GetLink() { return link; }

private:
    void SetUpLabel (juce::Label& label, const juce::String& name, const juce::String& text, float height,
                     const juce::String& style, juce::Justification justification, juce::Rectangle<int> bounds);

    PSCore* core;
    std::unique_ptr<SafeDialog> frame;
    juce::Label productLabel, versionCaption, versionLabel, buildCaption, buildLabel;
    OpenerLinkButton link;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutBox)
};
