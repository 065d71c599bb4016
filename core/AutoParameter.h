// A host parameter bound to one control of the module panel. The host sets it on its own
// threads and the parameter sets its control through the control's thread-safe setter;
// the control pushes its user edits back through the parameter so the host records them.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

class PSComponent;

class AutoParameter : public juce::AudioProcessorParameter
{
public:
    // Without a control the parameter is a placeholder that only stores its value.
    AutoParameter (const juce::String& name, const juce::String& group, PSComponent* control);

    float getValue() const override;
    // A value other than the stored one is stored and sets the control (any thread).
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    // "name (group)" when the group says more than the name, cut to maximumLength.
    juce::String getName (int maximumLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    // Reads the text as the proportion the host shows; text that is no number keeps the
    // current value rather than jumping to 0.
    float getValueForText (const juce::String& text) const override;
    // True while the bound control exists.
    bool isMetaParameter() const override;

    juce::String Name;
    juce::String Group;
    juce::String Prefix;
    std::atomic<float> Value { 0.0f };
    juce::WeakReference<PSComponent> Control;
};
