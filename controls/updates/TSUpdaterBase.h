// One change of a control asked for off the message thread, waiting in the instance's
// update queue until the message thread applies it. It holds its control by weak
// reference: an update whose control is gone does nothing.
#pragma once

#include <juce_core/juce_core.h>

class PSComponent;

class TSUpdaterBase
{
public:
    // The control's weak-reference anchor exists from the control's construction on, so
    // this may run on any thread.
    explicit TSUpdaterBase (PSComponent* control);
    virtual ~TSUpdaterBase();

    // Each kind of update has its own number.
    virtual int GetType() const = 0;
    // Message thread: performs the update when the control still exists.
    virtual bool Apply() = 0;

    // Whether this update makes an older waiting one unnecessary: the same kind for the
    // same control. Kinds whose updates carry more of an address (a property name, a plain
    // component) compare that too. Under the queue's lock; the control is not touched.
    virtual bool Supersedes (const TSUpdaterBase& older) const;
    // Takes over what the older update it supersedes still has to do.
    virtual void Absorb (const TSUpdaterBase&) {}

protected:
    // Null once the control is gone. Message thread.
    PSComponent* GetTarget() const { return target.get(); }

private:
    juce::WeakReference<PSComponent> target;
    // The control's address when the update was made, to tell controls apart without
    // touching them; never dereferenced.
    const void* targetKey;

    JUCE_DECLARE_NON_COPYABLE (TSUpdaterBase)
};
