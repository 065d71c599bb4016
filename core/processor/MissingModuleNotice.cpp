/*
 * Draws a translucent rounded panel with a text listing the missing files above a button, whose
 * click is passed on to the callback the owner sets.
 */
#include "core/processor/MissingModuleNotice.h"

MissingModuleNotice::MissingModuleNotice()
{
    setName ("No module");
    message.setName ("Missing Module Files");
    message.setJustificationType (juce::Justification::centredLeft);
    message.setColour (juce::Label::textColourId, juce::Colours::white);
    message.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (message);

    locateButton.setName ("Locate Module");
    locateButton.onClick = [this]
    {
        // Looked up at each click, so the owner can set it after construction.
        if (onLocate != nullptr)
            onLocate();
    };
    addAndMakeVisible (locateButton);
}

void MissingModuleNotice::ShowMissingFiles (const juce::StringArray& files)
{
    juce::String text ("The instrument module is not loaded.");
    if (files.isEmpty())
        text << "\nIts files are there but did not load; the log says why.";
    for (const auto& file : files)
        text << "\nMissing: " << (file.isNotEmpty() ? file : juce::String ("no file is named in the settings"));
    message.setText (text, juce::dontSendNotification);
}

void MissingModuleNotice::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
}

void MissingModuleNotice::resized()
{
    // At 560 by 200 the margins leave 528 by 168; the button strip takes the bottom 28, and the
    // message gets 132 of the remaining 140, keeping a gap of 8.
    auto area = getLocalBounds().reduced (16);
    locateButton.setBounds (area.removeFromBottom (28).withSizeKeepingCentre (160, 28));
    message.setBounds (area.withTrimmedBottom (8));
}
