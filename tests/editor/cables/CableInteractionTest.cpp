// Making and moving cables with the pointer: dragging new and existing cables with their
// undo, snapping the loose end, click-to-connect with Ctrl held, and dimming the multi-jacks
// that cannot take the cable.
#include "support/CableFixture.h"

// The tests act out gestures in two ways: by calling the cable manager's drag, click and
// connect-mode methods, or by sending mouse events to a multi-jack. A drag made through the
// manager runs BeginCableDrag, ContinueCableDrag, EndCableDrag, with points in the cable layer's
// coordinates. Click-to-connect lasts from SetConnectMode (true) to SetConnectMode (false), and
// the clicks between them share one remembered jack. Results are read back from the jacks, the
// cable list, the undo history and the log of calls the module received.
class CableInteractionTest : public CableFixture
{
protected:
    // A drag event at a point of the panel, from a press at another.
    juce::MouseEvent DragEvent (juce::Point<float> pressed, juce::Point<float> now)
    {
        // The panel is both the event's component and its originator, so both points are read as
        // panel coordinates.
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, now, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &Panel(), &Panel(), juce::Time::getCurrentTime(), pressed, juce::Time::getCurrentTime(),
                                 1, false);
    }

    void Drag (PSJack& from, juce::Point<float> to)
    {
        // The drag starts at the centre of the jack, converted from the jack's own coordinates to
        // those in which the target point is given.
        const auto start = from.ToCableMgrPoint (from.getLocalBounds().getCentre().toFloat());
        Cables().BeginCableDrag (&from, start, false);
        Cables().ContinueCableDrag (to, DragEvent (start, to));
        Cables().EndCableDrag (to);
    }

    // Counted by the onAlert callback, which reaches it through the captured this.
    int alerts = 0;
};

TEST_F (CableInteractionTest, DraggingFromAJackToAMatchingJackMakesOneUndoableCable)
{
    auto& out = MakeJack ("out", 0, { 100, 100, 40, 40 });
    auto& in = MakeJack ("in", 1, { 400, 100, 40, 40 });
    // Making the jacks may already have logged calls. With the log emptied here, index 0 is the
    // first call of the drag itself.
    module.calls.clear();

    Drag (out, { 420.0f, 120.0f });
    ASSERT_NE (out.GetCable(), nullptr);
    EXPECT_EQ (out.GetCable(), in.GetCable());
    // The drop must also end the drag state: no cable is held any more and multi-jacks may change
    // size again.
    EXPECT_EQ (Cables().GetDraggedCable(), nullptr);
    EXPECT_TRUE (Cables().IsMultiJackResizeAllowed());
    EXPECT_EQ (module.calls[0], "create cable 0");
    // The drop joins the target first, then the jack the cable came from.
    EXPECT_EQ (module.calls[module.calls.size() - 2], "connected in cable1");
    EXPECT_EQ (module.calls[module.calls.size() - 1], "connected out cable1");

    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (Cables().GetCables().size(), 0);
    ASSERT_TRUE (Undo().redo());
    EXPECT_NE (out.GetCable(), nullptr);
}

TEST_F (CableInteractionTest, DroppingOnNothingOrTheWrongTypeRemovesTheCable)
{
    auto& out = MakeJack ("out", 0, { 100, 100, 40, 40 });
    auto& otherOut = MakeJack ("other out", 0, { 400, 100, 40, 40 });
    auto& in = MakeJack ("in", 1, { 400, 300, 40, 40 });

    Drag (out, { 600.0f, 400.0f });
    EXPECT_EQ (Cables().GetCables().size(), 0);
    // The point (420, 120) is the centre of the other output. Both jacks have type 0, so the drop
    // counts as a miss even though it lands on a jack.
    Drag (out, { 420.0f, 120.0f });
    EXPECT_EQ (Cables().GetCables().size(), 0);
    EXPECT_EQ (otherOut.GetCable(), nullptr);

    // An existing cable pulled off and dropped on empty panel goes; one undo brings it back.
    Connect (out, in);
    // A new transaction keeps the drag apart from whatever was recorded before it, so the single
    // undo below takes back only the drag.
    Undo().beginNewTransaction();
    Drag (in, { 700.0f, 50.0f });
    EXPECT_EQ (Cables().GetCables().size(), 0);
    ASSERT_TRUE (Undo().undo());
    ASSERT_NE (out.GetCable(), nullptr);
    EXPECT_EQ (out.GetCable(), in.GetCable());
}

