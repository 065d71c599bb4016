/*
 * Keeps a whole number that text, a vertical drag or the mouse wheel can change. Drag and wheel
 * form a 64-bit target, clamp it and hand it to MoveTo, which calls NumberChanged only if the
 * number differs. A drag has to start with BeginNumberDrag, because ContinueNumberDrag always
 * works from the number and position noted there.
 */
#include "controls/CNumberEditor.h"

CNumberEditor::CNumberEditor (juce::Component* ownerComponent) : owner (ownerComponent) {}

bool CNumberEditor::IsValidNumberText (const juce::String& text)
{
    if (text.isEmpty() || ! text.containsOnly ("-0123456789"))
        return false;
    // The index is -1 without a minus and 0 with a leading one; "5-" and "--5" both give 1.
    return text.lastIndexOfChar ('-') <= 0;
}

bool CNumberEditor::AcceptsText (const juce::String& text) const
{
    // More digits than a 64-bit number holds lie outside every range anyway.
    if (! IsValidNumberText (text) || text.trimCharactersAtStart ("-0").length() > 18)
        return false;
    const auto number = text.getLargeIntValue();
    return number >= Lowest() && number <= Highest();
}

bool CNumberEditor::SetValueFromText (const juce::String& text)
{
    if (AcceptsText (text))
    {
        value = (int) text.getLargeIntValue();
        return true;
    }

    // Limited by the second bound, then the first: with the bounds reversed this always
    // lands on the first.
    int number = value;
    if (number > maximum)
        number = maximum;
    if (number < minimum)
        number = minimum;
    value = number;
    NumberChanged (value);
    return false;
}

void CNumberEditor::SetRange (int first, int second)
{
    minimum = first;
    maximum = second;
    if (value < first || value > second)
    {
        value = Clamp (value);
        NumberChanged (value);
    }
}

void CNumberEditor::BeginNumberDrag (juce::Point<int> position, bool fineDrag)
{
    valueAtPress = value;
    dragging = true;
    fine = fineDrag;
    pressPosition = position;
}

void CNumberEditor::ContinueNumberDrag (juce::Point<int> position)
{
    if (! dragging || minimum == maximum || ! OwnerEnabled())
        return;

    const juce::int64 distance = (juce::int64) pressPosition.y - position.y;
    const juce::int64 span = fine ? FineDragSpan : DragSpan;
    const juce::int64 width = Highest() - Lowest();
    // With a range of 0 to 127, 50 pixels up give 50 * 127 / 200 = 31.
    juce::int64 change = distance * width / span;
    if (step > 1 && std::abs (distance) < span)
    {
        // Rounds towards zero to whole steps: 31 with a step of 5 becomes 30. From the full span
        // on, the change stays unrounded, so the bound is reached even if the range is no multiple
        // of the step.
        const juce::int64 steps = std::abs (change) / step;
        change = steps * step * (distance < 0 ? -1 : 1);
    }
    // With the bounds reversed, an upward drag moves towards the second, smaller bound.
    if (maximum < minimum)
        change = -change;

    MoveTo (Clamp ((juce::int64) valueAtPress + change));
}

bool CNumberEditor::StepByWheel (const juce::MouseWheelDetails& wheel)
{
    if (! numberEditing || ! wheelEnabled || dragging || ! OwnerEnabled())
        return false;

    const bool down = wheel.deltaY < 0.0f || (wheel.deltaY > 0.0f && wheel.isReversed);
    MoveTo (Clamp ((juce::int64) value + (down ? -step : step)));
    return true;
}

void CNumberEditor::MoveTo (int number)
{
    if (number == value)
        return;
    value = number;
    NumberChanged (value);
}
