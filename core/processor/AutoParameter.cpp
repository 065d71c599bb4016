#include "core/processor/AutoParameter.h"
#include "controls/PSComponent.h"
#include "controls/updates/TSUpdaters.h"
#include <cstdlib>
#include <optional>

namespace
{
    // Enough places for any step a module gives a control, without a tail of zeros.
    juce::String NumberText (double value)
    {
        auto text = juce::String (value, 4);
        if (text.containsChar ('.'))
            text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
        return text == "-0" ? juce::String ("0") : text;
    }

    // The number a text starts with, after leading blanks; a unit or anything else may follow.
    std::optional<double> LeadingNumber (const juce::String& text)
    {
        const auto utf8 = text.trimStart().toStdString();
        char* end = nullptr;
        const double number = std::strtod (utf8.c_str(), &end);
        if (end == utf8.c_str() || ! std::isfinite (number))
            return std::nullopt;
        return number;
    }

    // A value the host set off the message thread: the control takes it at the tick, as
    // its own thread-safe setter would have it, and the host then hears of the value the
    // control took when that is not what it asked. A later value of the same control
    // replaces it, as it replaces the setter's update.
    class TSHostValue final : public TSUpdaterBase
    {
    public:
        TSHostValue (PSComponent* control, const AutoParameter& parameter, float proportion, bool shouldNotifyModule,
                     float askedValue, juce::uint32 number)
            : TSUpdaterBase (control), parameterKey (&parameter), value (proportion), notifyModule (shouldNotifyModule),
              asked (askedValue), setNumber (number) {}

        int GetType() const override { return TSUpdateKind::SetNormalizedValue; }

        bool Apply() override
        {
            auto* control = GetTarget();
            if (control == nullptr)
                return true;
            control->SetNormalizedValue (value, true, notifyModule, false);
            if (auto* parameter = control->GetHostParameter(); parameter != nullptr && parameter == parameterKey)
                parameter->TellHostTakenValue (*control, asked, value, setNumber, true);
            return true;
        }

    private:
        // The parameter that was set, to tell it apart without touching it: the control
        // reaches it while both live.
        const void* parameterKey;
        float value;
        bool notifyModule;
        float asked;
        juce::uint32 setNumber;
    };

    // A value the host set on the message thread, which the control has taken already:
    // what it took is told at the tick, outside the host's call, since a host does not
    // hear what it is told while it sets a value.
    class TSTellHostTakenValue final : public TSUpdaterBase
    {
    public:
        TSTellHostTakenValue (PSComponent* control, const AutoParameter& parameter, float askedValue, float storedValue,
                              juce::uint32 number)
            : TSUpdaterBase (control), parameterKey (&parameter), asked (askedValue), stored (storedValue), setNumber (number) {}

        int GetType() const override { return TSUpdateKind::ReportToHost; }

        bool Apply() override
        {
            if (auto* control = GetTarget())
                if (auto* parameter = control->GetHostParameter(); parameter != nullptr && parameter == parameterKey)
                    parameter->TellHostTakenValue (*control, asked, stored, setNumber, false);
            return true;
        }

    private:
        const void* parameterKey;
        float asked;
        float stored;
        juce::uint32 setNumber;
    };
}

AutoParameter::AutoParameter (const juce::String& name, const juce::String& group, PSComponent* control)
    : Name (name), Group (group), IsButton (control != nullptr && control->IsPushButton()), Control (control)
{
}

ControlHold AutoParameter::BoundControl() const
{
    juce::WeakReference<PSComponent> control;
    {
        const juce::SpinLock::ScopedLockType sl (bindingLock);
        control = Control;
    }
    return ControlHold (control);
}

float AutoParameter::getValue() const
{
    return Value;
}

void AutoParameter::setValue (float newValue)
{
    if (newValue == Value)
        return;

    const float asked = newValue;
    if (IsButton)
        newValue = newValue >= 0.5f ? 1.0f : 0.0f;
    const auto setNumber = ++setCount;

    const auto reference = BoundControl();
    auto* control = reference.get();
    const auto tellLater = [&]
    {
        control->QueueUpdate (std::make_unique<TSTellHostTakenValue> (control, *this, asked, newValue, setNumber));
    };

    // A button asked for the state it is in: only the host is told where it is.
    if (newValue == Value)
    {
        if (control != nullptr)
            tellLater();
        return;
    }

    Value = newValue;
    if (control == nullptr)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        control->SetNormalizedValueThreadSafe (newValue, true, true, false);
        if ((float) control->GetNormalizedValue() != asked)
            tellLater();
        return;
    }

    // What the control's thread-safe setter does off the message thread, with the value
    // told back joined to the queued update.
    bool notifyModule = true;
    if (control->TellsModuleAtOnce())
    {
        control->SetNormalizedValue (newValue, false, true, true);
        notifyModule = false;
    }
    control->QueueUpdate (std::make_unique<TSHostValue> (control, *this, newValue, notifyModule, asked, setNumber));
}

