// The whole-number side of a label: a number within two bounds that the user types, drags
// up and down or steps with the mouse wheel. The bounds may be given in either order; the
// drag, the wheel and the range setter keep the number between the smaller and the larger
// one. Every sum and product is formed in 64 bits before it is clamped, so no range or
// drag distance overflows. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CNumberEditor
{
public:
    static constexpr int DefaultMinimum = -999999999;
    static constexpr int DefaultMaximum = 999999999;

    explicit CNumberEditor (juce::Component* owner);
    virtual ~CNumberEditor() = default;

    // Called whenever the number changes other than by a text that already shows it.
    virtual void NumberChanged (int) {}
    virtual void SetNumberEditing (bool on) { numberEditing = on; }

    // Not empty, only digits and at most one leading minus sign; "-" alone reads as 0.
    static bool IsValidNumberText (const juce::String& text);
    // A valid text whose number lies within the range.
    bool AcceptsText (const juce::String& text) const;

    // A valid text within the range becomes the number silently. Anything else keeps the
    // number, limited by the second bound and then the first, and reports it, so the label
    // shows a number again. Answers whether the text was taken.
    bool SetValueFromText (const juce::String& text);

    // Stores the bounds; a number outside first..second is clamped between the smaller and
    // the larger bound and reported.
    void SetRange (int first, int second);
    // Steps of 0 or less are ignored.
    void SetStep (int newStep)                  { if (newStep > 0) step = newStep; }
    void SetWheelEnabled (bool on)              { wheelEnabled = on; }

    // The drag: a press notes the start, each drag moves the number by the vertical
    // distance (up raises it) scaled so that 200 pixels (1000 with fine) cover the range.
    void BeginNumberDrag (juce::Point<int> position, bool fineDrag);
    void ContinueNumberDrag (juce::Point<int> position);
    void EndNumberDrag()                        { dragging = false; }
    // One step down for a downward wheel (or an upward one flagged reversed), else up.
    // False when the wheel may not change the number now.
    bool StepByWheel (const juce::MouseWheelDetails& wheel);

    int GetNumber() const                       { return value; }
    int GetFirstBound() const                   { return minimum; }
    int GetSecondBound() const                  { return maximum; }
    int GetStep() const                         { return step; }
    bool IsNumberEditing() const                { return numberEditing; }
    bool IsWheelEnabled() const                 { return wheelEnabled; }
    bool IsDragging() const                     { return dragging; }

    static constexpr int DragSpan = 200;
    static constexpr int FineDragSpan = 1000;

private:
    juce::int64 Lowest() const                  { return juce::jmin (minimum, maximum); }
    juce::int64 Highest() const                 { return juce::jmax (minimum, maximum); }
    int Clamp (juce::int64 number) const        { return (int) juce::jlimit (Lowest(), Highest(), number); }
    bool OwnerEnabled() const                   { return owner == nullptr || owner->isEnabled(); }
    // Takes the number and reports it when it differs.
    void MoveTo (int number);

    juce::Component* owner;
    int minimum = DefaultMinimum;
    int maximum = DefaultMaximum;
    int value = -1;
    int step = 1;
    bool dragging = false;
    bool fine = false;
    juce::Point<int> pressPosition;
    int valueAtPress = 0;
    bool numberEditing = false;
    bool wheelEnabled = false;
};
