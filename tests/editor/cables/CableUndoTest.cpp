// Cable edits undone and redone by jack names, the module told as for the user's own edits,
// steps whose jacks are gone, and multi-jack sub-jacks given back and made again under
// their old handles.
#include "support/CableFixture.h"
#include "controls/undo/MultiJackUndo.h"
#include "editor/cables/CableUndo.h"

// Records cable and sub-jack edits in the undo manager, then checks panel and module after undoing
// and redoing them. Steps find their jacks again instead of keeping pointers, so a jack may have
// gone in the meantime. Undoing a removal makes a new cable object, so the tests read it from the
// layer or a jack afterwards. Each edit to be undone alone gets its own transaction.
class CableUndoTest : public CableFixture {};

TEST_F (CableUndoTest, ConnectUndoAndRedoBetweenTheSameJacksWithTheSameColour)
{
    auto& synth = MakeMultiJack ("synth out", 0, 6);
    auto& filter = MakeMultiJack ("filter in", 1, 6);
    // Sub-jacks share their multi-jack's name, so a step also needs the position. Positions 2 and
    // 4 would expose a redo that simply took the first socket.
    auto& out = *synth.GetJack (2);
    auto& in = *filter.GetJack (4);
    Undo().beginNewTransaction();
    const juce::Colour colour (0xff20c040);
    auto* cable = Cables().ConnectCable (out.GetHandle(), in.GetHandle(), true, &colour);
    ASSERT_NE (cable, nullptr);
    ASSERT_TRUE (Undo().canUndo());
    module.calls.clear();

    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (Cables().GetCables().size(), 0);
    // The undo reaches the module in the usual order, both ends before the deletion, but without
    // the "by user" of a direct removal.
    EXPECT_EQ (module.calls, juce::StringArray ({ "disconnected synth out", "disconnected filter in", "delete cable cable0" }));

    module.calls.clear();
    ASSERT_TRUE (Undo().redo());
    ASSERT_EQ (Cables().GetCables().size(), 1);
    auto* again = Cables().GetCables()[0];
    EXPECT_EQ (again->GetStartJack(), synth.GetJack (2));
    EXPECT_EQ (again->GetEndJack(), filter.GetJack (4));
    EXPECT_EQ (again->GetColor(), colour);
    // Redo creates a new module object, hence cable1 instead of cable0.
    EXPECT_EQ (module.calls, juce::StringArray ({ "create cable 0", "cable handle cable1", "connected synth out cable1",
                                                  "connected filter in cable1" }));
}

TEST_F (CableUndoTest, DisconnectAndColourStepsWorkOnPlainJacksToo)
{
    auto& out = MakeJack ("osc out", 0);
    auto& in = MakeJack ("amp in", 1);
    auto* cable = Connect (out, in);
    const auto colour = cable->GetColor();

    Undo().beginNewTransaction();
    // The undo manager takes ownership of the action and performs it at once, which turns the
    // cable blue.
    Undo().perform (new CableUndo (core, *cable, juce::Colours::blue));
    EXPECT_EQ (cable->GetColor(), juce::Colours::blue);
    Undo().undo();
    EXPECT_EQ (cable->GetColor(), colour);

    Undo().beginNewTransaction();
    Cables().RemoveCable (cable->GetHandle(), true);
    EXPECT_EQ (out.GetCable(), nullptr);
    ASSERT_TRUE (Undo().undo());
    ASSERT_NE (out.GetCable(), nullptr);
    // Both ends must hold the same new cable, not just one of them.
    EXPECT_EQ (out.GetCable(), in.GetCable());
    EXPECT_EQ (out.GetCable()->GetColor(), colour);
}

TEST_F (CableUndoTest, AStepWhoseJackIsGoneChangesNothingAndKeepsTheHistory)
{
    auto& lfo = MakeJack ("lfo out", 0);
    auto& filter = MakeJack ("filter in", 1);
    auto& out = MakeJack ("osc out", 0);
    auto* in = &MakeJack ("amp in", 1);
    // The history starts empty, so the canUndo checks below see only this test's steps.
    Undo().clearUndoHistory();
    Undo().beginNewTransaction();
    ASSERT_NE (Connect (lfo, filter, true), nullptr);
    // Joined without undo, so the older step in the history is the one for the lfo cable.
    auto* cable = Connect (out, *in);
    Undo().beginNewTransaction();
    Cables().RemoveCable (cable->GetHandle(), true);
    in->Destroy();
    module.calls.clear();

    // Undoing the disconnection of a jack that is gone does nothing, and the older step stays.
    ASSERT_TRUE (Undo().undo());
    EXPECT_TRUE (module.calls.isEmpty());
    EXPECT_EQ (out.GetCable(), nullptr);
    // JUCE clears the whole history when an action's undo returns false, so a step with a missing
    // jack has to report success.
    ASSERT_TRUE (Undo().canUndo());
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (lfo.GetCable(), nullptr);

    // Done again, the step fails: the undo manager drops it.
    CableUndo disconnect (core, CableUndo::Disconnect, out.GetHandle(), lfo.GetHandle(), juce::Colours::red);
    // No cable joins these two jacks, yet the first call succeeds; the next one acts as a redo and
    // needs both jacks.
    ASSERT_TRUE (disconnect.perform());   // only arms the step
    lfo.Destroy();
    EXPECT_FALSE (disconnect.perform());
    EXPECT_TRUE (disconnect.undo());
    EXPECT_EQ (Cables().GetCables().size(), 0);
}

TEST_F (CableUndoTest, ASubJackMadeAgainTakesItsOldHandleAndLookupsStillFindEveryControl)
{
    auto& multiJack = MakeMultiJack ("mix in", 1, 8);
    auto* removed = multiJack.GetJack (3);
    // The handle is copied now because the jack does not survive its removal.
    const int oldHandle = removed->GetHandle();
    // A control registered after the sub-jacks means the returning one cannot simply be appended
    // to the sorted registry.
    auto& later = MakeJack ("later", 0);

    Undo().beginNewTransaction();
    ASSERT_TRUE (multiJack.RemoveJack (oldHandle, true));
    EXPECT_EQ (multiJack.GetNumJacks(), 7);
    EXPECT_EQ (module.calls, juce::StringArray ({ "remove jack mix in " + juce::String (oldHandle) }));

    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (multiJack.GetNumJacks(), 8);
    auto* back = multiJack.GetJack (3);
    // The jack comes back at its old position 3, not at the end.
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->GetHandle(), oldHandle);

    // The registry stays sorted: every control is still found by its handle.
    for (auto* control : Panel().GetRegisteredComponents())
        EXPECT_EQ (Panel().FindComponentByHandle (control->GetHandle()).get(), control);
    EXPECT_EQ (Panel().FindComponentByHandle (oldHandle).get(), back);
    EXPECT_EQ (Panel().FindComponentByHandle (later.GetHandle()).get(), &later);

    // The redo finds the sub-jack by the handle it was given back.
    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (multiJack.GetNumJacks(), 7);
}
