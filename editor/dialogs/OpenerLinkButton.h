// A web link whose click goes through the shell's one opener, which checks the address:
// JUCE's own link button would hand any address to the desktop unchecked.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class OpenerLinkButton : public juce::HyperlinkButton
{
public:
    OpenerLinkButton (const juce::String& linkText, const juce::String& linkAddress);

    const juce::String& GetAddress() const { return address; }
    void SetAddress (const juce::String& newAddress) { address = newAddress; }

private:
    juce::String address;
};
