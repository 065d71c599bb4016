// Whether a component shows on the screen, kept by the message thread as the component or
// any of its parents comes, goes, shows or hides, for threads that must not walk the
// component tree (the audio thread asks it before it posts work to the editor).
#pragma once

#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>

class ShowingWatcher : private juce::ComponentMovementWatcher
{
public:
    explicit ShowingWatcher (juce::Component& watched)
        : juce::ComponentMovementWatcher (&watched), component (watched), showing (watched.isShowing())
    {
    }

    // Any thread.
    bool IsShowing() const noexcept { return showing.load (std::memory_order_relaxed); }

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override                { Update(); }
    void componentVisibilityChanged() override          { Update(); }
    void Update()                                       { showing = component.isShowing(); }

    juce::Component& component;
    std::atomic<bool> showing;

    JUCE_DECLARE_NON_COPYABLE (ShowingWatcher)
};
