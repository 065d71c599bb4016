// The multi-jack: its sub-jacks by index, the open platter's bounds, the ring that turns
// each sub-jack towards its cable's far end, and the jacks it asks the module for or gives
// back as cables come and go.
#include "support/CableFixture.h"

// Follows a multi-jack from closed to open and back, and its number of sub-jacks as cables are
// connected, removed and restored by undo. Opening lays the sub-jacks out in a ring and keeps the
// platter on the panel; closing hides them and returns to the bounds it had before. The ring tests
// connect the cable before they open the platter, because the far end decides the slot. Requests
// to the module are read from module.calls, which is cleared wherever earlier calls would blur the
// check.
class PSMultiJackTest : public CableFixture
{
protected:
    PSMultiJack& Opened (PSMultiJack& multiJack)
    {
        // Without animation the platter has its final bounds as soon as OpenPlatter returns. The
        // preference stays off, so a later ClosePlatter is immediate as well.
        Cables().GetCablePrefs().bDoJackPlatterAnimations = false;
        multiJack.OpenPlatter (false);
        return multiJack;
    }
};

TEST_F (PSMultiJackTest, SubJacksShareTheNameAndAreKnownByIndex)
{
    auto& multiJack = MakeMultiJack ("mix in", 1, 3);
    EXPECT_EQ (multiJack.GetNumJacks(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (multiJack.GetJack (i)->GetName(), "mix in");
        EXPECT_EQ (multiJack.IndexOfJack (multiJack.GetJack (i)), i);
        EXPECT_FALSE (multiJack.GetJack (i)->isVisible());
    }
    // An index equal to the count, or a negative one, gives null rather than the nearest jack.
    EXPECT_EQ (multiJack.GetJack (3), nullptr);
    EXPECT_EQ (multiJack.GetJack (-1), nullptr);

    auto* last = multiJack.GetJack (2);
    // Moving a jack to the index it already has reports false, as does index 3, one past the end
    // of three jacks.
    EXPECT_FALSE (multiJack.MoveJack (last, 2));
    EXPECT_FALSE (multiJack.MoveJack (last, 3));
    EXPECT_TRUE (multiJack.MoveJack (last, 0));
    EXPECT_EQ (multiJack.GetJack (0), last);
}

TEST_F (PSMultiJackTest, OpenBoundsGrowWithManyJacksAndStayOnThePanel)
{
    struct Case { int jacks; juce::Rectangle<int> at, open; };
    // The centre stays at (120, 120). Four 20-pixel jacks add their size on each side, 20 + 40 +
    // 20 = 80; twelve need a larger ring, 114 wide from 63; with none the bounds do not grow.
    const Case cases[] {
        { 4, { 100, 100, 40, 40 }, { 80, 80, 80, 80 } },
        { 12, { 100, 100, 40, 40 }, { 63, 63, 114, 114 } },
        { 0, { 100, 100, 40, 40 }, { 100, 100, 40, 40 } },
    };
    for (const auto& c : cases)
    {
        auto& multiJack = MakeMultiJack ("m", 0, c.jacks, c.at);
        for (int i = 0; i < c.jacks; ++i)
            multiJack.GetJack (i)->setSize (20, 20);
        EXPECT_EQ (multiJack.GetOpenBounds(), c.open) << c.jacks;
    }

    auto& nearEdge = MakeMultiJack ("edge", 0, 4, { 5, 480, 40, 40 });
    Opened (nearEdge);
    EXPECT_TRUE (nearEdge.IsOpen());
    EXPECT_FALSE (nearEdge.IsAnimating());
    // The platter would reach past the left and bottom edges, so it is moved until it touches
    // both.
    EXPECT_EQ (nearEdge.getX(), 0);
    EXPECT_EQ (nearEdge.getBottom(), Panel().getHeight());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (nearEdge.GetJack (i)->isVisible());

    nearEdge.ClosePlatter();
    // Closing returns to the place from before the opening, not to a smaller box around the
    // shifted platter.
    EXPECT_EQ (nearEdge.getBounds(), juce::Rectangle<int> (5, 480, 40, 40));
    EXPECT_FALSE (nearEdge.GetJack (0)->isVisible());
}

// As the product ships: no cable layer on the panel.
class PSMultiJackWithoutCablesTest : public CableFixture
{
protected:
    PSMultiJackWithoutCablesTest() : CableFixture (false) {}
};

TEST_F (PSMultiJackWithoutCablesTest, ItShowsAndAClickOpensAndClosesItsPlatterInsideItsParent)
{
    ASSERT_EQ (core.GetCableMgr(), nullptr);
    Panel().setSize (400, 300);
    auto& multiJack = MakeMultiJack ("mod in", 1, 4, { 350, 5, 40, 40 });
    for (int i = 0; i < 4; ++i)
        multiJack.GetJack (i)->setSize (20, 20);
    EXPECT_TRUE (multiJack.isVisible());

    juce::int64 now = 1000;
    multiJack.SetClock ([&] { return now; });
    // The position is worked out at each call, so the pointer stays over the component while its
    // bounds move.
    multiJack.SetPointer ([&] { return multiJack.localPointToGlobal (multiJack.getLocalBounds().getCentre()); });
    const auto click = [&]
    {
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        multiJack.mouseDown (MouseAt (multiJack, { 20.0f, 20.0f }, left));
        multiJack.mouseUp (MouseAt (multiJack, { 20.0f, 20.0f }, left));
    };
    const auto step = [&] (int ms)
    {
        // The clock and the timer are both driven by hand, so the animation advances by exactly
        // the given time and does not depend on real time.
        now += ms;
        multiJack.timerCallback (PSMultiJack::AnimationTimerId);
    };

    // The open bounds (330, -15, 80, 80) move onto the panel, in the parent's coordinates.
    click();
    EXPECT_TRUE (multiJack.IsOpen());
    step (150);
    // Halfway between closed and open: x from 350 to 320 gives 335, y from 5 to 0 gives 2.5,
    // rounded to 3, and the size from 40 to 80 gives 60.
    EXPECT_EQ (multiJack.getBounds(), juce::Rectangle<int> (335, 3, 60, 60));
    // 350 ms in all is past the end of the animation, and the bounds stop exactly at the open
    // ones. The unshifted right edge would be 330 + 80 = 410 on a panel 400 wide, hence x 320, and
    // y is raised from -15 to 0.
    step (200);
    EXPECT_FALSE (multiJack.IsAnimating());
    EXPECT_EQ (multiJack.getBounds(), juce::Rectangle<int> (320, 0, 80, 80));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (multiJack.GetJack (i)->isVisible()) << i;
        EXPECT_TRUE (multiJack.getLocalBounds().contains (multiJack.GetJack (i)->getBounds())) << i;
    }

    click();
    EXPECT_FALSE (multiJack.IsOpen());
    step (400);
    EXPECT_FALSE (multiJack.IsAnimating());
    EXPECT_EQ (multiJack.getBounds(), juce::Rectangle<int> (350, 5, 40, 40));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE (multiJack.GetJack (i)->isVisible()) << i;
    // Opening and closing alone ask nothing of the module.
    EXPECT_TRUE (module.calls.isEmpty()) << module.calls.joinIntoString ("; ");
}

