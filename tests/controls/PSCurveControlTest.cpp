// The curve control: its curve at a parameter, its points in pixels, what dragging the
// curve, a control point or an end point does, change messages, and its stored state.
#include "controls/PSCurveControl.h"
#include "support/DesktopHelpers.h"
#include "support/TestControls.h"
#include <cmath>

namespace
{
    // Drives a curve control through its setters and synthetic mouse events, then checks its
    // values, pixel positions, rendered image and saved state. The fixture builds one recording
    // curve for each test, hands it to the host and listens for its change messages. A drag passes
    // through Drag into the control, which reports the edit mode to the recorder straight away and
    // leaves a change message pending until Changes delivers it. The expected pixels and drag
    // distances rest on the fixture's 202 x 102 bounds, so other bounds would invalidate numbers
    // in several tests.
    void ExpectCurvePointNear (juce::Point<float> actual, juce::Point<float> expected)
    {
        EXPECT_NEAR (actual.x, expected.x, 1.0e-4f);
        EXPECT_NEAR (actual.y, expected.y, 1.0e-4f);
    }

    struct CurveChangeCounter final : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    };

    // A curve control that records the drags it hears of.
    class RecordingCurve final : public PSCurveControl
    {
    public:
        using PSCurveControl::PSCurveControl;
        // Appends instead of overwriting, so a test sees how many edits were reported as well as
        // their modes. The list is never emptied here; a test that drags repeatedly clears it
        // itself or counts on the earlier entries.
        void CurveEdited (int mode) override { edits.push_back (mode); }
        std::vector<int> edits;
    };
}

class PSCurveControlTest : public ControlFixture
{
protected:
    PSCurveControlTest()
    {
        curve = new RecordingCurve (&core);
        Host().AdoptControl (*curve, &moduleControl);
        curve->setBounds (0, 0, 202, 102);
        curve->addChangeListener (&counter);
    }
    // The counter is a member of this class and is destroyed before the ControlFixture base, so it
    // is unregistered first; otherwise the curve could be left with a pointer to a dead listener.
    // The curve must still exist at this point.
    ~PSCurveControlTest() override { curve->removeChangeListener (&counter); }

    // Presses at one point, drags to another and releases there.
    void Drag (juce::Point<int> from, juce::Point<int> to)
    {
        curve->mouseEnter (DesktopHelpers::MouseEventAt (*curve, from, from));
        curve->mouseDown (DesktopHelpers::MouseEventAt (*curve, from, from));
        // The press position stays at the starting point in the last two events, so the movement
        // the control sees is the difference of the two points, even when that is zero.
        curve->mouseDrag (DesktopHelpers::MouseEventAt (*curve, to, from, true));
        curve->mouseUp (DesktopHelpers::MouseEventAt (*curve, to, from, true));
    }

    // Delivers a pending change message at once, without a running message loop. The result is the
    // total since the fixture was built, so a test that has already caused changes must compare it
    // with an earlier reading.
    int Changes()
    {
        curve->dispatchPendingMessages();
        return counter.changes;
    }

    TestModuleControl moduleControl { "shape", "Shape" };
    RecordingCurve* curve = nullptr;
    CurveChangeCounter counter;
};

