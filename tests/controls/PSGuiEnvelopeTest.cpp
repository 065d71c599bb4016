// The ADSR envelope editor: where its segments and node handles sit for given times and
// levels (also zoomed), what dragging a node tells the module, the undo step a drag
// leaves, the progress marker, and values from outside that are not fit to use.
#include "controls/PSGuiADSREnvelope.h"
#include "support/DesktopHelpers.h"
#include "support/ModuleFixture.h"
#include "support/ResourceFixtures.h"
#include "support/TestControls.h"
#include <cmath>

namespace
{
    // A module that keeps every envelope record it hears.
    class EnvelopeEventModule final : public InstrumentModule
    {
    public:
        void Initialize() override {}
        void Shutdown() override {}
        int HandleEvent (ModuleControl* control, int event, double, int, int, int, const void* data) override
        {
            if (event == ModuleEvent::EnvelopeChanged && data != nullptr)
            {
                records.push_back (*static_cast<const EnvelopeRecord*> (data));
                controls.push_back (control);
            }
            return 0;
        }
        const char* GetValueText (ModuleControl*) override { return nullptr; }
        const void* GetState (int* size) override { *size = 0; return nullptr; }
        void SetState (const void*, int) override {}
        void ProcessSample() override {}

        std::vector<EnvelopeRecord> records;
        std::vector<ModuleControl*> controls;
    };

    bool RecordWithinRanges (const EnvelopeRecord& r, double attackMax, double decayMax, double releaseMax)
    {
        auto inside = [] (double v, double lo, double hi) { return std::isfinite (v) && v >= lo && v <= hi; };
        return inside (r.attackTime, 0.0, attackMax) && inside (r.decayTime, 0.0, decayMax)
            && inside (r.sustainLevel, 0.0, 1.0) && inside (r.releaseTime, 0.0, releaseMax);
    }
}

class PSGuiEnvelopeTest : public ControlFixture
{
protected:
    PSGuiEnvelopeTest()
    {
        using namespace ResourceFixtures;
        // Node pictures of 10 x 10 and a marker picture of 6 x 6.
        const auto nodeSkin = Skin (IdText (150), { Section ("node", { PictureEntry ("normal", IdText (151)) }) });
        const auto markerSkin = Skin (IdText (152), { Section ("node", { PictureEntry ("normal", IdText (153)) }) });
        ResourceManager::GetInstance()->AddResources (
            Resources ({ Entry (IdText (150), ResourceType::Skin, TreeBytes (nodeSkin)),
                         Entry (IdText (151), ResourceType::Image, PngBytes (juce::Colours::red, 10, 10)),
                         Entry (IdText (152), ResourceType::Skin, TreeBytes (markerSkin)),
                         Entry (IdText (153), ResourceType::Image, PngBytes (juce::Colours::blue, 6, 6)) }),
            {});

        core.Module = &module;
        const int handle = Host().CreateADSREnvelope (&moduleControl);
        envelope = dynamic_cast<PSGuiADSREnvelope*> (Panel().FindComponentByHandle (handle).get());
        envelope->setBounds (0, 0, 200, 100);
        Host().SetEnvelopeNodeSkin (handle, IdText (150).toRawUTF8());
        Host().SetEnvelopeMarkerSkin (handle, IdText (152).toRawUTF8());
        Host().SetEnvelopeNodesVisible (handle, true);
    }

    ~PSGuiEnvelopeTest() override { core.Module = nullptr; }

    SegmentNode& DecayNode() { return *envelope->GetNode (1); }

    // A mouse event on the node for a pointer at a point of the envelope, pressed at another.
    static juce::MouseEvent NodeEvent (SegmentNode& node, juce::Point<float> at, juce::Point<float> pressedAt)
    {
        const auto offset = node.getPosition().toFloat();
        return DesktopHelpers::MouseEventAt (node, (at - offset).roundToInt(), (pressedAt - offset).roundToInt(), at != pressedAt);
    }

