// The value tooltips of one editor: a bubble next to a control that shows its value while
// the user adjusts it or hovers over it, and that turns into an edit field for typing a
// value. The manager owns the bubbles, reuses a control's bubble, and clears away the
// bubbles that have faded out.
#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

class PSComponent;
class PSToolTip;

class PSToolTipManager : public juce::MultiTimer
{
public:
    // The owner is the editor root the manager belongs to.
    explicit PSToolTipManager (juce::Component* owner);
    ~PSToolTipManager() override;

    // Shows or refreshes the control's bubble. heldByMouse: opened by a press on the
    // control and kept while the button is down; untilMouseMoves: kept until the mouse
    // moves away rather than fading when the value stops changing.
    void ShowValue (PSComponent* control, bool heldByMouse, bool untilMouseMoves);
    // Opens the control's bubble as an edit field for a typed value.
    void EditValue (PSComponent* control);
    // The mouse rests on the control: after the hover delay its bubble shows.
    void HoverControl (PSComponent* control);
    // Paused, no bubble shows and no clean-up runs.
    void SetPaused (bool shouldPause);
    bool IsPaused() const                  { return paused; }
    void DeleteAll();

    // Set while any bubble is an edit field; no other bubble shows meanwhile.
    void SetEditing (bool isEditing)       { editing = isEditing; }
    bool IsEditing() const                 { return editing; }
    // The control's bubble, or null.
    PSToolTip* FindToolTip (const PSComponent* control) const;

    // The preferences write "tooltipDelayMils" here.
    int hoverDelayMs = 700;

    void timerCallback (int timerId) override;

    enum TimerIds
    {
        cleanupTimer = 1,
        hoverTimer = 2
    };

private:
    PSToolTip* CreateToolTip (PSComponent& control, bool heldByMouse, bool untilMouseMoves);
    void CleanUp();
    void PruneDeletedToolTips();

    bool paused = false;
    juce::Array<juce::Component::SafePointer<PSToolTip>> tooltips;
    juce::Component::SafePointer<juce::Component> owner;
    juce::WeakReference<PSComponent> hoveredControl;
    juce::Point<int> hoverPoint;
    bool editing = false;

    JUCE_DECLARE_NON_COPYABLE (PSToolTipManager)
};