TEST_F (CableInteractionTest, AnEndDroppedBackOnItsJackKeepsTheSameCable)
{
    auto& out = MakeJack ("out", 0, { 100, 100, 40, 40 });
    auto& in = MakeJack ("in", 1, { 400, 100, 40, 40 });
    auto* cable = Connect (out, in);
    // An unchanged handle shows that the cable was kept, not removed and replaced by a new one
    // between the same jacks.
    const int handle = cable->GetHandle();
    // The start end is pulled off and put back.
    Drag (out, { 121.0f, 118.0f });
    ASSERT_NE (in.GetCable(), nullptr);
    EXPECT_EQ (in.GetCable()->GetHandle(), handle);
    EXPECT_EQ (out.GetCable(), in.GetCable());
}

TEST_F (CableInteractionTest, TheLooseEndSnapsToAMatchingJackWithinTenPixels)
{
    auto& out = MakeJack ("out", 0, { 100, 100, 40, 40 });
    MakeJack ("in", 1, { 400, 100, 40, 40 });
    const auto start = juce::Point<float> (120.0f, 120.0f);
    Cables().BeginCableDrag (&out, start, false);
    auto* cable = Cables().GetDraggedCable();
    ASSERT_NE (cable, nullptr);

    struct Case { juce::Point<float> pointer, end; };
    // The input's centre is (420, 120). A pointer at x 410.1 is 9.9 pixels away and snaps, while
    // one at x 430 is exactly 10 away and does not, so the limit itself is outside. A snapped end
    // sits half a pixel right of and below the centre.
    const Case cases[] { { { 410.1f, 120.0f }, { 420.5f, 120.5f } }, { { 430.0f, 120.0f }, { 430.0f, 120.0f } } };
    for (const auto& c : cases)
    {
        Cables().ContinueCableDrag (c.pointer, DragEvent (start, c.pointer));
        EXPECT_EQ (cable->GetEnd(), c.end);
    }
    // Back at the exact start point nothing moves.
    Cables().ContinueCableDrag (start, DragEvent (start, start));
    // The end stays where the last case left it, at (430, 120), instead of following the pointer
    // back to the start.
    EXPECT_EQ (cable->GetEnd(), cases[1].end);
    Cables().EndCableDrag ({ 700.0f, 400.0f });
    EXPECT_EQ (Cables().GetCables().size(), 0);
}

TEST_F (CableInteractionTest, ClickToConnectJoinsTheRememberedJackToEachMatchingClick)
{
    auto& osc = MakeMultiJack ("osc out", 0, 6, { 100, 100, 40, 40 });
    auto& otherOut = MakeJack ("other out", 0, { 100, 300, 40, 40 });
    auto& filter = MakeMultiJack ("filter in", 1, 6, { 400, 100, 40, 40 });
    auto& amp = MakeMultiJack ("amp in", 1, 6, { 400, 300, 40, 40 });
    auto& lfo = MakeMultiJack ("lfo out", 4, 6, { 600, 100, 40, 40 });

    Cables().SetConnectMode (true);
    // The first click only remembers the jack. It stays remembered after each join, which is why
    // the two later clicks both make a cable from it.
    Cables().OnMultiJackClicked (&osc);
    // Multi-jacks that cannot take a cable from the remembered jack are dimmed and disabled.
    EXPECT_TRUE (lfo.IsDimmed());
    EXPECT_FALSE (lfo.isEnabled());
    EXPECT_FALSE (filter.IsDimmed());

    Cables().OnJackClicked (&otherOut);   // the same type: ignored
    // The ignored click must not replace the remembered jack either: the next two clicks still
    // connect to inputs, and each of those gets one cable.
    EXPECT_EQ (Cables().GetCables().size(), 0);
    Cables().OnMultiJackClicked (&filter);
    Cables().OnMultiJackClicked (&amp);
    EXPECT_EQ (Cables().GetCables().size(), 2);
    EXPECT_EQ (filter.CountConnectedJacks(), 1);
    EXPECT_EQ (amp.CountConnectedJacks(), 1);

    Cables().SetConnectMode (false);
    EXPECT_FALSE (lfo.IsDimmed());
    EXPECT_TRUE (lfo.isEnabled());

    // Both cables belong to one transaction.
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (Cables().GetCables().size(), 0);
}

