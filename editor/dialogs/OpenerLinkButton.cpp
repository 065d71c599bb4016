#include "OpenerLinkButton.h"
#include "core/system/ExternalOpener.h"

OpenerLinkButton::OpenerLinkButton (const juce::String& linkText, const juce::String& linkAddress)
    // The button's own URL stays empty, so that JUCE never launches anything itself.
    : juce::HyperlinkButton (linkText, {}), address (linkAddress)
{
    onClick = [this] { ExternalOpener::OpenAddress (address); };
}
