// The host object's curve control operations as a module calls them: what each does to a
// curve, what each answers, and that a handle naming no curve changes nothing.
#include "controls/PSCurveControl.h"
#include "controls/PSKnob.h"
#include "support/ModuleFixture.h"
#include "support/TestControls.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace
{
    // One row of the stale-handle table. The slot number only labels failure output; the handle is
    // an argument of the call, so the same row can be run against several handles.
    struct CurveSlotCall
    {
        int slot;
        std::function<void (PSHost& host, int handle)> call;
    };

    // Everything a curve operation can change, as text.
    juce::String CurvePicture (PSCurveControl& curve)
    {
        // Two pictures are compared as plain text, so a failed comparison prints both states and
        // shows which setting moved.
        juce::String text;
        text << curve.GetRangeMinimum() << ".." << curve.GetRangeMaximum() << " from " << curve.GetStartValue()
             << " to " << curve.GetEndValue() << " p1 " << curve.GetControlPoint1().toString()
             << " p2 " << curve.GetControlPoint2().toString() << " line " << curve.GetLineThickness()
             << " outline " << curve.GetOutlineThickness() << (curve.HasRoundedCorners() ? " rounded" : " square")
             << (curve.IsEditable() ? " editable" : " fixed") << (curve.IsHorizontal() ? " horizontal" : " vertical")
             << " type " << curve.GetCurveType() << " symmetry " << curve.GetSymmetry();
        // Writes one background/line pair for each state index 0 to 3. A line colour that was not
        // set prints as 0, which is why the setter test expects pairs such as "ff102030/0".
        for (int state = 0; state < 4; ++state)
            text << " " << juce::String::toHexString ((int) curve.GetBackgroundColor (state))
                 << "/" << juce::String::toHexString ((int) curve.GetLineColor (state));
        return text;
    }

    // Fills output arrays before a getter runs, so that "did not write" can be told from "wrote
    // 0". The value is exact in a float, so comparing with == is reliable, and it lies outside the
    // positions these tests expect.
    constexpr float curveOutputSentinel = -7.25f;
}

// Tests act on the host by handle and read the outcome from the control object found on the panel,
// so a setter passes only if the handle leads to that same object.
class PSHostCurveTest : public ControlFixture
{
protected:
    // Creates a curve through the host and gives it a size. The function returns a reference, and
    // gtest's ASSERT macros need a void function, so the lookup is checked with EXPECT. The curve
    // must stay on the panel for as long as the reference is used.
    PSCurveControl& MakeCurve()
    {
        const int handle = Host().CreateCurveControl (&moduleControl);
        auto* curve = dynamic_cast<PSCurveControl*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (curve, nullptr);
        // With a thickness of 1 on every side this leaves a drawing area of exactly 100 x 50,
        // which keeps the expected pixel positions easy to work out.
        curve->setBounds (0, 0, 102, 52);
        return *curve;
    }

    // The two strings come back as the curve's name and display name. Its list of calls shows
    // whether the host called the module back.
    TestModuleControl moduleControl { "velocityCurve", "Velocity Curve" };
};

TEST_F (PSHostCurveTest, CreateMakesAShownCurveNamedByItsModuleObject)
{
    const int handle = Host().CreateCurveControl (&moduleControl);
    auto* curve = dynamic_cast<PSCurveControl*> (Panel().FindComponentByHandle (handle).get());
    // Stops the test here on a wrong type, because the lines below dereference the pointer.
    ASSERT_NE (curve, nullptr);
    EXPECT_EQ (curve->GetName(), "velocityCurve");
    EXPECT_EQ (curve->GetDisplayName(), "Velocity Curve");
    EXPECT_EQ (curve->GetTypeName(), "curveControl");
    EXPECT_TRUE (curve->isVisible());
    EXPECT_EQ (curve->getParentComponent(), &Panel());
    // A new curve is of type 1, the quadratic kind, which uses one control point. The answer for a
    // handle that names no curve is also 1.
    EXPECT_EQ (Host().GetCurveType (handle), 1);
    EXPECT_TRUE (moduleControl.calls.empty());
}

