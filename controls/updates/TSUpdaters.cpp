/*
 * Carries out the queued updates: Apply fetches the control through the weak reference and repeats
 * the requested operation on it. Each Apply returns true, whether or not the control was still
 * there. Supersedes and Absorb decide how waiting updates merge, and an Absorb relies on
 * Supersedes having accepted the same older update first.
 */
#include "controls/updates/TSUpdaters.h"
#include "controls/PSComponent.h"
#include "controls/PSLabel.h"

namespace
{
    // Only 0 by 0 stands for the whole component; an area of 10 by 0 is passed to JUCE as it is.
    bool IsWholeArea (juce::Rectangle<int> area) { return area.getWidth() == 0 && area.getHeight() == 0; }

    void Repaint (juce::Component& component, juce::Rectangle<int> area)
    {
        if (IsWholeArea (area))
            component.repaint();
        else
            component.repaint (area);
    }
}

bool TSUpdateSkin::Apply()
{
    auto* control = GetTarget();
    if (control == nullptr || control->GetComponent() == nullptr)
        return true;

    control->ReloadSkin (id);
    // A component that is not showing needs no repaint now, as JUCE paints it once it is shown.
    if (control->GetComponent()->isShowing())
        control->GetComponent()->repaint();
    return true;
}

bool TSSetValue::Apply()
{
    if (auto* control = GetTarget())
        control->SetValue (value, updateControl, notifyModule, false);
    return true;
}

bool TSSetNormalizedValue::Apply()
{
    if (auto* control = GetTarget())
        control->SetNormalizedValue (value, updateControl, notifyModule, sendChangeMessage);
    return true;
}

bool TSSetDoublePropertyValue::Apply()
{
    if (auto* control = GetTarget())
        control->SetDoublePropertyValue (value, propertyName, updateControl, notifyModule);
    return true;
}

bool TSSetDoublePropertyValue::Supersedes (const TSUpdaterBase& older) const
{
    // The base check has to come first: equal type numbers are what make the cast valid. Updates
    // for two properties of one control both stay in the queue.
    return TSUpdaterBase::Supersedes (older)
           && static_cast<const TSSetDoublePropertyValue&> (older).propertyName == propertyName;
}

bool TSNotifyHost::Apply()
{
    if (auto* control = GetTarget())
        control->NotifyHost();
    return true;
}

bool TSEnable::Apply()
{
    if (auto* control = GetTarget())
        control->SetEnabledThreadSafe (enabled);
    return true;
}

bool TSSetVisible::Apply()
{
    // Applied through the thread-safe setter again, so that a control placed in a toolbar
    // meanwhile stays as it is.
    if (auto* control = GetTarget())
        control->SetVisibleThreadSafe (visible);
    return true;
}

bool TSSetPosition::Apply()
{
    if (auto* control = GetTarget())
        control->SetPosition (x, y);
    return true;
}

TSRepainter::TSRepainter (PSComponent* control, juce::Rectangle<int> areaToRepaint)
    : TSUpdaterBase (control), area (areaToRepaint)
{
}

// The null control gives plain repaints one and the same target key, so plainComponentKey is what
// tells them apart.
TSRepainter::TSRepainter (juce::Component* component, juce::Rectangle<int> areaToRepaint)
    : TSUpdaterBase (nullptr), plainComponent (component), plainComponentKey (component), area (areaToRepaint)
{
}

bool TSRepainter::Apply()
{
    if (auto* control = GetTarget())
    {
        if (auto* component = control->GetComponent())
            Repaint (*component, area);
        return true;
    }

    // Also reached when a control is gone; plainComponent is null then and nothing is painted.
    if (auto* component = plainComponent.getComponent(); component != nullptr && component->isShowing())
        Repaint (*component, area);
    return true;
}

bool TSRepainter::Supersedes (const TSUpdaterBase& older) const
{
    // For two control repaints the plain keys are both null, and the base comparison alone
    // decides.
    return TSUpdaterBase::Supersedes (older)
           && static_cast<const TSRepainter&> (older).plainComponentKey == plainComponentKey;
}

void TSRepainter::Absorb (const TSUpdaterBase& older)
{
    const auto olderArea = static_cast<const TSRepainter&> (older).area;
    // Tested before the union, because joining a 0 by 0 rectangle with another would lose its
    // meaning of the whole component. Otherwise the result is the bounding box: 10 by 10 areas at
    // x 0 and x 20 give one 30 wide, gap included.
    if (IsWholeArea (area) || IsWholeArea (olderArea))
        area = {};
    else
        area = area.getUnion (olderArea);
}

bool TSControlCall::Apply()
{
    if (auto* control = GetTarget())
        function (*control);
    return true;
}

bool TSControlCall::Supersedes (const TSUpdaterBase& older) const
{
    // Testing the sign of this number is enough: an older call numbered -1 can never equal one of
    // 0 or more.
    return operationNumber >= 0 && TSUpdaterBase::Supersedes (older)
           && static_cast<const TSControlCall&> (older).operationNumber == operationNumber;
}

bool TSSetLabelText::Apply()
{
    // The label may be gone by now; then the text goes with it.
    if (auto* label = dynamic_cast<PSLabel*> (GetTarget()))
        label->SetText (text, dontNotify);
    return true;
}
