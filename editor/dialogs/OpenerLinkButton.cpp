#include "OpenerLinkButton.h"
#include "core/system/ExternalOpener.h"

OpenerLinkButton::OpenerLinkButton (const juce::String& text, const juce::String& linkAddress)
    // The button's own URL stays empty, so that JUCE never launches anything itself.
    : juce::HyperlinkButton (text, {}), address (linkAddress)
{
}

void OpenerLinkButton::clicked()
{
    ExternalOpener::OpenAddress (address);
}