    // Presses on the node's centre and drags it by the movement, in the envelope's pixels;
    // released unless asked not to.
    void DragNode (SegmentNode& node, juce::Point<float> movement, bool release = true)
    {
        const auto pressedAt = node.getBounds().toFloat().getCentre();
        node.mouseDown (NodeEvent (node, pressedAt, pressedAt));
        node.mouseDrag (NodeEvent (node, pressedAt + movement, pressedAt));
        if (release)
            node.mouseUp (NodeEvent (node, pressedAt + movement, pressedAt));
    }

    juce::UndoManager& Undo() { return core.Gui->GetUndoManager(); }

    EnvelopeEventModule module;
    TestModuleControl moduleControl { "ampEnv", "Amp Envelope" };
    PSGuiADSREnvelope* envelope = nullptr;
};

TEST_F (PSGuiEnvelopeTest, SegmentsAndNodesFollowTimesAndLevels)
{
    struct GeometryCase
    {
        const char* what;
        double attack, decay, sustain, release;
        juce::Point<float> attackEnd, decayEnd, sustainEnd, releaseEnd;
    };
    // 200 x 100 with 10 x 10 nodes: margins 5, each segment 47 pixels wide with a node
    // range of 46, levels over 90.
    const GeometryCase cases[] {
        { "defaults", 0.5, 0.5, 0.5, 0.5, { 28, 5 }, { 51, 50 }, { 97, 50 }, { 120, 95 } },
        { "all at zero", 0.0, 0.0, 0.0, 0.0, { 5, 5 }, { 5, 95 }, { 51, 95 }, { 51, 95 } },
        { "all full", 1.0, 1.0, 1.0, 1.0, { 51, 5 }, { 97, 5 }, { 143, 5 }, { 189, 95 } },
        { "beyond the ranges", 7.0, -3.0, 1.5, 0.25, { 51, 5 }, { 51, 5 }, { 97, 5 }, { 108.5f, 95 } },
    };

    const int h = envelope->GetHandle();
    for (const double zoom : { 1.0, 1.5 })
    {
        Panel().setTransform (juce::AffineTransform::scale ((float) zoom));
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + " at zoom " + juce::String (zoom));
            Host().SetEnvelopeAttack (h, c.attack);
            Host().SetEnvelopeDecay (h, c.decay);
            Host().SetEnvelopeSustain (h, c.sustain);
            Host().SetEnvelopeRelease (h, c.release);
            EXPECT_EQ (envelope->GetSegmentStart (0), juce::Point<float> (5, 100));
            EXPECT_EQ (envelope->GetSegmentEnd (0), c.attackEnd);
            EXPECT_EQ (envelope->GetSegmentEnd (1), c.decayEnd);
            EXPECT_EQ (envelope->GetSegmentEnd (2), c.sustainEnd);
            EXPECT_EQ (envelope->GetSegmentEnd (3), c.releaseEnd);

            // Each node is centred on its segment's end, and on screen it sits where the
            // zoomed envelope shows that point.
            const juce::Point<float> ends[] { c.attackEnd, c.decayEnd, c.releaseEnd };
            for (int n = 0; n < 3; ++n)
            {
                auto& node = *envelope->GetNode (n);
                EXPECT_EQ (node.getBounds(), juce::Rectangle<int> (10, 10).withPosition ((ends[n] - juce::Point<float> (5, 5)).roundToInt()));
                const auto onScreen = node.getScreenPosition() - envelope->getScreenPosition();
                EXPECT_NEAR (onScreen.x, node.getX() * zoom, 1.0);
                EXPECT_NEAR (onScreen.y, node.getY() * zoom, 1.0);
            }
        }
    }
}

