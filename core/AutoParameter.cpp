/*
 * Answers the host from a stored value and from a weakly referenced control. Each method that
 * needs the control fetches it anew and tests it, so once the control is deleted the method falls
 * back to a fixed answer.
 */
#include "AutoParameter.h"
#include "../controls/PSComponent.h"

AutoParameter::AutoParameter (const juce::String& name, const juce::String& group, PSComponent* control)
    : Name (name), Group (group), Control (control)
{
}

float AutoParameter::getValue() const
{
    return Value;
}

void AutoParameter::setValue (float newValue)
{
    if (newValue == Value)
        return;

    // Stored before the control is called, so a getValue made during that call already returns the
    // new value.
    Value = newValue;
    if (auto* control = Control.get())
        control->SetNormalizedValueThreadSafe (newValue, true, true, false);
}

float AutoParameter::getDefaultValue() const
{
    if (auto* control = Control.get())
        return (float) control->ValueToNormalized (control->GetDefaultValue());
    return 0.0f;
}

juce::String AutoParameter::getName (int maximumLength) const
{
    auto text = Name;
    // Name "Cutoff", group "Filter" and prefix "A" give "A Cutoff (Filter)"; a maximumLength of 8
    // leaves "A Cutoff", and 0 or less leaves nothing.
    if (Group.isNotEmpty() && Group != Name)
        text << " (" << Group << ")";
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
    if (auto* control = Control.get())
        if (const int steps = control->GetNumSteps(); steps > 0)
            return steps;
    return std::numeric_limits<int>::max();
}

bool AutoParameter::isDiscrete() const
{
    if (auto* control = Control.get())
        return control->IsDiscrete();
    return false;
}

float AutoParameter::getValueForText (const juce::String& text) const
{
    const auto trimmed = text.trim();
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double number = std::strtod (utf8.c_str(), &end);
    // The number must use up the whole text: "0.5 x" is refused, as is "inf", while "1.7" becomes
    // 1.0.
    if (utf8.empty() || end != utf8.c_str() + utf8.size() || ! std::isfinite (number))
        return Value;
    return (float) juce::jlimit (0.0, 1.0, number);
}

bool AutoParameter::isMetaParameter() const
{
    return Control.get() != nullptr;
}
