// Keeps a control alive while a thread other than the message thread uses it: the message
// thread ends every hold on a control before that control's destruction begins.
#pragma once

#include <juce_core/juce_core.h>

class PSComponent;

class ControlHold
{
public:
    ControlHold() = default;
    // Holds the control the reference names; get() is null when it is gone or on its way
    // out. On the message thread, which alone deletes controls, nothing is counted.
    explicit ControlHold (const juce::WeakReference<PSComponent>& control);
    ~ControlHold();

    ControlHold (ControlHold&& other) noexcept;
    ControlHold& operator= (ControlHold&& other) noexcept;

    PSComponent* get() const noexcept           { return control; }
    PSComponent* operator->() const noexcept    { return control; }
    // For work handed on to the message thread, which checks it again there.
    const juce::WeakReference<PSComponent>& GetReference() const noexcept { return reference; }

    // Refuses every later hold on the control and returns once the holds taken before have
    // been let go. Called on the message thread before the control's destruction begins;
    // the holders never wait for the message thread, so the wait is as short as their use.
    static void EndHolds (PSComponent& control);
    // The last step of a control's destruction: empties its weak reference, after which no
    // lookup can find it.
    static void Forget (PSComponent& control);

    // Holds many controls with one turn of the hold lock, for a thread that uses them in a
    // row (one MIDI event driving every control mapped to it), where a hold each would cost
    // several atomic operations a control. The batch is counted as a whole: while one is
    // open, EndHolds waits for it whichever control it ends, so a batch must be as short as
    // a hold and never wait for the message thread. On the message thread nothing is
    // counted and no lock is taken.
    class Batch
    {
    public:
        // Takes the hold lock until EndTaking; the caller passes what it knows of its thread.
        explicit Batch (bool onMessageThread);
        // Lets go of every control taken.
        ~Batch();

        // Between construction and EndTaking: the control the reference names, held until
        // the batch ends; null when it is gone or on its way out.
        PSComponent* Take (const juce::WeakReference<PSComponent>& control) const;
        // Gives the hold lock back; the controls taken stay held.
        void EndTaking() noexcept;

    private:
        bool counted = false;
        bool taking = false;

        JUCE_DECLARE_NON_COPYABLE (Batch)
    };

private:
    void Release() noexcept;

    juce::WeakReference<PSComponent> reference;
    PSComponent* control = nullptr;
    bool counted = false;

    JUCE_DECLARE_NON_COPYABLE (ControlHold)
};
