// The whole-number editor on its own: which texts it takes, how it falls back to a number
// within its bounds (either order), and the drag and wheel arithmetic.
#include <gtest/gtest.h>
#include "controls/CNumberEditor.h"

namespace
{
    // Records every number it reports, as the label shows them.
    class ReportingNumberEditor final : public CNumberEditor
    {
    public:
        ReportingNumberEditor() : CNumberEditor (nullptr) { SetNumberEditing (true); }
        // Keeps the reports in order, so that a test can tell a silent change (empty list) from a
        // reported one. Setting up may report too, which is why tests clear the list before the
        // step they check.
        void NumberChanged (int number) override { reported.push_back (number); }
        std::vector<int> reported;
    };

    juce::MouseWheelDetails WheelOf (float deltaY, bool reversed = false)
    {
        // The empty braces zero the fields not set below; without them those would hold
        // indeterminate values.
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = deltaY;
        wheel.isReversed = reversed;
        return wheel;
    }
}

TEST (CNumberEditorTest, NumberTextCheck)
{
    // A lone minus passes although it has no digit yet. A minus anywhere but in front, a plus, a
    // blank, a decimal point or an exponent fails.
    const std::pair<const char*, bool> cases[] {
        { "0", true }, { "42", true }, { "-7", true }, { "-", true }, { "007", true },
        { "", false }, { "--5", false }, { "5-", false }, { "-5-", false }, { "1.5", false }, { " 5", false },
        { "1e3", false }, { "+5", false }, { "abc", false },
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ (CNumberEditor::IsValidNumberText (text), valid) << '"' << text << '"';
}

TEST (CNumberEditorTest, TypedTextWithinTheRangeIsTakenSilentlyAndAnythingElseShowsTheNumberAgain)
{
    struct TypedCase { const char* text; int expected; bool reports; };
    // Each row starts from 50 in the range 0..100. Rejected text brings back that 50 and is not
    // clamped: "150" gives 50, not 100. The lone minus counts as 0, which lies in the range. The
    // last two rows show that the value decides and not the length: 29 characters with leading
    // zeros are still 100, while a number too large for an int is refused.
    const TypedCase cases[] {
        { "75", 75, false },
        { "150", 50, true },
        { "-5", 50, true },
        { "-", 0, false },
        { "", 50, true },
        { "1.5", 50, true },
        { "99999999999999999999999", 50, true },
        { "00000000000000000000000000100", 100, false },
    };
    for (const auto& typed : cases)
    {
        ReportingNumberEditor editor;
        editor.SetRange (0, 100);
        editor.SetValueFromText ("50");
        editor.reported.clear();

        // The return value is true when the text was taken as it stands, so it is the opposite of
        // a report.
        EXPECT_EQ (editor.SetValueFromText (typed.text), ! typed.reports) << typed.text;
        EXPECT_EQ (editor.GetNumber(), typed.expected) << typed.text;
        EXPECT_EQ (editor.reported, typed.reports ? std::vector<int> { typed.expected } : std::vector<int> {}) << typed.text;
    }
}

TEST (CNumberEditorTest, ReversedBoundsFallBackToTheFirstBound)
{
    ReportingNumberEditor editor;
    editor.SetRange (100, 0);
    editor.SetValueFromText ("40");
    EXPECT_EQ (editor.GetNumber(), 40);
    // With the larger bound given first, refused text leads to that first bound, 100, and not back
    // to the 40 held before, as it would in a forward range.
    editor.SetValueFromText ("x");
    EXPECT_EQ (editor.GetNumber(), 100);
    editor.SetValueFromText ("150");
    EXPECT_EQ (editor.GetNumber(), 100);
}

TEST (CNumberEditorTest, RangeClampsBetweenTheSmallerAndTheLargerBound)
{
    ReportingNumberEditor editor;
    editor.SetValueFromText ("42");
    editor.SetRange (10, 0);
    EXPECT_EQ (editor.GetNumber(), 10);
    // The bounds are handed back in the order they were given; only the clamping sorts them, so 42
    // became 10, the larger one.
    EXPECT_EQ (editor.GetFirstBound(), 10);
    EXPECT_EQ (editor.GetSecondBound(), 0);

    // Inside a forward range nothing is reported.
    ReportingNumberEditor inside;
    inside.SetValueFromText ("5");
    inside.SetRange (0, 10);
    EXPECT_TRUE (inside.reported.empty());

    // An empty range holds one number.
    ReportingNumberEditor single;
    single.SetRange (7, 7);
    EXPECT_EQ (single.GetNumber(), 7);
    // A span of zero must not upset the drag's share calculation: 100 pixels up still leave 7.
    single.BeginNumberDrag ({ 0, 100 }, false);
    single.ContinueNumberDrag ({ 0, 0 });
    EXPECT_EQ (single.GetNumber(), 7);
}

TEST (CNumberEditorTest, DragMovesTheNumberByItsShareOfTheSpan)
{
    struct DragCase { const char* what; int first, second, start, step; bool fine; int up; int expected; };
    // A drag of 200 pixels covers the whole span, so 100 pixels over 0..100 give 50, and a fine
    // drag moves a tenth of that, 10. With step 5, 24 pixels make 12, which snaps to 10. The full
    // span reaches 100 although 100 is no multiple of 7. With reversed bounds the span is
    // negative: 50 + 20 / 200 * -100 = 40. In the last row the drag is 500 spans long, far beyond
    // what an int holds over the default range, and must still end at the maximum.
    const DragCase cases[] {
        { "100 px up over 0..100", 0, 100, 0, 1, false, 100, 50 },
        { "fine", 0, 100, 0, 1, true, 100, 10 },
        { "step 5 snaps 12 to 10", 0, 100, 0, 5, false, 24, 10 },
        { "step 5 downwards", 0, 100, 50, 5, false, -24, 40 },
        { "a full span ignores the step", 0, 100, 0, 7, false, 200, 100 },
        { "clamped at the top", 0, 100, 90, 1, false, 100, 100 },
        { "reversed bounds: up lowers", 100, 0, 50, 1, false, 20, 40 },
        { "default range, a few pixels", CNumberEditor::DefaultMinimum, CNumberEditor::DefaultMaximum, 0, 1, false, 3,
          29999999 },
        { "default range, far beyond the span", CNumberEditor::DefaultMinimum, CNumberEditor::DefaultMaximum, 0, 1,
          false, 100000, CNumberEditor::DefaultMaximum },
    };
    for (const auto& drag : cases)
    {
        ReportingNumberEditor editor;
        editor.SetRange (drag.first, drag.second);
        editor.SetValueFromText (juce::String (drag.start));
        editor.SetStep (drag.step);
        editor.BeginNumberDrag ({ 10, 300 }, drag.fine);
        // Screen y grows downwards, so moving up by drag.up pixels means subtracting it: 100 up
        // goes from 300 to 200.
        editor.ContinueNumberDrag ({ 10, 300 - drag.up });
        EXPECT_EQ (editor.GetNumber(), drag.expected) << drag.what;
    }
}

TEST (CNumberEditorTest, DragOnlyWhilePressed)
{
    ReportingNumberEditor editor;
    editor.SetRange (0, 100);
    editor.reported.clear();
    // No drag has begun, so this move must do nothing; after EndNumberDrag the same holds again.
    editor.ContinueNumberDrag ({ 0, -100 });
    EXPECT_TRUE (editor.reported.empty());
    editor.BeginNumberDrag ({ 0, 0 }, false);
    editor.EndNumberDrag();
    editor.ContinueNumberDrag ({ 0, -100 });
    EXPECT_TRUE (editor.reported.empty());
}

TEST (CNumberEditorTest, WheelStepsWithinTheRangeOnlyWhenEnabledAndNotDragging)
{
    ReportingNumberEditor editor;
    editor.SetRange (0, 10);
    editor.SetValueFromText ("9");
    editor.SetStep (2);
    EXPECT_FALSE (editor.StepByWheel (WheelOf (1.0f)));
    editor.SetWheelEnabled (true);

    // 9 plus the step of 2 would be 11, so the number stops at the upper bound, 10.
    EXPECT_TRUE (editor.StepByWheel (WheelOf (1.0f)));
    EXPECT_EQ (editor.GetNumber(), 10);
    editor.StepByWheel (WheelOf (-1.0f));
    EXPECT_EQ (editor.GetNumber(), 8);
    // The reversed flag turns the direction round: a positive delta now lowers 8 to 6.
    editor.StepByWheel (WheelOf (1.0f, true));
    EXPECT_EQ (editor.GetNumber(), 6);
    // A delta of zero is not ignored but counts as a step up, from 6 to 8.
    editor.StepByWheel (WheelOf (0.0f));
    EXPECT_EQ (editor.GetNumber(), 8);

    editor.BeginNumberDrag ({ 0, 0 }, false);
    EXPECT_FALSE (editor.StepByWheel (WheelOf (1.0f)));
    EXPECT_EQ (editor.GetNumber(), 8);

    // At the edge the number stays and nothing is reported.
    editor.EndNumberDrag();
    editor.SetValueFromText ("0");
    editor.reported.clear();
    editor.StepByWheel (WheelOf (-1.0f));
    EXPECT_EQ (editor.GetNumber(), 0);
    EXPECT_TRUE (editor.reported.empty());
}
