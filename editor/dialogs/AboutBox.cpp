#include "AboutBox.h"
#include "../../core/PSPrefs.h"

AboutBox::AboutBox (juce::Component& editorRoot)
    : root (editorRoot)
{
    setSize (320, 140);
}

void AboutBox::Show()
{
    const auto* prefs = PSPrefs::GetInstance();
    text = (prefs->DisplayName.isNotEmpty() ? prefs->DisplayName : juce::String ("Zentha"));
    if (prefs->Version.isNotEmpty())
        text << "\n" << "Version " << prefs->Version;

    if (getParentComponent() != &root)
        root.addChildComponent (this);
    setCentrePosition (root.getLocalBounds().getCentre());
    setVisible (true);
    toFront (false);
    repaint();
}

void AboutBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xf0202020));
    g.setColour (juce::Colour (0xff808080));
    g.drawRect (getLocalBounds());
    g.setColour (juce::Colours::white);
    g.setFont (16.0f);
    g.drawFittedText (text, getLocalBounds().reduced (12), juce::Justification::centred, 4);
}
