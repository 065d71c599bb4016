/*
 * Decides when a control's bubble opens and frees it afterwards. ShowValue opens one at once,
 * while HoverControl first waits on a timer and then goes through the same ShowValue, so pausing
 * and editing hold back both. The list holds weak pointers to bubbles created with new; CleanUp,
 * run every 5 seconds, deletes the inactive ones and DeleteAll deletes the rest at the end.
 */
#include "PSToolTipManager.h"
#include "PSToolTip.h"
#include "../GuiManager.h"
#include "../../controls/PSComponent.h"

namespace
{
    constexpr int cleanupIntervalMs = 5000;
    // The mouse has moved once it is this many pixels from where it was.
    constexpr float moveDistance = 2.0f;

    float MouseDistanceFrom (juce::Point<int> point)
    {
        return juce::Desktop::getMousePosition().toFloat().getDistanceFrom (point.toFloat());
    }
}

PSToolTipManager::PSToolTipManager (juce::Component* ownerComponent) : owner (ownerComponent)
{
    startTimer (cleanupTimer, cleanupIntervalMs);
}

PSToolTipManager::~PSToolTipManager()
{
    stopTimer (cleanupTimer);
    stopTimer (hoverTimer);
    DeleteAll();
}

void PSToolTipManager::PruneDeletedToolTips()
{
    tooltips.removeIf ([] (const juce::Component::SafePointer<PSToolTip>& tip) { return tip == nullptr; });
}

// A null control would match a bubble whose own control has gone, so ShowValue and EditValue turn
// null away before they search.
PSToolTip* PSToolTipManager::FindToolTip (const PSComponent* control) const
{
    for (int i = tooltips.size(); --i >= 0;)
        if (auto* tip = tooltips.getReference (i).getComponent(); tip != nullptr && tip->GetControl() == control)
            return tip;
    return nullptr;
}

PSToolTip* PSToolTipManager::CreateToolTip (PSComponent& control, bool heldByMouse, bool untilMouseMoves)
{
    // The bubble lives in the GUI manager or, failing that, in the control's top-level component;
    // with neither there is nowhere to show it.
    juce::Component* parent = control.GetGuiManager();
    if (parent == nullptr)
        if (auto* component = control.GetComponent())
            parent = component->getTopLevelComponent();
    if (parent == nullptr)
        return nullptr;

    auto* tip = new PSToolTip (*this, &control, parent, heldByMouse, untilMouseMoves);
    tooltips.add (tip);
    return tip;
}

void PSToolTipManager::ShowValue (PSComponent* control, bool heldByMouse, bool untilMouseMoves)
{
    if (paused || control == nullptr || ! control->ShowsValueTooltip() || owner == nullptr || editing)
        return;

    PruneDeletedToolTips();
    if (auto* tip = FindToolTip (control))
    {
        if (! tip->IsActive())
        {
            tip->SetActive (true, heldByMouse, untilMouseMoves);
        }
        else if ((tip->IsHeldByMouse() != heldByMouse || tip->StaysUntilMouseMoves() != untilMouseMoves)
                 && ! tip->IsEditing())
        {
            // An active bubble ignores SetActive (true), so new flags need off and on again, for
            // example when a press (true, false) follows a hover (false, true). With the same
            // flags nothing is done: the bubble's own poll follows the value.
            tip->SetActive (false);
            tip->SetActive (true, heldByMouse, untilMouseMoves);
        }
        return;
    }

    CreateToolTip (*control, heldByMouse, untilMouseMoves);
}

void PSToolTipManager::EditValue (PSComponent* control)
{
    if (owner == nullptr || control == nullptr)
        return;

    PruneDeletedToolTips();
    auto* tip = FindToolTip (control);
    if (tip == nullptr)
        tip = CreateToolTip (*control, false, false);
    if (tip != nullptr)
        tip->StartEditing();
}

void PSToolTipManager::HoverControl (PSComponent* control)
{
    // Small moves over the same control must not restart the delay, or a slightly shaking hand
    // would never see the bubble.
    if (control != nullptr && control == hoveredControl.get() && MouseDistanceFrom (hoverPoint) < moveDistance)
        return;

    stopTimer (hoverTimer);
    hoveredControl = nullptr;
    if (control == nullptr || (! control->ShowsValueTooltip() && ! control->HasValueTooltip()))
        return;

    hoveredControl = control;
    hoverPoint = juce::Desktop::getMousePosition();
    startTimer (hoverTimer, hoverDelayMs);
}

void PSToolTipManager::SetPaused (bool shouldPause)
{
    // A hover timer already running still fires, but ShowValue does nothing while paused.
    paused = shouldPause;
    if (paused)
        stopTimer (cleanupTimer);
    else if (! isTimerRunning (cleanupTimer))
        startTimer (cleanupTimer, cleanupIntervalMs);
}

void PSToolTipManager::DeleteAll()
{
    for (auto& tip : tooltips)
        delete tip.getComponent();
    tooltips.clear();
}

void PSToolTipManager::CleanUp()
{
    // Backwards, so that a removal does not shift the entries still to come. IsActive also
    // switches off a bubble whose control has gone, so that one is deleted here too.
    for (int i = tooltips.size(); --i >= 0;)
    {
        auto* tip = tooltips.getReference (i).getComponent();
        if (tip == nullptr)
        {
            tooltips.remove (i);
        }
        else if (! tip->IsActive())
        {
            tooltips.remove (i);
            delete tip;
        }
    }
}

void PSToolTipManager::timerCallback (int timerId)
{
    if (timerId == cleanupTimer)
    {
        CleanUp();
        return;
    }

    if (timerId == hoverTimer)
    {
        stopTimer (hoverTimer);
        auto* control = hoveredControl.get();
        hoveredControl = nullptr;
        if (control != nullptr && MouseDistanceFrom (hoverPoint) < moveDistance)
            ShowValue (control, false, true);
    }
}
