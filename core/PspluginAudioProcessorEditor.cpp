/*
 * Shows the instance's editor root as a child filling the whole window, over a painted background
 * with the title and module status. The core can be null, so each use checks it first.
 */
#include "PspluginAudioProcessorEditor.h"
#include "PSCore.h"
#include "PspluginAudioProcessor.h"
#include "../editor/GuiManager.h"

namespace
{
    // The size of an editor whose instance has no module panel to show.
    constexpr int emptyWidth = 700;
    constexpr int emptyHeight = 450;
}

PspluginAudioProcessorEditor::PspluginAudioProcessorEditor (PspluginAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor), owner (processor)
{
    if (auto* core = owner.GetCore())
        addAndMakeVisible (*core->Gui);
    // Setting the size calls resized() at once, which gives the root adopted above its bounds.
    setSize (emptyWidth, emptyHeight);
}

PspluginAudioProcessorEditor::~PspluginAudioProcessorEditor()
{
    // Only detaches the root: the core owns it, and a later editor can adopt it again.
    if (auto* core = owner.GetCore())
        removeChildComponent (core->Gui.get());
}

void PspluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1d2026));

    const bool loaded = owner.GetCore() != nullptr && owner.GetCore()->Module != nullptr;
    auto area = getLocalBounds().reduced (24);
    g.setColour (juce::Colour (0xffe8e3d8));
    g.setFont (juce::Font (34.0f, juce::Font::bold));
    g.drawText (owner.getName(), area.removeFromTop (48), juce::Justification::centredLeft);
    g.setColour (juce::Colour (0xff9aa3ad));
    g.setFont (16.0f);
    g.drawText (loaded ? "Instrument module loaded: play it from your MIDI keyboard."
                       : "No instrument module could be loaded: see the log.",
                area.removeFromTop (28), juce::Justification::centredLeft);
}

void PspluginAudioProcessorEditor::resized()
{
    if (auto* core = owner.GetCore())
        core->Gui->setBounds (getLocalBounds());
}