TEST_F (PSMultiJackTest, TheRingTurnsEachConnectedJackTowardsItsCable)
{
    const juce::Rectangle<int> centre { 380, 230, 40, 40 };
    struct Case { const char* direction; juce::Point<int> far; juce::Point<int> slot; };
    // Slots of a 4-jack ring of 40-pixel jacks on a 120 x 120 platter: right, bottom, left, top.
    const Case cases[] {
        { "right", { 700, 230 }, { 80, 40 } },
        { "down", { 380, 460 }, { 40, 80 } },
        { "left", { 50, 230 }, { 0, 40 } },
        // Straight up: the key is 0 and the top slot's angle is 2 pi; only the wrapped
        // distance makes them neighbours.
        { "up", { 380, 10 }, { 40, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.direction);
        auto& multiJack = MakeMultiJack ("hub", 0, 4, centre);
        auto& far = MakeJack ("far", 1, { c.far.x, c.far.y, 40, 40 });
        // The same sub-jack is used in all four cases and has to land in four different slots, so
        // its index alone cannot explain the position.
        auto* connected = multiJack.GetJack (2);
        Connect (*connected, far);
        Opened (multiJack);
        EXPECT_EQ (connected->getPosition(), c.slot);
        multiJack.ClosePlatter();
        // Each case builds a new multi-jack in the same place, so the cables of the last one are
        // removed first.
        Cables().RemoveAllCables();
    }
}

TEST_F (PSMultiJackTest, WrappedAngleDistanceTakesTheShortWayRound)
{
    const float pi = juce::MathConstants<float>::pi;
    EXPECT_NEAR (PSMultiJack::WrappedAngleDistance (2.0f * pi, 0.0f), 0.0f, 1e-5f);
    // The plain difference is about 6.08, nearly a full turn; the short way across zero is 0.1 +
    // 0.1 = 0.2.
    EXPECT_NEAR (PSMultiJack::WrappedAngleDistance (0.1f, 2.0f * pi - 0.1f), 0.2f, 1e-5f);
    // Half a turn is the greatest distance there can be.
    EXPECT_NEAR (PSMultiJack::WrappedAngleDistance (pi / 2.0f, 3.0f * pi / 2.0f), pi, 1e-5f);
}

TEST_F (PSMultiJackTest, TheModuleAddsAJackWhenAllAreUsedAndTakesSpareOnesBack)
{
    auto& multiJack = MakeMultiJack ("mix in", 1, 6);
    juce::Array<PSJack*> outs;
    for (int i = 0; i < 8; ++i)
        outs.add (&MakeJack (("out " + juce::String (i)).toRawUTF8(), 0, { 300, 40 * i, 40, 40 }));
    module.calls.clear();

    Undo().beginNewTransaction();
    for (int i = 0; i < 6; ++i)
        Cables().ConnectCable (multiJack.GetJack (i)->GetHandle(), outs[i]->GetHandle(), true, nullptr);
    // The sixth cable uses up the last free jack, so the module is asked for a seventh. Connecting
    // that one brings the eighth.
    EXPECT_EQ (multiJack.GetNumJacks(), 7);
    EXPECT_TRUE (module.calls.contains ("add jack mix in"));
    Cables().ConnectCable (multiJack.GetJack (6)->GetHandle(), outs[6]->GetHandle(), true, nullptr);
    EXPECT_EQ (multiJack.GetNumJacks(), 8);

    // Seven of eight connected: freeing one leaves two spare, and the freed one goes back.
    const int spare = multiJack.GetJack (6)->GetHandle();
    module.calls.clear();
    // A transaction of its own lets the undo below take back just this removal and leave the seven
    // connections alone.
    Undo().beginNewTransaction();
    Cables().RemoveCable (multiJack.GetJack (6)->GetCable()->GetHandle(), true);
    EXPECT_EQ (multiJack.GetNumJacks(), 7);
    EXPECT_TRUE (module.calls.contains ("remove jack mix in " + juce::String (spare)));

    // Undone, the jack is back at its old handle with its cable.
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (multiJack.GetNumJacks(), 8);
    ASSERT_NE (multiJack.GetJack (6), nullptr);
    EXPECT_EQ (multiJack.GetJack (6)->GetHandle(), spare);
    EXPECT_NE (multiJack.GetJack (6)->GetCable(), nullptr);
}

TEST_F (PSMultiJackTest, NothingIsAddedOrRemovedDuringADrag)
{
    auto& multiJack = MakeMultiJack ("mix in", 1, 1);
    auto& out = MakeJack ("out", 0, { 300, 0, 40, 40 });
    // Stands in for a running drag. Connecting the only jack would otherwise make the module add a
    // second one.
    Cables().SetMultiJackResizeAllowed (false);
    Connect (*multiJack.GetJack (0), out);
    EXPECT_EQ (multiJack.GetNumJacks(), 1);
    Cables().SetMultiJackResizeAllowed (true);
}