TEST_F (PSGuiEnvelopeTest, ADecayDragTellsTheModuleLiveAndLeavesOneUndoStep)
{
    Undo().clearUndoHistory();
    module.records.clear();

    // 10 pixels right and 18 down: decay time and sustain level both change.
    DragNode (DecayNode(), { 10, 18 }, false);
    ASSERT_EQ (module.records.size(), 1u);
    EXPECT_EQ (module.records[0].flag, 0) << "not final while dragging";
    EXPECT_EQ (module.controls[0], &moduleControl);
    EXPECT_EQ (Undo().getNumActionsInCurrentTransaction(), 0) << "nothing recorded before the release";

    const auto pressedAt = DecayNode().getBounds().toFloat().getCentre() - juce::Point<float> (10, 18);
    DecayNode().mouseUp (NodeEvent (DecayNode(), pressedAt + juce::Point<float> (10, 18), pressedAt));
    ASSERT_EQ (module.records.size(), 2u);
    // A copy: the undo and redo below add records, and the vector moves.
    const auto last = module.records.back();
    EXPECT_EQ (last.flag, 1);
    // The decay node drags over x 28..74 and y 5..95, from (51, 50) to (61, 68).
    EXPECT_NEAR (last.decayTime, 33.0 / 46.0, 1.0e-6);
    EXPECT_NEAR (last.sustainLevel, (95.0 - 68.0) / 90.0, 1.0e-6);
    EXPECT_EQ (last.attackTime, 0.5);
    EXPECT_EQ (last.releaseTime, 0.5);
    EXPECT_EQ (moduleControl.payload.envelope.sustainLevel, last.sustainLevel);
    // The sustain segment moved with the decay's level.
    EXPECT_EQ (envelope->GetSegmentLevel (2), last.sustainLevel);

    EXPECT_TRUE (Undo().canUndo());
    EXPECT_EQ (Undo().getUndoDescription(), "Adjust Amp Envelope");
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (envelope->GetSegmentTime (1), 0.5);
    EXPECT_EQ (envelope->GetSustainLevel(), 0.5);
    EXPECT_EQ (envelope->GetSegmentLevel (2), 0.5);
    EXPECT_EQ (module.records.back().flag, 1);
    EXPECT_EQ (module.records.back().sustainLevel, 0.5);
    EXPECT_FALSE (Undo().canUndo()) << "one step for the whole drag";

    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (envelope->GetSustainLevel(), last.sustainLevel);
    EXPECT_EQ (envelope->GetSegmentLevel (2), last.sustainLevel);
    EXPECT_EQ (envelope->GetSegmentTime (1), last.decayTime);
}

