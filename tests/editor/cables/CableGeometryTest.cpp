// A cable's shape: its width from the jacks, the sag below the lower end, the animated
// approach of the middle point, moving out of the pointer's way, the poly level mean the
// signal dots use, and what the drawers show.
#include "support/CableFixture.h"
#include "editor/cables/CableMgrCableDrawer.h"

// Each test plugs one or more cables between plain jacks, changes a jack, a preference or the
// pointer, and compares the cable's points, dots or pixels with worked-out values. Animation moves
// on by direct calls to timerCallback or AnimateSag, so the results depend on the number of ticks
// and not on elapsed time. Preferences that decide where the cable comes to rest are set before it
// is plugged in.
class CableGeometryTest : public CableFixture
{
protected:
    Cable& Plugged (int jackSize, juce::Point<int> second = { 300, 100 })
    {
        auto& out = MakeJack ("out", 0, { 0, 100, jackSize, jackSize });
        auto& in = MakeJack ("in", 1, { second.x, second.y, jackSize, jackSize });
        return *Connect (out, in);
    }
};

TEST_F (CableGeometryTest, TheWidthFollowsTheJacksWithinItsLimits)
{
    // The widths fit a quarter of the jack size held between 1 and 16: 40 gives 10, 2 would give
    // 0.5 and is raised to 1, 100 would give 25 and is cut to 16.
    for (auto [jackSize, width] : { std::pair { 40, 10.0f }, { 2, 1.0f }, { 100, 16.0f } })
    {
        SCOPED_TRACE (jackSize);
        EXPECT_FLOAT_EQ (Plugged (jackSize).GetWidth(), width);
    }
}

TEST_F (CableGeometryTest, APluggedCableHangsAFifthOfItsLengthBelowItsLowerEnd)
{
    Cables().GetCablePrefs().AnimateCables = false;
    auto& cable = Plugged (40);
    // The ends are the jack centres: (0, 100) plus half of 40 is (20, 120). The span is 300, a
    // fifth is 60, so the middle hangs at y 120 + 60 = 180, halfway along at x 170.
    EXPECT_EQ (cable.GetStart(), juce::Point<float> (20.0f, 120.0f));
    EXPECT_EQ (cable.GetEnd(), juce::Point<float> (320.0f, 120.0f));
    EXPECT_EQ (cable.GetCurrentMid(), juce::Point<float> (170.0f, 180.0f));

    // Loose, it hangs a tenth of that.
    cable.SetJacks (cable.GetStartJackHandle(), 0, false);
    // The span is still about 300, so the sag falls from 60 to 6. The loose end's half pixel does
    // not show in the expected middle point, which is at exactly 126.
    cable.SetLooseEnd ({ 320.0f, 120.5f });
    EXPECT_TRUE (cable.IsLoose());
    EXPECT_EQ (cable.GetCurrentMid(), juce::Point<float> (170.0f, 126.0f));
}

TEST_F (CableGeometryTest, TheMiddlePointTravelsFifteenPercentATickAndSnapsWithinTwoPixels)
{
    auto& cable = Plugged (40);
    auto* in = cable.GetEndJack();
    cable.SetCurrentMid (cable.GetTargetMid());
    in->setTopLeftPosition (300, 300);
    cable.UpdatePosition (true, false);

    const auto target = cable.GetTargetMid();
    auto previous = cable.GetCurrentMid();
    // Without a gap between the two points the loop below would not run and the test would prove
    // nothing.
    ASSERT_NE (previous, target);
    // The move opens a gap of roughly 212 pixels. At 0.85 a tick it is under 2 after about 29
    // ticks, so 60 leaves ample room and still ends the loop if the point never arrives.
    for (int tick = 0; tick < 60 && cable.GetCurrentMid() != target; ++tick)
    {
        const float before = previous.getDistanceFrom (target);
        Cables().timerCallback (CableMgr::SagTimer);
        const float after = cable.GetCurrentMid().getDistanceFrom (target);
        if (before > 2.0f)
            EXPECT_NEAR (after, before * 0.85f, 0.01f);
        else
            EXPECT_EQ (after, 0.0f);
        previous = cable.GetCurrentMid();
    }
    EXPECT_EQ (cable.GetCurrentMid(), target);
}

