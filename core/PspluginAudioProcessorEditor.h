// The editor window the host or the standalone program opens. It shows the instance's
// editor root, which it adopts but does not own: the panel lives as long as the processor.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PspluginAudioProcessor;

class PspluginAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit PspluginAudioProcessorEditor (PspluginAudioProcessor& processor);
    ~PspluginAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    PspluginAudioProcessor& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PspluginAudioProcessorEditor)
};