TEST_F (CableInteractionTest, AClickOnABusyPlainJackAlertsAndMakesNothing)
{
    auto& out = MakeJack ("out", 0, { 100, 100, 40, 40 });
    auto& busy = MakeJack ("busy in", 1, { 300, 100, 40, 40 });
    auto& busyOut = MakeJack ("busy out", 0, { 300, 300, 40, 40 });
    // A plain jack holds a single cable, so this one takes the input's only place before the
    // clicks begin.
    Connect (busyOut, busy);
    Cables().onAlert = [this] { ++alerts; };

    Cables().SetConnectMode (true);
    Cables().OnJackClicked (&out);
    Cables().OnJackClicked (&busy);
    EXPECT_EQ (alerts, 1);
    // The one cable left is the one made at the start: the refused click neither adds a cable nor
    // replaces the old one.
    EXPECT_EQ (Cables().GetCables().size(), 1);
    Cables().SetConnectMode (false);
}

namespace
{
    // A left-button mouse event on a component, pressed at one of its points and now at another.
    juce::MouseEvent MultiJackMouseEvent (juce::Component& on, juce::Point<float> pressed, juce::Point<float> now,
                                          juce::ModifierKeys mods)
    {
        // Points are relative to the given component. The left button is added to the caller's
        // modifiers, and the event counts as dragged as soon as the pointer has left the pressed
        // point.
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, now, mods.withFlags (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &on, &on, juce::Time::getCurrentTime(), pressed, juce::Time::getCurrentTime(),
                                 1, now != pressed);
    }
}

