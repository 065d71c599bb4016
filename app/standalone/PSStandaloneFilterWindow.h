// The standalone program's main window: the system's own title bar around the instrument's
// editor. It owns the device holder, follows the editor's size, keeps its position in the
// settings as it moves, and turns its close button into a request to quit.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "app/standalone/PSStandalonePluginHolder.h"

class PSStandaloneFilterWindow : public juce::DocumentWindow
{
public:
    PSStandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour);
    ~PSStandaloneFilterWindow() override;

    void moved() override;
    void closeButtonPressed() override;
    // The system's title bar maximises the window itself.
    void maximiseButtonPressed() override {}
    void focusGained (FocusChangeType cause) override;

    virtual PSStandalonePluginHolder* getPluginHolder() { return pluginHolder.get(); }

    // Whether the window is full screen or maximised. A window manager's maximise is not
    // reported to JUCE on X11, so a window that covers its display's user area counts too.
    bool IsMaximised() const;
    static bool CoversUserArea (juce::Rectangle<int> windowWithFrame, juce::Rectangle<int> userArea);
    // A stored place from another screen set-up: a window whose top edge cannot be
    // grabbed on any display moves inside the display nearest to it; others stay.
    static juce::Rectangle<int> KeepOnDisplays (juce::Rectangle<int> window, const juce::Array<juce::Rectangle<int>>& userAreas);

    // The title-bar buttons: minimise and close, with maximise between them when asked.
    void ShowMaximiseButton (bool show);

    // The only content: the processor's editor, which it sizes itself to.
    class MainContentComponent : public juce::Component,
                                 public juce::ComponentListener
    {
    public:
        explicit MainContentComponent (PSStandaloneFilterWindow& window);
        ~MainContentComponent() override;

        void resized() override;
        void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    private:
        PSStandaloneFilterWindow& owner;
        std::unique_ptr<juce::AudioProcessorEditor> editor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
    };

private:
    std::unique_ptr<PSStandalonePluginHolder> pluginHolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSStandaloneFilterWindow)
};
