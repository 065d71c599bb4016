#include "core/processor/AutoParameter.h"
#include "controls/PSComponent.h"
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
}

AutoParameter::AutoParameter (const juce::String& name, const juce::String& group, PSComponent* control)
    : Name (name), Group (group), IsButton (control != nullptr && control->IsPushButton()), Control (control)
{
}

juce::WeakReference<PSComponent> AutoParameter::BoundControl() const
{
    const juce::SpinLock::ScopedLockType sl (bindingLock);
    return Control;
}

float AutoParameter::getValue() const
{
    return Value;
}

void AutoParameter::setValue (float newValue)
{
    if (newValue == Value)
        return;

    if (IsButton)
    {
        newValue = newValue >= 0.5f ? 1.0f : 0.0f;
        if (newValue == Value)
            return;
    }

    Value = newValue;
    if (auto* control = BoundControl().get())
        control->SetNormalizedValueThreadSafe (newValue, true, true, false);
}

float AutoParameter::getDefaultValue() const
{
    if (auto* control = BoundControl().get())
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
    if (auto* control = BoundControl().get())
        if (const int steps = control->GetNumSteps(); steps > 0)
            return steps;
    return std::numeric_limits<int>::max();
}

bool AutoParameter::isDiscrete() const
{
    if (auto* control = BoundControl().get())
        return control->IsDiscrete();
    return false;
}

juce::String AutoParameter::getText (float normalisedValue, int maximumLength) const
{
    if (auto* control = BoundControl().get())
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
    const double proportion = control != nullptr ? control->ValueToNormalized (*number) : *number;
    return std::isfinite (proportion) ? (float) juce::jlimit (0.0, 1.0, proportion) : Value.load();
}

bool AutoParameter::isMetaParameter() const
{
    return BoundControl().get() != nullptr;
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