TEST_F (PSGuiEnvelopeTest, APressWithoutMovementRecordsNothing)
{
    Undo().clearUndoHistory();
    module.records.clear();
    DragNode (DecayNode(), { 0, 0 });
    EXPECT_TRUE (module.records.empty());
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (PSGuiEnvelopeTest, AZoomedDragKeepsTheNodeUnderThePointer)
{
    Panel().setTransform (juce::AffineTransform::scale (1.5f));
    auto& node = DecayNode();
    const auto nodeOnScreen = node.getScreenPosition();
    const auto pressedAt = node.getBounds().toFloat().getCentre();
    node.mouseDown (NodeEvent (node, pressedAt, pressedAt));
    // 12 of the envelope's pixels left, 18 on screen.
    const auto event = NodeEvent (node, pressedAt + juce::Point<float> (-12, 0), pressedAt);
    EXPECT_EQ (event.getScreenPosition().x - event.getMouseDownScreenX(), -18);
    node.mouseDrag (event);
    EXPECT_EQ (node.getScreenPosition().x - nodeOnScreen.x, -18);
    EXPECT_EQ (envelope->GetSegmentEnd (1).x, 39.0f);
    node.mouseUp (event);
    EXPECT_NEAR (envelope->GetSegmentTime (1), 11.0 / 46.0, 1.0e-6);
}

TEST_F (PSGuiEnvelopeTest, TheProgressMarkerFollowsTheInjectedPosition)
{
    const int h = envelope->GetHandle();
    auto& marker = envelope->GetMarker();
    EXPECT_FALSE (marker.isVisible());
    EXPECT_EQ (marker.getWidth(), 6);

    struct ProgressCase
    {
        int segment;
        double fraction;
        juce::Point<int> centre;
    };
    const ProgressCase cases[] {
        { 1, 0.5, { 40, 28 } },    // halfway from (28, 5) to (51, 50), to whole pixels
        { 1, 1.5, { 51, 50 } },    // beyond the end: the end
        { 2, 0.0, { 51, 50 } },
        { 3, 1.0, { 120, 95 } },
        // The attack starts where it crosses the bottom margin, not on the bottom edge.
        { 0, 0.0, { 6, 95 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("segment " + std::to_string (c.segment) + " at " + std::to_string (c.fraction));
        Host().SetEnvelopeProgress (h, true, c.segment, c.fraction);
        EXPECT_TRUE (marker.isVisible());
        EXPECT_EQ (marker.getBounds().getCentre(), c.centre);
    }

    Host().SetEnvelopeProgress (h, true, 9, 0.5);
    EXPECT_FALSE (marker.isVisible()) << "no such segment";
    Host().SetEnvelopeProgress (h, true, 1, 0.5);
    Host().SetEnvelopeProgress (h, false, 1, 0.5);
    EXPECT_FALSE (marker.isVisible());
}

TEST_F (PSGuiEnvelopeTest, ValuesNotFitToUseAreRefusedOrLimited)
{
    const int h = envelope->GetHandle();
    const ScopedShellLog shellLog;
    const LogCapture log;
    Host().SetEnvelopeDecayRange (h, 0.0, 4.0);
    Host().SetEnvelopeDecay (h, 2.0);

    Host().SetEnvelopeDecay (h, std::nan (""));
    Host().SetEnvelopeSustain (h, INFINITY);
    Host().SetEnvelopeAttackRange (h, -1.0, 2.0);
    Host().SetEnvelopeReleaseRange (h, 3.0, 1.0);
    Host().SetEnvelopeSustainRange (h, 0.0, std::nan (""));
    EXPECT_EQ (envelope->GetSegmentTime (1), 2.0);
    EXPECT_EQ (envelope->GetSustainLevel(), 0.5);
    // One line for each refused call.
    EXPECT_EQ (log.Lines().size(), 5) << log.Lines().joinIntoString ("\n");

    Host().SetEnvelopeRelease (h, -5.0);
    EXPECT_EQ (envelope->GetSegmentTime (3), 0.0);
    Host().SetEnvelopeDecaySkew (h, std::nan (""));
    Host().SetEnvelopeDecaySkew (h, -2.0);
    EXPECT_EQ (envelope->GetSegmentEnd (1), juce::Point<float> (51.0f, 50.0f));

    // A narrower range brings the value into it, so what the module hears stays inside.
    Host().SetEnvelopeDecayRange (h, 0.0, 1.0);
    EXPECT_EQ (envelope->GetSegmentTime (1), 1.0);
    module.records.clear();
    DragNode (DecayNode(), { 500, -500 });
    ASSERT_FALSE (module.records.empty());
    for (const auto& record : module.records)
        EXPECT_TRUE (RecordWithinRanges (record, 1.0, 1.0, 1.0));
}

TEST_F (PSGuiEnvelopeTest, ASustainSkewLowersTheDecayNodeWithoutAJumpOnDrag)
{
    const int h = envelope->GetHandle();
    const float linearY = envelope->GetSegmentEnd (1).y;
    Host().SetEnvelopeSustainSkew (h, 2.0);
    EXPECT_GT (envelope->GetSegmentEnd (1).y, linearY);

    const double before = envelope->GetSustainLevel();
    DragNode (DecayNode(), { 0, 1 });
    EXPECT_LT (envelope->GetSustainLevel(), before);
    EXPECT_GT (envelope->GetSustainLevel(), before - 0.02);
}

TEST_F (PSGuiEnvelopeTest, AnUndoStepForAGoneEnvelopeFails)
{
    Undo().clearUndoHistory();
    DragNode (DecayNode(), { 10, 10 });
    ASSERT_TRUE (Undo().canUndo());
    Host().DeleteControl (envelope->GetHandle());
    // The undo manager drops a history whose step fails.
    Undo().undo();
    EXPECT_FALSE (Undo().canUndo());
    EXPECT_FALSE (Undo().canRedo());
}