TEST_F (CableInteractionTest, AShiftDragFromAMultiJackCarriesAllItsCablesAtOnce)
{
    // Each case has jacks of its own, named after it and laid over those of the case before.
    struct Case { const char* name; juce::ModifierKeys mods; int moved; };
    const Case cases[] { { "shift", juce::ModifierKeys::shiftModifier, 2 }, { "plain", {}, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto named = [&c] (const char* what) { return juce::String (c.name) + " " + what; };
        // The temporary string lives until the end of the full expression, so its raw pointer
        // stays valid throughout the call.
        auto& from = MakeMultiJack (named ("from out").toRawUTF8(), 0, 6, { 100, 100, 40, 40 });
        auto& to = MakeMultiJack (named ("to out").toRawUTF8(), 0, 6, { 400, 100, 40, 40 });
        auto& in1 = MakeJack (named ("in 1").toRawUTF8(), 1, { 100, 400, 40, 40 });
        auto& in2 = MakeJack (named ("in 2").toRawUTF8(), 1, { 300, 400, 40, 40 });
        Connect (*from.GetJack (0), in1);
        Connect (*from.GetJack (1), in2);
        // Starting from an empty history makes canUndo below tell whether the gesture itself
        // recorded anything.
        Undo().clearUndoHistory();

        // Pressed on the multi-jack, dragged onto the other one and let go there.
        const juce::Point<float> press (20.0f, 20.0f), over (320.0f, 20.0f), drop (321.0f, 21.0f);
        // The points are relative to the source multi-jack, whose corner is at (100, 100). So
        // (320, 20) is panel point (420, 120), the centre of the other one, and the second drag
        // moves one pixel further before the release.
        from.mouseDown (MultiJackMouseEvent (from, press, press, c.mods));
        from.mouseDrag (MultiJackMouseEvent (from, press, over, c.mods));
        from.mouseDrag (MultiJackMouseEvent (from, press, drop, c.mods));
        from.mouseUp (MultiJackMouseEvent (from, press, drop, c.mods));

        EXPECT_EQ (Cables().GetCables().size(), 2);
        EXPECT_EQ (to.CountConnectedJacks(), c.moved);
        EXPECT_EQ (from.CountConnectedJacks(), 2 - c.moved);
        ASSERT_NE (in1.GetCable(), nullptr);
        ASSERT_NE (in2.GetCable(), nullptr);
        if (c.moved == 0)
        {
            // Without Shift a press on a multi-jack with several cables opens its platter.
            EXPECT_TRUE (from.IsOpen());
            EXPECT_FALSE (Undo().canUndo());
        }
        else
        {
            for (auto* in : { &in1, &in2 })
            {
                // The input may be at either end of its cable, so the far jack is whichever end is
                // not the input. Only its multi-jack is compared, since which of the inner jacks
                // took the cable does not matter.
                auto* far = in->GetCable()->GetStartJack() == in ? in->GetCable()->GetEndJack() : in->GetCable()->GetStartJack();
                EXPECT_EQ (far->GetMultiJack(), &to);
            }
            // The whole gesture is one step.
            ASSERT_TRUE (Undo().undo());
            EXPECT_EQ (from.CountConnectedJacks(), 2);
            EXPECT_EQ (to.CountConnectedJacks(), 0);
            EXPECT_EQ (Cables().GetCables().size(), 2);
        }
        // The next case lays its jacks over these, so no cable may be left behind.
        Cables().RemoveAllCables();
    }
}

TEST_F (CableInteractionTest, HoveringACableOverAMultiJackForTwoSecondsOpensItsPlatter)
{
    auto& out = MakeJack ("out", 0, { 100, 100, 40, 40 });
    auto& otherOut = MakeJack ("other out", 0, { 100, 300, 40, 40 });
    auto& busy = MakeMultiJack ("busy in", 1, 6, { 400, 100, 40, 40 });
    auto& empty = MakeMultiJack ("empty in", 1, 6, { 400, 300, 40, 40 });
    // The cable comes from another output so that the one used for dragging stays free, and each
    // drag starts a new cable.
    Connect (otherOut, *busy.GetJack (0));

    juce::Point<int> pointer;
    juce::int64 now = 0;
    for (auto* multiJack : { &busy, &empty })
    {
        // Both callbacks read the locals by reference, so a later change to the pointer or the
        // time is seen without setting them again.
        multiJack->SetPointer ([&pointer] { return pointer; });
        multiJack->SetClock ([&now] { return now; });
    }

    struct Case { const char* name; PSMultiJack& target; bool pointerStays; bool opens; };
    const Case cases[] {
        { "held over a multi-jack with a cable", busy, true, true },
        { "moved away before the time", busy, false, false },
        { "over a multi-jack without cables", empty, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto start = out.ToCableMgrPoint ({ 20.0f, 20.0f });
        // This is the centre of the target, converted from its own coordinates to those of the
        // cable layer.
        const auto over = Cables().getLocalPoint (&c.target, juce::Point<float> (20.0f, 20.0f));
        Cables().BeginCableDrag (&out, start, false);
        Cables().ContinueCableDrag (over, DragEvent (start, over));

        const bool waiting = c.target.isTimerRunning (PSMultiJack::HoverOpenTimerId);
        // The wait begins only over a multi-jack that already has a cable. An empty one has
        // nothing to choose between and starts no timer.
        EXPECT_EQ (waiting, c.target.HasCable());
        if (waiting)
        {
            EXPECT_EQ (c.target.getTimerInterval (PSMultiJack::HoverOpenTimerId), 2000);
            // The pointer is given in screen coordinates. The point (-500, -500) is well away from
            // the target, so the callback finds the pointer gone and leaves the platter shut.
            pointer = c.pointerStays ? c.target.localPointToGlobal (juce::Point<int> (20, 20)) : juce::Point<int> (-500, -500);
            c.target.timerCallback (PSMultiJack::HoverOpenTimerId);
        }
        EXPECT_EQ (c.target.IsOpen(), c.opens);
        // The timer fires once: it is stopped after its callback whether or not the platter
        // opened.
        EXPECT_FALSE (c.target.isTimerRunning (PSMultiJack::HoverOpenTimerId));

        // Dropping on bare panel removes the dragged cable, which frees the output for the next
        // case.
        Cables().EndCableDrag ({ 700.0f, 450.0f });
        if (c.target.IsOpen())
            c.target.ClosePlatter();
        // Moving the clock just past the animation's length lets a single AnimatePlatter call
        // finish the closing. The hover flag is then cleared because the next case may use the
        // same multi-jack.
        now += PSMultiJack::AnimationMs + 1;
        c.target.AnimatePlatter();
        c.target.SetDragHover (false);
    }
}
