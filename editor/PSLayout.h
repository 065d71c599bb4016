// One arrangement of the module panel: a name, a panel size and a position for each
// control it lists. Applying it hides every control it does not list (controls inside a
// control container are left to their container), moves the listed ones and resizes the
// panel and the editor. The module may select a layout from any thread; the work is then
// sent to the message thread through the layout's own broadcaster.
#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>
#include <optional>
#include <vector>

class PSComponent;
class PSCore;

class PSLayout : public juce::ActionBroadcaster,
                 public juce::ActionListener
{
public:
    static inline const juce::String UpdateControlsMessage { "UpdateControls" };
    static inline const juce::String UpdateControlsForAAXMessage { "UpdateControlsForAAXPlugin" };

    explicit PSLayout (PSCore& owner);
    ~PSLayout() override;

    // Refuses a null control, one the layout already lists (the first position stays) and
    // one inside a control container.
    virtual void AddControl (PSComponent* control, int x, int y);
    // False when there is no panel or no control with that handle.
    bool AddControlByHandle (int handle, int x, int y);
    void RemoveControl (PSComponent* control);
    bool Contains (const PSComponent* control) const;
    int GetNumControls() const { return (int) entries.size(); }
    // The position listed for the control; none when it is not listed.
    std::optional<juce::Point<int>> GetPosition (const PSComponent* control) const;

    // On the message thread at once; from another thread later on the message thread.
    void Apply();
    // Unless forced, only while this layout is the host's selected one.
    void PlaceControls (bool force);

    void actionListenerCallback (const juce::String& message) override;

    juce::String Name;
    int Width = 0;
    int Height = 0;

private:
    struct Entry
    {
        PSComponent* control;
        int x, y;
        int handle;
    };

    // Whether the running deliverable is a plug-in of a format that places controls twice.
    static bool IsAAXPlugin();
    // The layout's size given to the panel, which resizes the editor for the zoom.
    void ResizePanel();

    PSCore& core;
    std::vector<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSLayout)
};
