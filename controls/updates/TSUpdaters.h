// The kinds of update the controls queue when they are changed off the message thread.
// Each applies the same control operation again on the message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include "controls/resources/ResourceId.h"
#include "controls/updates/TSUpdaterBase.h"

namespace TSUpdateKind
{
    enum
    {
        Enable = 0,
        UpdateSkin = 1,
        SetValue = 2,
        SetNormalizedValue = 3,
        SetLabelText = 4,
        SetDoublePropertyValue = 5,
        SetVisible = 6,
        SetPosition = 7,
        NotifyHost = 8,
        Repaint = 9,
        ControlCall = 10,
        // A host state taken off the message thread, applied in its place among the updates.
        HostState = 11,
        // The value a control took from its host parameter, told to the host.
        ReportToHost = 12,
        // Wakes a thread waiting for the updates queued before it.
        AppliedSignal = 13
    };
}

// Loads a skin resource into the control, whether or not it holds that skin already.
class TSUpdateSkin : public TSUpdaterBase
{
public:
    TSUpdateSkin (PSComponent* control, const ResourceId& skinId) : TSUpdaterBase (control), id (skinId) {}
    int GetType() const override { return TSUpdateKind::UpdateSkin; }
    bool Apply() override;

private:
    ResourceId id;
};

class TSSetValue : public TSUpdaterBase
{
public:
    TSSetValue (PSComponent* control, double newValue, bool shouldUpdateControl, bool shouldNotifyModule)
        : TSUpdaterBase (control), value (newValue), updateControl (shouldUpdateControl), notifyModule (shouldNotifyModule) {}
    int GetType() const override { return TSUpdateKind::SetValue; }
    bool Apply() override;

protected:
    double value;
    bool updateControl;
    bool notifyModule;
};

class TSSetNormalizedValue : public TSUpdaterBase
{
public:
    TSSetNormalizedValue (PSComponent* control, double newValue, bool shouldUpdateControl, bool shouldNotifyModule,
                          bool shouldSendChangeMessage)
        : TSUpdaterBase (control), value (newValue), updateControl (shouldUpdateControl),
          notifyModule (shouldNotifyModule), sendChangeMessage (shouldSendChangeMessage) {}
    int GetType() const override { return TSUpdateKind::SetNormalizedValue; }
    bool Apply() override;

private:
    double value;
    bool updateControl;
    bool notifyModule;
    bool sendChangeMessage;
};

// A control with several named properties keeps one waiting update per property.
class TSSetDoublePropertyValue : public TSSetValue
{
public:
    TSSetDoublePropertyValue (PSComponent* control, double newValue, bool shouldUpdateControl, bool shouldNotifyModule,
                              const juce::String& name)
        : TSSetValue (control, newValue, shouldUpdateControl, shouldNotifyModule), propertyName (name) {}
    int GetType() const override { return TSUpdateKind::SetDoublePropertyValue; }
    bool Apply() override;
    bool Supersedes (const TSUpdaterBase& older) const override;

private:
    juce::String propertyName;
};

// A label's text set off the message thread; a later text for the same label replaces it.
class TSSetLabelText : public TSUpdaterBase
{
public:
    TSSetLabelText (PSComponent* label, const juce::String& newText, bool shouldNotNotify)
        : TSUpdaterBase (label), text (newText), dontNotify (shouldNotNotify) {}
    int GetType() const override { return TSUpdateKind::SetLabelText; }
    bool Apply() override;

private:
    juce::String text;
    bool dontNotify;
};

class TSNotifyHost : public TSUpdaterBase
{
public:
    explicit TSNotifyHost (PSComponent* control) : TSUpdaterBase (control) {}
    int GetType() const override { return TSUpdateKind::NotifyHost; }
    bool Apply() override;
};

class TSEnable : public TSUpdaterBase
{
public:
    TSEnable (PSComponent* control, bool shouldBeEnabled) : TSUpdaterBase (control), enabled (shouldBeEnabled) {}
    int GetType() const override { return TSUpdateKind::Enable; }
    bool Apply() override;

private:
    bool enabled;
};

class TSSetVisible : public TSUpdaterBase
{
public:
    TSSetVisible (PSComponent* control, bool shouldBeVisible) : TSUpdaterBase (control), visible (shouldBeVisible) {}
    int GetType() const override { return TSUpdateKind::SetVisible; }
    bool Apply() override;

private:
    bool visible;
};

class TSSetPosition : public TSUpdaterBase
{
public:
    TSSetPosition (PSComponent* control, int newX, int newY) : TSUpdaterBase (control), x (newX), y (newY) {}
    int GetType() const override { return TSUpdateKind::SetPosition; }
    bool Apply() override;

private:
    int x, y;
};

// A repaint of a control, or of a component that is no control. An area of zero width and
// height means the whole component, as it is when the repaint happens. Waiting repaints of
// one component join into one covering both areas.
class TSRepainter : public TSUpdaterBase
{
public:
    TSRepainter (PSComponent* control, juce::Rectangle<int> area);
    // For a component that is no control; a null component gives an update that does nothing.
    TSRepainter (juce::Component* component, juce::Rectangle<int> area);
    int GetType() const override { return TSUpdateKind::Repaint; }
    bool Apply() override;
    bool Supersedes (const TSUpdaterBase& older) const override;
    void Absorb (const TSUpdaterBase& older) override;

private:
    juce::Component::SafePointer<juce::Component> plainComponent;
    const void* plainComponentKey = nullptr;
    juce::Rectangle<int> area;
};

// A control operation meant for the message thread, asked for on another thread. Calls
// with the same operation number for one control replace each other; calls without one
// (number below 0) are all kept, in order.
class TSControlCall : public TSUpdaterBase
{
public:
    TSControlCall (PSComponent* control, int operation, std::function<void (PSComponent&)> call)
        : TSUpdaterBase (control), operationNumber (operation), function (std::move (call)) {}
    int GetType() const override { return TSUpdateKind::ControlCall; }
    bool Apply() override;
    bool Supersedes (const TSUpdaterBase& older) const override;

private:
    int operationNumber;
    std::function<void (PSComponent&)> function;
};
