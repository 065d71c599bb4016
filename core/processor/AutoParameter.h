// A host parameter bound to one control of the module panel. The host sets it on its own
// threads and the parameter sets its control through the control's thread-safe setter;
// the control pushes its user edits back through the parameter so the host records them.
// A value the control does not take as it came (a position, a step, a radio member that
// stays on) is told back to the host once the control holds it. Once added to the
// processor, the processor owns it; the control keeps a plain pointer.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include "controls/ControlHold.h"

class PSComponent;

class AutoParameter : public juce::AudioProcessorParameter
{
public:
    // Without a control the parameter is a placeholder that only stores its value. A push
    // button's parameter is either on or off.
    AutoParameter (const juce::String& name, const juce::String& group, PSComponent* control);

    float getValue() const override;
    // A value other than the stored one is stored and sets the control (any thread).
    // Once the control has taken it, the host is told the value the control holds when
    // that is not the value it asked for.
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

    // A placeholder becomes the control's parameter (message thread).
    void Bind (PSComponent& control, const juce::String& name, const juce::String& group);
    // Forgets the control and both texts; the parameter then only stores its value.
    void Unbind();
    void SetGroup (const juce::String& group);

    // A host state restored off the message thread reaches the control later: until then
    // the parameter reads the value the control will take from it and tells the host
    // nothing of the control's older values. Any thread.
    void HoldForState (float value);
    // Message thread, once the state has reached the control. True when the parameter
    // still reads the held value, false when the host has set another since.
    bool ReleaseHold();
    bool IsHeld() const { return held; }

    // Message thread: the host asked for `asked` (the set numbered `setNumber`, which stored
    // `stored`) and the control has taken it; when no later set came and the control does
    // not hold what was asked, the host is told the value it holds. With
    // `pushesReachedHost`, a move the control told the host itself meanwhile (the value
    // differs from the stored one) is not told again.
    void TellHostTakenValue (PSComponent& control, float asked, float stored, juce::uint32 setNumber, bool pushesReachedHost);

    juce::String Name;
    juce::String Group;
    juce::String Prefix;
    std::atomic<float> Value { 0.0f };
    std::atomic<bool> IsButton { false };
    juce::WeakReference<PSComponent> Control;

private:
    // The control as this thread may use it; Unbind may clear the link meanwhile.
    ControlHold BoundControl() const;

    // Unbind and SetGroup run on the message thread while the host reads on its own.
    mutable juce::SpinLock bindingLock;

    // Counts the sets: a value told back belongs to the latest one only.
    std::atomic<juce::uint32> setCount { 0 };
    std::atomic<bool> held { false };
    std::atomic<float> heldValue { 0.0f };
};