TEST_F (PSHostCurveTest, SettersReachTheCurve)
{
    auto& curve = MakeCurve();
    const int h = curve.GetHandle();
    auto& host = Host();

    // Set before the range on purpose. The 12 is stored unlimited, and the range call that follows
    // pulls it down to 10; had it been limited when set, the later value could not be 10.
    host.SetCurveStartValue (h, 12.0f);
    // The limits are given in reverse. The curve stores them in order, so the picture below starts
    // with "0..10".
    host.SetCurveRange (h, 10.0f, 0.0f);
    EXPECT_EQ (curve.GetStartValue(), 10.0f) << "the range clamps what was set before";
    // The same value again, now with the range in place. Only the range call limits, so 12 stays
    // although the maximum is 10.
    host.SetCurveStartValue (h, 12.0f);
    EXPECT_EQ (curve.GetStartValue(), 12.0f) << "a value set after the range is stored as given";
    host.SetCurveEndValue (h, 3.0f);
    host.SetCurveControlPoint1 (h, 2.0f, 7.0f);
    host.SetCurveControlPoint2 (h, 4.0f, 1.0f);
    host.SetCurveLineThickness (h, 2.0f);
    host.SetCurveOutlineThickness (h, 1.5f);
    host.SetCurveRoundedCorners (h, false);
    host.SetCurveHorizontal (h, false);
    host.SetCurveType (h, 0);
    host.SetCurveSymmetry (h, 2);
    // State 5 lies outside 0 to 3 and colours all four states. The next call then replaces state 2
    // alone, so the order of the two matters: swapped, state 2 would end as ff102030.
    host.SetCurveBackgroundColor (h, (int) 0xff102030, 5);
    host.SetCurveBackgroundColor (h, (int) 0xff405060, 2);
    host.SetCurveLineColor (h, (int) 0xffabcdef, 1);
    // The colour pairs read in state order: states 0, 1 and 3 keep the background given to all,
    // state 2 has its own, and state 1 is the one with a line colour.
    EXPECT_EQ (CurvePicture (curve),
               "0..10 from 12 to 3 p1 2, 7 p2 4, 1 line 2 outline 1.5 square editable vertical type 0 symmetry 2"
               " ff102030/0 ff102030/ffabcdef ff405060/0 ff102030/0");
    EXPECT_EQ (host.GetCurveType (h), 0);
    EXPECT_EQ (host.GetCurveSymmetry (h), 2);

    // Both query slots must follow the setter for a real curve, although they give opposite
    // answers for a handle that names none.
    host.SetCurveEditable (h, false);
    EXPECT_FALSE (host.IsCurveEditable (h));
    EXPECT_FALSE (host.IsCurveEditable2 (h));
    // Both start as true, so a false afterwards must have been written by the curve. A curve that
    // is not editable lets mouse clicks pass through it.
    bool intercepts = true, children = true;
    curve.getInterceptsMouseClicks (intercepts, children);
    EXPECT_FALSE (intercepts);
    host.SetCurveEditable (h, true);
    EXPECT_TRUE (host.IsCurveEditable (h));
    EXPECT_TRUE (host.IsCurveEditable2 (h));
    EXPECT_TRUE (moduleControl.calls.empty()) << "no slot calls the module back";
}

TEST_F (PSHostCurveTest, ValuesThatAreNotNumbersAreRefusedWithALogLine)
{
    auto& curve = MakeCurve();
    // The log has to be captured before the first refused call, or its line would be missing from
    // the count below.
    const ScopedShellLog shellLog;
    const LogCapture log;
    const int h = curve.GetHandle();
    const auto before = CurvePicture (curve);
    Host().SetCurveRange (h, NAN, 1.0f);
    Host().SetCurveStartValue (h, INFINITY);
    // One bad coordinate refuses the whole point: the valid 0.2 must not be stored either, or the
    // picture would differ.
    Host().SetCurveControlPoint1 (h, 0.2f, -INFINITY);
    Host().SetCurveLineThickness (h, NAN);
    EXPECT_EQ (CurvePicture (curve), before);
    // Four refused calls give four lines, one for each. The captured lines are printed if the
    // count is off.
    EXPECT_EQ (log.Lines().size(), 4) << log.Lines().joinIntoString ("\n");
}