TEST_F (PSCurveControlTest, EvaluatesQuadraticAndCubicCurves)
{
    struct CurveCase
    {
        const char* what;
        int type, symmetry;
        float start, end;
        juce::Point<float> p1, p2;
        float t;
        juce::Point<float> expected;
    };
    // At t = 0.5 a quadratic weighs start, control point and end by 0.25, 0.5 and 0.25, so the
    // bent case gives y = 0.5 x 0.52 + 0.25 = 0.51. The nearly straight case would give 0.5025 by
    // the same sum; expecting 0.5 shows that the small bend is dropped. The cubic weighs its four
    // points by 1/8, 3/8, 3/8 and 1/8: x = 0.075 + 0.225 + 0.125 = 0.425.
    const CurveCase cases[] {
        { "bent quadratic", PSCurveControl::Quadratic, 0, 0.0f, 1.0f, { 0.5f, 0.52f }, {}, 0.5f, { 0.5f, 0.51f } },
        { "nearly straight counts as straight", PSCurveControl::Quadratic, 0, 0.0f, 1.0f, { 0.5f, 0.505f }, {}, 0.5f, { 0.5f, 0.5f } },
        { "quadratic at its start", PSCurveControl::Quadratic, 0, 0.2f, 0.9f, { 0.1f, 0.9f }, {}, 0.0f, { 0.0f, 0.2f } },
        { "quadratic at its end", PSCurveControl::Quadratic, 0, 0.2f, 0.9f, { 0.1f, 0.9f }, {}, 1.0f, { 1.0f, 0.9f } },
        { "t beyond 1 is the end", PSCurveControl::Quadratic, 0, 0.2f, 0.9f, { 0.1f, 0.9f }, {}, 7.0f, { 1.0f, 0.9f } },
        { "t that is not a number is the start", PSCurveControl::Quadratic, 0, 0.2f, 0.9f, { 0.1f, 0.9f }, {}, NAN, { 0.0f, 0.2f } },
        // Symmetry 2: y follows x, so (0.25, anything) acts as (0.25, 0.75).
        { "symmetric quadratic", PSCurveControl::Quadratic, 2, 0.0f, 1.0f, { 0.25f, 0.0f }, {}, 0.5f, { 0.375f, 0.625f } },
        // Symmetry 1: x follows y, so (anything, 0.75) acts as (0.25, 0.75).
        { "symmetric quadratic, x follows", PSCurveControl::Quadratic, 1, 0.0f, 1.0f, { 0.9f, 0.75f }, {}, 0.5f, { 0.375f, 0.625f } },
        { "cubic midpoint", PSCurveControl::Cubic, 0, 0.0f, 1.0f, { 0.2f, 0.8f }, { 0.6f, 0.4f }, 0.5f, { 0.425f, 0.575f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One control serves all the rows, so each row sets every input again; a symmetry or point
        // left from the row before would change the result.
        curve->SetCurveType (c.type);
        curve->SetSymmetry (c.symmetry);
        curve->SetLevels (c.start, 0.5f, c.end);
        curve->SetControlPoint1 (c.p1.x, c.p1.y);
        // Quadratic rows pass (0, 0) here, and their expected points hold only if the second
        // control point has no influence on them.
        curve->SetControlPoint2 (c.p2.x, c.p2.y);
        const auto point = curve->EvaluateCurve (c.t);
        EXPECT_NEAR (point.x, c.expected.x, 1.0e-5f);
        EXPECT_NEAR (point.y, c.expected.y, 1.0e-5f);
    }
}

TEST_F (PSCurveControlTest, PointsInPixelsFollowTheRangeAndTheOrientation)
{
    // Thickness 1 on 202 x 102: a drawing area of 200 x 100 inset by 1.
    curve->SetRange (0.0f, 10.0f);
    // Larger values lie higher up: level 2 of 10 is at y = 1 + 100 x 0.8 = 81 and level 8 at y =
    // 21. Control point x uses the same range, so 2.5 is at 1 + 200 x 0.25 = 51.
    curve->SetLevels (2.0f, 5.0f, 8.0f);
    curve->SetControlPoint1 (2.5f, 7.5f);

    auto [start, end] = curve->GetEndPointPositions();
    ExpectCurvePointNear (start, { 1.0f, 81.0f });
    ExpectCurvePointNear (end, { 201.0f, 21.0f });
    juce::Point<float> first, second { -3.0f, -3.0f };
    curve->GetControlPointPositions (first, second);
    ExpectCurvePointNear (first, { 51.0f, 26.0f });
    EXPECT_EQ (second, juce::Point<float> (-3.0f, -3.0f)) << "a quadratic curve leaves point 2 alone";

    const auto normal = curve->GetNormalizedControlPoints();
    EXPECT_FLOAT_EQ (normal[0], 0.25f);
    EXPECT_FLOAT_EQ (normal[1], 0.75f);

    // Upright, the levels run along x and the curve goes from top to bottom: level 2 is now at x =
    // 1 + 200 x 0.2 = 41. The normalized control point is not merely swapped, which would give
    // (0.75, 0.25); one axis is mirrored as well.
    curve->SetHorizontal (false);
    std::tie (start, end) = curve->GetEndPointPositions();
    ExpectCurvePointNear (start, { 41.0f, 1.0f });
    ExpectCurvePointNear (end, { 161.0f, 101.0f });
    const auto swapped = curve->GetNormalizedControlPoints();
    EXPECT_FLOAT_EQ (swapped[0], 0.75f);
    EXPECT_FLOAT_EQ (swapped[1], 0.75f) << "still a proportion of the range";
}

TEST_F (PSCurveControlTest, ARangeClampsWhatWasStoredBeforeItOnly)
{
    curve->SetStartValue (12.0f);
    curve->SetControlPoint1 (-3.0f, 4.0f);
    // The limits arrive in reverse and are put in order. Storing the range then pulls the start
    // value from 12 to 10 and the point's x from -3 to 0, while its y of 4 is already inside and
    // stays. Later setter calls are not limited, as the second 12 shows.
    curve->SetRange (10.0f, 0.0f);
    EXPECT_EQ (curve->GetRangeMinimum(), 0.0f);
    EXPECT_EQ (curve->GetRangeMaximum(), 10.0f);
    EXPECT_EQ (curve->GetStartValue(), 10.0f);
    EXPECT_EQ (curve->GetControlPoint1(), juce::Point<float> (0.0f, 4.0f));
    curve->SetStartValue (12.0f);
    EXPECT_EQ (curve->GetStartValue(), 12.0f);
}

TEST_F (PSCurveControlTest, DraggingAFreeControlPointMovesBothCoordinates)
{
    // Control point 1 at the centre: its square's corner is at (97, 47).
    Drag ({ 100, 50 }, { 140, 10 });
    // 200 pixels are 1.0: 40 right and 40 up.
    EXPECT_NEAR (curve->GetControlPoint1().x, 0.7f, 1.0e-6f);
    // Vertical movement is also divided by 200, although the drawing area is 100 high. The point
    // therefore rises by 0.2, which is 20 pixels on screen, and the next drag has to grab it near
    // y = 30 and not where the pointer was released.
    EXPECT_NEAR (curve->GetControlPoint1().y, 0.7f, 1.0e-6f);
    EXPECT_EQ (curve->edits, std::vector<int> { PSCurveControl::HitControlPoint1 });
    EXPECT_EQ (Changes(), 1) << "changes are coalesced until delivered";

    // Far beyond the edge the point stops at the range; its square is now at (135, 28).
    Drag ({ 138, 30 }, { 138 + 400, 30 });
    // The 400 pixels would add 2.0 to x, so the result is limited to the default range's maximum
    // of 1.
    EXPECT_EQ (curve->GetControlPoint1().x, 1.0f);
}

TEST_F (PSCurveControlTest, DraggingASymmetricCurveMovesThePointAlongTheDiagonal)
{
    struct SymmetryCase
    {
        int symmetry;
        juce::Point<int> movement;
        juce::Point<float> expected;
    };
    // In the first case 50 pixels right add 0.25 to x, and y becomes 1 - 0.75; the 80 pixels of
    // vertical movement have no effect. The second case mirrors this, with 50 pixels up raising y.
    const SymmetryCase cases[] {
        // y follows x: only horizontal movement counts.
        { 2, { 50, -80 }, { 0.75f, 0.25f } },
        // x follows y: only vertical movement counts (upward raises y).
        { 1, { 90, -50 }, { 0.25f, 0.75f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("symmetry " + std::to_string (c.symmetry));
        curve->SetSymmetry (c.symmetry);
        // Both the point and the recorded edits carry over between cases, so they are reset before
        // each drag.
        curve->SetControlPoint1 (0.5f, 0.5f);
        curve->edits.clear();
        // The curve passes through the centre; grabbing anywhere drags it.
        Drag ({ 100, 50 }, juce::Point<int> (100, 50) + c.movement);
        EXPECT_NEAR (curve->GetControlPoint1().x, c.expected.x, 1.0e-6f);
        EXPECT_NEAR (curve->GetControlPoint1().y, c.expected.y, 1.0e-6f);
        // The same press at (100, 50) hits control point 1 on a curve without symmetry; with
        // symmetry it is reported as a hit on the curve.
        EXPECT_EQ (curve->edits, std::vector<int> { PSCurveControl::HitCurve });
    }
}

TEST_F (PSCurveControlTest, EndPointsMoveOnlyWhenDraggableAndAPressWithoutMovementEditsNothing)
{
    curve->SetLevels (0.5f, 0.5f, 0.5f);
    Drag ({ 2, 50 }, { 2, 10 });
    EXPECT_EQ (curve->GetStartValue(), 0.5f);

    curve->SetStartPointDraggable (true);
    Drag ({ 2, 50 }, { 2, 10 });
    EXPECT_NEAR (curve->GetStartValue(), 0.7f, 1.0e-6f);
    // The list was not cleared after the first drag, so a single entry also proves that the
    // refused drag reported nothing.
    EXPECT_EQ (curve->edits, std::vector<int> { PSCurveControl::HitStartPoint });

    // Reading the count delivers the change still pending from the drag above; without this it
    // would arrive later and be blamed on the press without movement.
    const int before = Changes();
    Drag ({ 100, 50 }, { 100, 50 });
    EXPECT_EQ (Changes(), before);
    EXPECT_EQ (curve->edits.size(), 1u);
}

TEST_F (PSCurveControlTest, NotEditableIgnoresDragsAndLetsClicksThrough)
{
    curve->SetEditable (false);
    // Both start as true, so the check below passes only if the control really reports false.
    bool intercepts = true, children = true;
    curve->getInterceptsMouseClicks (intercepts, children);
    EXPECT_FALSE (intercepts);
    Drag ({ 100, 50 }, { 150, 0 });
    EXPECT_EQ (curve->GetControlPoint1(), juce::Point<float> (0.5f, 0.5f));
}

TEST_F (PSCurveControlTest, ColourStatesOutsideTheTableChangeNothing)
{
    curve->SetBackgroundColor (0xff000001, PSCurveControl::AllStates);
    curve->SetBackgroundColor (0xff000002, 2);
    // Valid states end at 3, so 4 is the first index past the table. States 0 and 3 keep the first
    // colour, which also shows that no bad index is taken for all states.
    for (const int bad : { -1, 4, 6, 1000 })
        curve->SetBackgroundColor (0xffffffff, bad);
    EXPECT_EQ (curve->GetBackgroundColor (0), 0xff000001u);
    EXPECT_EQ (curve->GetBackgroundColor (2), 0xff000002u);
    EXPECT_EQ (curve->GetBackgroundColor (3), 0xff000001u);
}

TEST_F (PSCurveControlTest, ANewCurveShowsAStraightLineAcrossItsMiddleOnceColoured)
{
    juce::Image blank (juce::Image::ARGB, 202, 102, true);
    {
        juce::Graphics g (blank);
        curve->paintEntireComponent (g, false);
    }
    EXPECT_EQ (blank.getPixelAt (100, 51).getAlpha(), 0) << "all colours start transparent";

    curve->SetBackgroundColor (0xff000000, PSCurveControl::AllStates);
    curve->SetLineColor (0xffffffff, PSCurveControl::AllStates);
    juce::Image coloured (juce::Image::ARGB, 202, 102, true);
    {
        juce::Graphics g (coloured);
        curve->paintEntireComponent (g, false);
    }
    // The line of thickness 1 at y = 51 covers half of each row beside it.
    EXPECT_GT (coloured.getPixelAt (100, 50).getBrightness() + coloured.getPixelAt (100, 51).getBrightness(), 0.8f);
    // A row away from the line keeps the black background, so the curve is stroked and the area
    // above it is not filled.
    EXPECT_LT (coloured.getPixelAt (100, 20).getBrightness(), 0.1f);
}

TEST_F (PSCurveControlTest, PropertiesGoByTheirFullNamesAndRefuseNonNumbers)
{
    // The only call accepted here: it names the point and the axis. The bare name, the name
    // without an axis and the two values that are not finite are all refused.
    curve->SetDoublePropertyValue (0.9, "shape.ctrl2.y", true, false);
    curve->SetDoublePropertyValue (0.1, "shape", true, false);
    curve->SetDoublePropertyValue (0.1, "shape.ctrl1", true, false);
    curve->SetDoublePropertyValue (std::nan (""), "shape.ctrl1.x", true, false);
    curve->SetDoublePropertyValue (INFINITY, "shape.ctrl1.y", true, false);
    EXPECT_EQ (curve->GetControlPoint2(), juce::Point<float> (0.5f, 0.9f));
    EXPECT_EQ (curve->GetControlPoint1(), juce::Point<float> (0.5f, 0.5f));
    // Changes are coalesced, so this count alone would not reveal a change from a refused call;
    // the point checks above do that.
    EXPECT_EQ (Changes(), 1);
}

TEST_F (PSCurveControlTest, StateSurvivesAPanelLoadAndBadStoredValuesAreKeptOut)
{
    Panel().ReapplyControlStates();
    curve->SetControlPoint1 (0.2f, 0.8f);
    curve->SetControlPoint2 (0.3f, 0.6f);
    juce::ValueTree saved ("pd");
    Panel().SaveModuleState (saved);
    EXPECT_FALSE (saved.hasProperty ("shape")) << "the state lives under the suffixed names only";

    // Moves both points away from the saved values, so the checks after loading cannot pass unless
    // the load restores them.
    curve->SetControlPoint1 (0.5f, 0.5f);
    curve->SetControlPoint2 (0.5f, 0.5f);
    Panel().LoadModuleState (saved);
    EXPECT_EQ (curve->GetControlPoint1(), juce::Point<float> (0.2f, 0.8f));
    EXPECT_EQ (curve->GetControlPoint2(), juce::Point<float> (0.3f, 0.6f));

    // A preset that stored one coordinate counts as holding the curve's state.
    juce::ValueTree partial ("pd");
    partial.setProperty ("shape.ctrl1.y", 0.4, nullptr);
    Panel().LoadModuleState (partial);
    EXPECT_EQ (curve->GetControlPoint1(), juce::Point<float> (0.2f, 0.4f));

    juce::ValueTree broken ("pd");
    broken.setProperty ("shape.ctrl1.x", std::nan (""), nullptr);
    broken.setProperty ("shape.ctrl1.y", 25.0, nullptr);
    broken.setProperty ("shape.ctrl2.x", -4.0, nullptr);
    // A value that is not a number leaves x at 0.2, while 25 and -4 are limited to 1 and 0. The
    // second point's y is absent from the tree and stays at 0.6, so these results depend on the
    // two loads before.
    Panel().LoadModuleState (broken);
    EXPECT_EQ (curve->GetControlPoint1(), juce::Point<float> (0.2f, 1.0f));
    EXPECT_EQ (curve->GetControlPoint2(), juce::Point<float> (0.0f, 0.6f));
}
