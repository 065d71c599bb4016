// The tab strip of the MIDI window: it tells its listeners (asynchronously) whenever the
// current tab changes, and sits 6 pixels in from the left.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyTabbedComponent : public juce::TabbedComponent,
                          public juce::ChangeBroadcaster
{
public:
    MyTabbedComponent();

    void currentTabChanged (int newIndex, const juce::String& newName) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE (MyTabbedComponent)
};