TEST_F (PSHostCurveTest, GettersReadPointsOfTheCurve)
{
    auto& curve = MakeCurve();
    const int h = curve.GetHandle();
    // Thickness 1 on 102 x 52: a drawing area of 100 x 50 inset by 1.
    Host().SetCurveStartValue (h, 0.0f);
    Host().SetCurveEndValue (h, 1.0f);
    Host().SetCurveControlPoint1 (h, 0.25f, 0.75f);

    // Both points start at the sentinel because the first call is expected to fill just one of
    // them.
    float point1[2] { curveOutputSentinel, curveOutputSentinel }, point2[2] { curveOutputSentinel, curveOutputSentinel };
    Host().GetCurveControlPointPositions (h, point1, point2);
    // x is the inset plus the share of the width: 1 + 0.25 * 100 = 26. Screen y grows downwards,
    // so the value is flipped: 1 + (1 - 0.75) * 50 = 13.5.
    EXPECT_EQ (point1[0], 26.0f);
    EXPECT_EQ (point1[1], 13.5f);
    EXPECT_EQ (point2[0], curveOutputSentinel) << "a quadratic curve leaves point 2 as the module left it";

    // Type 0 uses the second control point too, so the same getter now writes it. The point (1, 0)
    // lands in the bottom right corner: x = 1 + 100 and y = 1 + 50.
    Host().SetCurveType (h, 0);
    Host().SetCurveControlPoint2 (h, 1.0f, 0.0f);
    Host().GetCurveControlPointPositions (h, point1, point2);
    EXPECT_EQ (point2[0], 101.0f);
    EXPECT_EQ (point2[1], 51.0f);

    float start[2] {}, end[2] {};
    // The end points take their x from the edges of the drawing area and their y from the values:
    // start value 0 sits at the bottom left (1, 51), end value 1 at the top right (101, 1).
    Host().GetCurveEndPointPositions (h, start, end);
    EXPECT_EQ (start[0], 1.0f);
    EXPECT_EQ (start[1], 51.0f);
    EXPECT_EQ (end[0], 101.0f);
    EXPECT_EQ (end[1], 1.0f);

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Unlike the position getter, this one answers in the units the setters took, without inset or
    // flip, so the four numbers come back unchanged.
    Host().GetCurveNormalizedControlPoints (h, &x1, &y1, &x2, &y2);
    EXPECT_EQ (std::vector<float> ({ x1, y1, x2, y2 }), std::vector<float> ({ 0.25f, 0.75f, 1.0f, 0.0f }));

    // Compares the two host slots with the curve's own answer, so no result is written out here.
    // The 2.0 lies past the end of the curve and checks that all three agree there as well.
    for (const float t : { 0.0f, 0.3f, 1.0f, 2.0f })
    {
        const auto point = Host().EvaluateCurve (h, t);
        EXPECT_EQ (point, Host().EvaluateCurve2 (h, t));
        EXPECT_EQ (point, curve.EvaluateCurve (t));
    }
}

