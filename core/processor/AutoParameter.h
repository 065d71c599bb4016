// A host parameter bound to one control of the module panel. The host sets it on its own
// threads and the parameter sets its control through the control's thread-safe setter;
// the control pushes its user edits back through the parameter so the host records them.
// Once added to the processor, the processor owns it; the control keeps a plain pointer.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

class PSComponent;

class AutoParameter : public juce::AudioProcessorParameter
{
public:
    // Without a control the parameter is a placeholder that only stores its value. A push
    // button's parameter is either on or off.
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
    // A bound parameter shows and reads its value in the control's own units, so that what
    // the host shows can be typed back; a placeholder shows and reads the proportion.
    juce::String getText (float normalisedValue, int maximumLength) const override;
    // The number the text starts with (a unit may follow); a text that does not start with
    // a number keeps the current value.
    float getValueForText (const juce::String& text) const override;
    // True while the bound control exists.
    bool isMetaParameter() const override;

    // Forgets the control and both texts; the parameter then only stores its value.
    void Unbind();
    void SetGroup (const juce::String& group);

    juce::String Name;
    juce::String Group;
    juce::String Prefix;
    std::atomic<float> Value { 0.0f };
    std::atomic<bool> IsButton { false };
    juce::WeakReference<PSComponent> Control;

private:
    // The control as this thread may use it; Unbind may clear the link meanwhile.
    juce::WeakReference<PSComponent> BoundControl() const;

    // Unbind and SetGroup run on the message thread while the host reads on its own.
    mutable juce::SpinLock bindingLock;
};
