/*
 * Lays out labels and a link on a fixed 360 by 180 panel and shows it in a dialog frame, which is
 * created on the first showing and kept for later ones. Show overwrites the constructor's texts
 * for product, version and build, taking them from the preferences and the online client's
 * catalogue, before it hands the box to the frame. The destructor undoes this in reverse: it
 * closes the frame, then frees it.
 */
#include "AboutBox.h"
#include "SafeDialog.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/ProcessWide.h"
#include "core/system/ExternalOpener.h"
#include "editor/GuiManager.h"
#include "online/client/PSInternet.h"

namespace
{
    // Sets the version and build values apart from their captions.
    const juce::Colour aboutYellow { 0xFFFFFF00 };
}

AboutBox::AboutBox (PSCore* owner)
    : core (owner), link (ExternalOpener::MakerAddress, ExternalOpener::MakerAddress)
{
    using J = juce::Justification;
    SetUpLabel (productLabel, "productName", TRANS ("Product Name"), 19.8f, "Bold", J::centred, { 8, 8, 344, 24 });
    SetUpLabel (versionCaption, "Version", TRANS ("Version:"), 15.0f, "Regular", J::centredRight, { 86, 59, 80, 24 });
    SetUpLabel (versionLabel, "versionNum", TRANS ("-1.2.3"), 15.0f, "Bold", J::centredLeft, { 166, 59, 88, 24 });
    SetUpLabel (buildCaption, "Version", TRANS ("Build: "), 15.0f, "Regular", J::centredRight, { 86, 84, 80, 24 });
    SetUpLabel (buildLabel, "Build #", TRANS ("45"), 15.0f, "Bold", J::centredLeft, { 166, 84, 88, 24 });
    versionLabel.setColour (juce::Label::textColourId, aboutYellow);
    buildLabel.setColour (juce::Label::textColourId, aboutYellow);

    link.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xFFEEFF00));
    link.setBounds (8, 141, 328, 24);
    addAndMakeVisible (link);

    setSize (360, 180);
}

AboutBox::~AboutBox()
{
    // The frame has this box as its content, so it must let go while the box is still whole. The
    // check skips the close when the frame no longer shows this box.
    if (frame != nullptr && frame->GetContent() == this)
        frame->Close();
    frame.reset();
}

// Common set-up of all five labels. The name identifies the component and is separate from the
// text shown; bounds are in the box's own coordinates.
void AboutBox::SetUpLabel (juce::Label& label, const juce::String& name, const juce::String& text, float height,
                           const juce::String& style, juce::Justification justification, juce::Rectangle<int> bounds)
{
    label.setName (name);
    label.setText (text, juce::dontSendNotification);
    // The weight comes from the typeface style name, such as "Bold", so the font itself starts out
    // plain.
    label.setFont (juce::Font (height, juce::Font::plain).withTypefaceStyle (style));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label.setBounds (bounds);
    addAndMakeVisible (label);
}

void AboutBox::Show()
{
    // Later showings reuse this frame.
    if (frame == nullptr)
        frame = std::make_unique<SafeDialog> (core != nullptr, false, false);

    const auto* prefs = PSPrefs::GetInstance();
    productLabel.setText (prefs->DisplayName, juce::dontSendNotification);
    // The build and the instrument's page come from the maker's catalogue; without them
    // the build reads 0 and the link leads to the maker's home page.
    ProductInfo plugin, module;
    if (auto* client = ProcessWide<PSInternet>::Get())
    {
        plugin = client->GetCatalog().GetPluginProduct();
        module = client->GetCatalog().GetModuleProduct();
    }
    buildLabel.setText (juce::String (plugin.revisionNumber), juce::dontSendNotification);
    versionLabel.setText (prefs->Version, juce::dontSendNotification);
    // The link follows the module product, while the build number above is the plugin product's.
    // Both are read on every showing, so a catalogue filled in since the last one takes effect.
    const auto page = module.url;
    link.SetAddress (page.isNotEmpty() ? page : ExternalOpener::MakerAddress);
    link.setButtonText (TRANS ("Learn More"));

    frame->scaleToFitHost = true;
    // With a core, its editor hosts the dialog; without one, the component the box was added to
    // does.
    auto* host = core != nullptr ? static_cast<juce::Component*> (core->Gui.get()) : getParentComponent();
    frame->Show (host, this, TRANS ("About " + prefs->DisplayName), "aboutBox");
}

void AboutBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF282828));
}