TEST_F (PSHostCurveTest, AHandleThatNamesNoCurveChangesNothingAndAnswersTheDefaults)
{
    auto& curve = MakeCurve();
    // A live control of another kind: its handle is found on the panel, but the curve slots must
    // not act on it.
    const int knobHandle = Host().CreateKnob (nullptr, 0.0, 1.0, 0.5);
    auto* knob = dynamic_cast<PSKnob*> (Panel().FindComponentByHandle (knobHandle).get());
    ASSERT_NE (knob, nullptr);
    // Created and deleted at once to get a handle that was valid earlier and now names nothing.
    const int gone = Host().CreateCurveControl (nullptr);
    Host().DeleteControl (gone);

    auto untouched = [] (const float* values, int count)
    {
        return std::all_of (values, values + count, [] (float v) { return v == curveOutputSentinel; });
    };

    // Rows for setters are judged by the pictures taken around the call; rows for queries check
    // their default inside the lambda. The defaults differ between slots: 249 answers false but
    // 250 answers true, symmetry is 0, type is 1, and both evaluations give the origin.
    const CurveSlotCall rows[] {
        { 233, [] (PSHost& h, int x) { h.SetCurveRange (x, 10.0f, 0.0f); } },
        { 234, [] (PSHost& h, int x) { h.SetCurveStartValue (x, 12.0f); } },
        { 235, [] (PSHost& h, int x) { h.SetCurveEndValue (x, 3.0f); } },
        { 236, [] (PSHost& h, int x) { h.SetCurveControlPoint1 (x, 0.1f, 0.2f); } },
        { 237, [] (PSHost& h, int x) { h.SetCurveControlPoint2 (x, 0.3f, 0.4f); } },
        { 238, [] (PSHost& h, int x) { h.SetCurveLineThickness (x, 2.0f); } },
        { 239, [] (PSHost& h, int x) { h.SetCurveOutlineThickness (x, 1.0f); } },
        { 240, [] (PSHost& h, int x) { h.SetCurveRoundedCorners (x, false); } },
        { 241, [] (PSHost& h, int x) { h.SetCurveEditable (x, false); } },
        { 242, [] (PSHost& h, int x) { h.SetCurveHorizontal (x, false); } },
        { 243, [] (PSHost& h, int x) { h.SetCurveBackgroundColor (x, -1, 5); } },
        { 244, [] (PSHost& h, int x) { h.SetCurveLineColor (x, -1, 5); } },
        { 245, [] (PSHost& h, int x) { h.SetCurveOutlineColor (x, -1, 2); } },
        { 246, [] (PSHost& h, int x) { h.SetCurveGuideColor (x, -1, 0); } },
        { 247, [] (PSHost& h, int x) { h.SetCurveType (x, 0); } },
        { 248, [] (PSHost& h, int x) { h.SetCurveSymmetry (x, 1); } },
        { 249, [] (PSHost& h, int x) { EXPECT_FALSE (h.IsCurveEditable (x)); } },
        { 250, [] (PSHost& h, int x) { EXPECT_TRUE (h.IsCurveEditable2 (x)); } },
        { 251, [] (PSHost& h, int x) { EXPECT_EQ (h.GetCurveSymmetry (x), 0); } },
        { 252, [] (PSHost& h, int x) { EXPECT_EQ (h.GetCurveType (x), 1); } },
        { 253, [&] (PSHost& h, int x)
               {
                   // One array serves as two points: p holds the first pair and p + 2 the second,
                   // so a single check covers all four numbers.
                   float p[4] { curveOutputSentinel, curveOutputSentinel, curveOutputSentinel, curveOutputSentinel };
                   h.GetCurveControlPointPositions (x, p, p + 2);
                   EXPECT_TRUE (untouched (p, 4));
               } },
        { 254, [&] (PSHost& h, int x)
               {
                   float p[4] { curveOutputSentinel, curveOutputSentinel, curveOutputSentinel, curveOutputSentinel };
                   h.GetCurveEndPointPositions (x, p, p + 2);
                   EXPECT_TRUE (untouched (p, 4));
               } },
        { 255, [&] (PSHost& h, int x)
               {
                   // Here the outputs are four separate floats, so each element is passed by its
                   // own address.
                   float p[4] { curveOutputSentinel, curveOutputSentinel, curveOutputSentinel, curveOutputSentinel };
                   h.GetCurveNormalizedControlPoints (x, p, p + 1, p + 2, p + 3);
                   EXPECT_TRUE (untouched (p, 4));
               } },
        { 256, [] (PSHost& h, int x) { EXPECT_EQ (h.EvaluateCurve (x, 0.5f), juce::Point<float>()); } },
        { 257, [] (PSHost& h, int x) { EXPECT_EQ (h.EvaluateCurve2 (x, 0.5f), juce::Point<float>()); } },
    };

    // Taken after every control exists and before the first row. The rows are not undone in
    // between, so a change made by one row would also show in those after it.
    const auto curveBefore = CurvePicture (curve);
    const auto knobBefore = juce::String (knob->getValue()) + " " + knob->getBounds().toString();
    for (const auto& row : rows)
    {
        // Covers the ways a handle can miss: two values that name no control, a deleted curve, and
        // a control of the wrong kind.
        for (const int handle : { 0, -1, gone, knobHandle })
        {
            SCOPED_TRACE ("slot " + std::to_string (row.slot) + ", handle " + std::to_string (handle));
            row.call (Host(), handle);
            EXPECT_EQ (CurvePicture (curve), curveBefore);
            // The knob is checked too, since a slot that skipped the type check would act on it
            // and leave the curve alone.
            EXPECT_EQ (juce::String (knob->getValue()) + " " + knob->getBounds().toString(), knobBefore);
        }
    }
}