void AutoParameter::TellHostTakenValue (PSComponent& control, float asked, float stored, juce::uint32 setNumber,
                                        bool pushesReachedHost)
{
    if (held || setCount != setNumber)
        return;

    const auto taken = (float) control.GetNormalizedValue();
    if (taken == asked)
        return;
    // The control told the host itself when it moved.
    if (pushesReachedHost && Value != stored)
        return;

    Value = taken;
    const bool gesture = ! control.IsHostGestureOpen();
    if (gesture)
        beginChangeGesture();
    sendValueChangedMessageToListeners (taken);
    if (gesture)
        endChangeGesture();
}

void AutoParameter::HoldForState (float value)
{
    heldValue = value;
    Value = value;
    held = true;
}

bool AutoParameter::ReleaseHold()
{
    held = false;
    return Value == heldValue;
}

float AutoParameter::getDefaultValue() const
{
    if (const auto bound = BoundControl(); auto* control = bound.get())
        return (float) control->ValueToNormalized (control->GetDefaultValue());
    return 0.0f;
}

juce::String AutoParameter::getName (int maximumLength) const
{
    juce::String text;
    {
        const juce::SpinLock::ScopedLockType sl (bindingLock);
        text = Name;
        if (Group.isNotEmpty() && Group != Name)
            text << " (" << Group << ")";
    }
    if (Prefix.isNotEmpty())
        text = Prefix + " " + text;
    return maximumLength > 0 ? text.substring (0, maximumLength) : juce::String();
}

juce::String AutoParameter::getLabel() const
{
    return {};
}

int AutoParameter::getNumSteps() const
{
    if (const auto bound = BoundControl(); auto* control = bound.get())
        if (const int steps = control->GetNumSteps(); steps > 0)
            return steps;
    return std::numeric_limits<int>::max();
}

bool AutoParameter::isDiscrete() const
{
    if (const auto bound = BoundControl(); auto* control = bound.get())
        return control->IsDiscrete();
    return false;
}

juce::String AutoParameter::getText (float normalisedValue, int maximumLength) const
{
    if (const auto bound = BoundControl(); auto* control = bound.get())
    {
        // The host's proportion runs along the control's travel, skew included, as the
        // value it sets does; the control's plain conversion is linear.
        auto* slider = dynamic_cast<juce::Slider*> (control->GetComponent());
        const double value = slider != nullptr ? slider->proportionOfLengthToValue (juce::jlimit (0.0, 1.0, (double) normalisedValue))
                                               : control->NormalizedToValue (normalisedValue);
        return NumberText (value).substring (0, juce::jmax (0, maximumLength));
    }
    return juce::AudioProcessorParameter::getText (normalisedValue, maximumLength);
}

float AutoParameter::getValueForText (const juce::String& text) const
{
    const auto number = LeadingNumber (text);
    if (! number)
        return Value;

    const auto control = BoundControl();
    const double proportion = control.get() != nullptr ? control->ValueToNormalized (*number) : *number;
    return std::isfinite (proportion) ? (float) juce::jlimit (0.0, 1.0, proportion) : Value.load();
}

bool AutoParameter::isMetaParameter() const
{
    return BoundControl().get() != nullptr;
}

void AutoParameter::Bind (PSComponent& control, const juce::String& name, const juce::String& group)
{
    IsButton = control.IsPushButton();
    const juce::SpinLock::ScopedLockType sl (bindingLock);
    Name = name;
    Group = group;
    Control = &control;
}

void AutoParameter::Unbind()
{
    const juce::SpinLock::ScopedLockType sl (bindingLock);
    Name.clear();
    Group.clear();
    Control = nullptr;
}

void AutoParameter::SetGroup (const juce::String& group)
{
    const juce::SpinLock::ScopedLockType sl (bindingLock);
    Group = group;
}