TEST_F (CableGeometryTest, AFlatCableRisesAwayFromThePointerAndFallsBackAfterTenTicks)
{
    auto& prefs = Cables().GetCablePrefs();
    prefs.CablesMoveAway = true;
    auto& cable = Plugged (40, { 300, 100 });
    cable.SetCurrentMid (cable.GetTargetMid());
    const auto rest = cable.GetTargetMid();

    juce::Point<float> onCable;
    // The pointer is placed 15 pixels below the nearest point of the guide, so the test does not
    // need to know the exact curve.
    cable.GetGuide().getNearestPoint ({ 170.0f, 150.0f }, onCable);
    cable.MoveAwayFromMouse (onCable + juce::Point<float> (0.0f, 15.0f));
    EXPECT_TRUE (cable.IsMovingAway());
    EXPECT_FLOAT_EQ (cable.GetTargetMid().y, 120.0f - 100.0f);

    for (int tick = 0; tick < 5; ++tick)
        cable.AnimateSag (true);
    cable.MoveAwayFromMouse ({ 170.0f, 400.0f });
    EXPECT_FALSE (cable.IsMovingAway());
    // The target returns to rest at once, while the drawn middle point is still raised by the five
    // ticks above. It therefore has a way to fall when the eleventh tick comes.
    EXPECT_EQ (cable.GetTargetMid(), rest);
    for (int tick = 0; tick < 10; ++tick)
        cable.AnimateSag (false);
    const auto held = cable.GetCurrentMid();
    cable.AnimateSag (false);
    EXPECT_NE (cable.GetCurrentMid(), held);
}

TEST_F (CableGeometryTest, ThePolyLevelMeanKeepsToTheArrays)
{
    double levels[Cable::VoiceLevelCount];
    for (int i = 0; i < Cable::VoiceLevelCount; ++i)
        levels[i] = i < 4 ? 1.0 : 0.0;

    EXPECT_DOUBLE_EQ (Cable::MeanVoiceLevel (levels, 4), 1.0);
    // The mean is taken over the voices asked for, not over the whole array: 4 / 8 = 0.5. With the
    // count capped at 32 entries it becomes 4 / 32.
    EXPECT_DOUBLE_EQ (Cable::MeanVoiceLevel (levels, 8), 0.5);
    // A voice count beyond the arrays reads no further than their end; none gives no level.
    EXPECT_DOUBLE_EQ (Cable::MeanVoiceLevel (levels, 1000000), 4.0 / 32.0);
    EXPECT_DOUBLE_EQ (Cable::MeanVoiceLevel (levels, 0), 0.0);
    EXPECT_DOUBLE_EQ (Cable::MeanVoiceLevel (levels, -3), 0.0);
}

TEST_F (CableGeometryTest, DotsFlowOnlyAlongTheHoveredJacksCables)
{
    auto& cable = Plugged (40);
    // The level is set before the first emit tick, so the lack of dots there comes from the
    // missing hover and not from a silent cable.
    module.cables.back()->level = 0.5;

    Cables().timerCallback (CableMgr::DotEmitTimer);
    EXPECT_EQ (cable.GetNumSignalDots(), 0);

    Cables().SetHoverJack (cable.GetStartJackHandle());
    Cables().timerCallback (CableMgr::DotEmitTimer);
    ASSERT_EQ (cable.GetNumSignalDots(), 1);
    Cables().timerCallback (CableMgr::DotStepTimer);
    EXPECT_EQ (cable.GetNumSignalDots(), 1);

    // Handle 0 stands for no jack. The dot already under way has to go as well, not just new ones.
    Cables().SetHoverJack (0);
    Cables().timerCallback (CableMgr::DotEmitTimer);
    EXPECT_EQ (cable.GetNumSignalDots(), 0);
}

TEST_F (CableGeometryTest, HiddenCablesStillShowTheHoveredJacksCableOpaque)
{
    auto& prefs = Cables().GetCablePrefs();
    prefs.CableShadows = false;
    prefs.b3DCables = false;
    prefs.AnimateCables = false;
    auto& cable = Plugged (40, { 300, 100 });
    cable.SetColor (juce::Colours::red);
    Cables().SetShowCables (false);

    const auto pixelOnCable = [&]
    {
        // The image starts fully transparent, so an alpha of 0 at the cable's place means that
        // nothing was drawn there.
        juce::Image image (juce::Image::ARGB, Panel().getWidth(), Panel().getHeight(), true);
        juce::Graphics g (image);
        Cables().GetCableDrawer().paintEntireComponent (g, true);
        juce::Point<float> onCable;
        cable.GetBody().getNearestPoint ({ 170.0f, 200.0f }, onCable);
        return image.getPixelAt ((int) onCable.x, (int) onCable.y);
    };

    EXPECT_EQ (pixelOnCable().getAlpha(), 0);
    Cables().SetHoverJack (cable.GetEndJackHandle());
    EXPECT_EQ (pixelOnCable(), juce::Colours::red);
}
