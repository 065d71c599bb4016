// The MPE links of an instance: expression values routed per channel into the linked
// controls' module objects, links made, changed and removed with their undo steps and
// module events, the pitch-bend settings and their undo, sorting, the highlight, and the
// audio path running while the message thread edits.
#include "midi/mpe/MPETestFixture.h"
#include "core/PSPrefs.h"
#include "support/ScopedMPEMode.h"
#include <thread>

namespace
{
    // Short names for the three module event kinds whose numbers and values the tests compare.
    constexpr int ModeChanged = ModuleEvent::MPEModeChanged;
    constexpr int RangeChanged = ModuleEvent::MPEPitchBendRangeChanged;
    constexpr int LinksChanged = ModuleEvent::MPEAssignmentsChanged;

    // Copies all the marks into a vector, so that one comparison covers every channel and a
    // failure prints the whole row.
    std::vector<uint16_t> MarksOf (const TestModuleControl& module)
    {
        return { std::begin (module.mpeChangeMarks), std::end (module.mpeChangeMarks) };
    }

    // The result is a copy, so a row taken before a call stays as it was and can be compared with
    // the row after it.
    std::vector<double> ValuesOf (const TestModuleControl& module)
    {
        return { std::begin (module.values), std::end (module.values) };
    }
}

// Adds two helpers to the shared MPE fixture: one to make a link without leaving an undo step, one
// to reset the change marks between checks.
class MPEManagerTest : public MPEFixture
{
protected:
    // Links the control with the given settings, without undo.
    void Link (PSComponent& control, int dimension, int polarity, int absolute, float curve)
    {
        // Range and amount are not set here and keep the defaults of a new record. A second call
        // for the same control replaces its link and adds none.
        MPEAssignment link;
        link.dimension = dimension;
        link.polarity = polarity;
        link.absolute = absolute;
        link.curve = curve;
        MPE().SetAssignment (control, link, false);
    }

    // Only the marks are cleared. The channel values stay, so a test can look for new marks
    // without losing what was routed before.
    static void ClearMarks (TestModuleControl& module)
    {
        std::fill (std::begin (module.mpeChangeMarks), std::end (module.mpeChangeMarks), 0);
    }
};

//==============================================================================
TEST_F (MPEManagerTest, ExpressionValuesAreShapedClampedAndMarkedOnTheirChannel)
{
    // One call on channel 6 and what it must leave there. Polarity 1 means bipolar and absolute 0
    // means relative.
    struct Case
    {
        const char* what;
        int polarity, absolute;
        float curve;
        double stored;                  // the channel's value before the call
        // Each call brings both forms of the value, and the link's settings choose one. The two
        // differ in most rows, so taking the wrong form shows up in the result.
        double value, bipolarValue;
        bool force;
        double expected;
        // The mark left on the channel: 0 for untouched, 1 for a changed value, 2 for a forced
        // call that brought the value already stored.
        uint16_t expectedMark;
    };
    // A positive curve raises the size of the value to 1 / (1 + curve): with curve 1, 0.25 becomes
    // 0.25^(1/2) = 0.5. Curve -1 squares it and puts the sign back, so -0.5 becomes -0.25. The
    // bipolar form is taken only by a link that is both bipolar and relative. Results are limited
    // to -1..1.
    const Case cases[] = {
        { "linear",                          0, 1,  0.0f,  0.0,  0.3,  -0.9, false,  0.3,   1 },
        { "curve 1 takes the square root",   0, 1,  1.0f,  0.0,  0.25, -0.9, false,  0.5,   1 },
        { "curve -1 squares, sign kept",     0, 1, -1.0f,  0.0, -0.5,  -0.9, false, -0.25,  1 },
        { "a curve leaves 0 alone",          0, 1,  0.7f,  0.4,  0.0,  -0.9, false,  0.0,   1 },
        { "bipolar relative: bipolar form",  1, 0,  0.0f,  0.0,  0.2,  -0.6, false, -0.6,   1 },
        { "bipolar absolute: plain value",   1, 1,  0.0f,  0.0,  0.2,  -0.6, false,  0.2,   1 },
        { "unipolar relative: plain value",  0, 0,  0.0f,  0.0,  0.2,  -0.6, false,  0.2,   1 },
        { "above 1 is stored as 1",          0, 1,  0.0f,  0.0,  1.5,   0.0, false,  1.0,   1 },
        { "below -1 is stored as -1",        0, 1,  0.0f,  0.0, -3.0,   0.0, false, -1.0,   1 },
        { "the same value changes nothing",  0, 1,  0.0f,  0.3,  0.3,   0.0, false,  0.3,   0 },
        { "forced, the same value marks 2",  0, 1,  0.0f,  0.3,  0.3,   0.0, true,   0.3,   2 },
        { "not a number is dropped",         0, 1,  0.0f,  0.3,  std::nan (""), 0.0, true, 0.3, 0 },
    };

    auto& control = Control ("cutoff");
    auto& object = ModuleOf (control);
    for (const auto& c : cases)
    {
        // The link is made before the values and marks are reset, so anything that linking itself
        // writes to the object cannot count as a result of the call under test.
        Link (control, MPEAssignment::TimbreY, c.polarity, c.absolute, c.curve);
        std::fill (std::begin (object.values), std::end (object.values), 0.0);
        ClearMarks (object);
        // Only channel 6 gets the stored value. The other fifteen stay at 0 with no mark, which
        // the loop below relies on to find a write to the wrong channel.
        object.values[6] = c.stored;

        MPE().ApplyMPEValue (MPEAssignment::TimbreY, 6, c.value, c.bipolarValue, c.force);

        EXPECT_DOUBLE_EQ (object.values[6], c.expected) << c.what;
        EXPECT_EQ (object.mpeChangeMarks[6], c.expectedMark) << c.what;
        for (int other = 0; other < 16; ++other)
        {
            if (other == 6)
                continue;
            EXPECT_TRUE (object.values[other] == 0.0 && object.mpeChangeMarks[other] == 0) << c.what << ", channel " << other;
        }
    }
}

TEST_F (MPEManagerTest, ValuesReachOnlyTheLinksOfTheirDimensionAndValidChannels)
{
    auto& pitch = Control ("pitch");
    auto& pressure = Control ("pressure");
    auto& unlinked = Control ("unlinked");
    Link (pitch, MPEAssignment::PitchX, 0, 1, 0.0f);
    Link (pressure, MPEAssignment::PressureZ, 0, 1, 0.0f);
    // Taken after linking but before any value is sent. The control without a link is compared
    // with the same row, so linking alone must not alter the values either.
    const auto untouched = ValuesOf (ModuleOf (pitch));

    // Channels 0 and 15 are the two ends of the valid range.
    MPE().ApplyMPEValue (MPEAssignment::PressureZ, 0, 0.8, 0.0, false);
    MPE().ApplyMPEValue (MPEAssignment::PressureZ, 15, 0.4, 0.0, false);
    EXPECT_EQ (ModuleOf (pressure).values[0], 0.8);
    EXPECT_EQ (ModuleOf (pressure).values[15], 0.4);
    EXPECT_EQ (ValuesOf (ModuleOf (pitch)), untouched);
    EXPECT_EQ (ValuesOf (ModuleOf (unlinked)), untouched);

    // Channels outside 0..15, and dimensions no link has, change nothing.
    ClearMarks (ModuleOf (pressure));
    const auto before = ValuesOf (ModuleOf (pressure));
    // Two bad channels on the linked dimension, one dimension without a link, and two numbers that
    // are no dimension. Dimension 3 is left out because it resets values. The calls are forced, so
    // even a repeated value would leave a mark if one got through.
    for (const auto& [dimension, channel] : { std::pair { 2, 16 }, { 2, -1 }, { 1, 3 }, { 4, 3 }, { -1, 3 } })
        MPE().ApplyMPEValue (dimension, channel, 0.5, 0.5, true);
    EXPECT_EQ (ValuesOf (ModuleOf (pressure)), before);
    EXPECT_EQ (MarksOf (ModuleOf (pressure)), std::vector<uint16_t> (16, 0));
}

// Dimension 3 is no expression of its own: it sets the given channel to 0 in the objects of all
// links, whatever dimension they have.
TEST_F (MPEManagerTest, DimensionThreeZeroesOneChannelOfEveryLinkAndLeavesTheMarks)
{
    auto& first = Control ("first");
    auto& second = Control ("second");
    // The two links differ in dimension, polarity, mode and curve, to show that the reset looks at
    // none of these.
    Link (first, MPEAssignment::PitchX, 0, 1, 0.0f);
    Link (second, MPEAssignment::TimbreY, 1, 0, 0.5f);
    for (auto* control : { &first, &second })
    {
        std::fill (std::begin (ModuleOf (*control).values), std::end (ModuleOf (*control).values), 0.7);
        ClearMarks (ModuleOf (*control));
    }

    // The value 0.9 and the force flag are both ignored: channel 4 goes from 0.7 to 0 and gets no
    // mark, where a forced expression value would leave one.
    MPE().ApplyMPEValue (3, 4, 0.9, 0.9, true);
    for (auto* control : { &first, &second })
    {
        auto expected = std::vector<double> (16, 0.7);
        expected[4] = 0.0;
        EXPECT_EQ (ValuesOf (ModuleOf (*control)), expected);
        EXPECT_EQ (MarksOf (ModuleOf (*control)), std::vector<uint16_t> (16, 0));
    }

    // Channels 16 and -1 lie just outside the range. Channels 0 and 15, where a wrapped index
    // would land, must keep their 0.7.
    MPE().ApplyMPEValue (3, 16, 0.0, 0.0, false);
    MPE().ApplyMPEValue (3, -1, 0.0, 0.0, false);
    EXPECT_EQ (ModuleOf (first).values[0], 0.7);
    EXPECT_EQ (ModuleOf (first).values[15], 0.7);
}

TEST_F (MPEManagerTest, ADeletedControlIsForgottenAndNeverReachedAgain)
{
    auto* doomed = &Control ("doomed");
    auto& kept = Control ("kept");
    Link (*doomed, MPEAssignment::PitchX, 0, 1, 0.0f);
    Link (kept, MPEAssignment::PitchX, 0, 1, 0.0f);
    // The reference is taken while the control still exists, since its object is read again at the
    // end to prove that no value arrived there.
    auto& doomedModule = ModuleOf (*doomed);

    doomed->Destroy();
    EXPECT_EQ (LinkedNames(), std::vector<juce::String> { "kept" });

    // Both controls were linked to this dimension, so the value would reach the deleted one's
    // object too if its link had stayed in the list.
    MPE().ApplyMPEValue (MPEAssignment::PitchX, 2, 0.5, 0.5, false);
    EXPECT_EQ (ModuleOf (kept).values[2], 0.5);
    EXPECT_EQ (doomedModule.values[2], 0.0);
}

//==============================================================================
TEST_F (MPEManagerTest, LinkingFromTheMenuAddsThenChangesWithOneUndoStepEach)
{
    auto& control = Control ("cutoff");
    auto& object = ModuleOf (control);

    // Bipolar and relative. A new link is recorded for undo, tells the module once that the links
    // changed, and switches MPE on in the control's object.
    MPE().AssignControl (control, MPEAssignment::TimbreY, 1, 0);
    ASSERT_EQ (Links().size(), 1u);
    EXPECT_EQ (Undo().getUndoDescription(), "Add MPE");
    EXPECT_EQ (module.Count (LinksChanged), 1);
    ASSERT_NE (control.GetMPEAssignment(), nullptr);
    EXPECT_EQ (control.GetMPEAssignment()->dimension, MPEAssignment::TimbreY);
    EXPECT_EQ (object.Count ("SetMPEEnabled"), 1);

    // A custom range, then a menu choice: the range, amount and curve start over.
    auto custom = Links()[0];
    custom.min = 0.2;
    custom.max = 0.6;
    custom.amount = -0.5;
    custom.curve = 0.25f;
    // Made without an undo step, so the next step recorded must itself remember these custom
    // values as the state to go back to.
    MPE().SetAssignment (control, custom, false);
    EXPECT_EQ (object.mpeMinimum, 0.2);

    module.events.clear();
    // Only the mode differs from the first menu choice, yet the range returns to 0..1, the amount
    // to 1 and the curve to 0.
    MPE().AssignControl (control, MPEAssignment::TimbreY, 1, 1);
    ASSERT_EQ (Links().size(), 1u);
    const auto changed = Links()[0];
    EXPECT_EQ (changed.absolute, 1);
    EXPECT_EQ ((std::tuple { changed.min, changed.max, changed.amount, changed.curve }), (std::tuple { 0.0, 1.0, 1.0, 0.0f }));
    EXPECT_EQ (Undo().getUndoDescription(), "Change MPE");
    // Changing an existing link sends no event. The module is told only when a link is added or
    // removed.
    EXPECT_EQ (module.Count (LinksChanged), 0);
    // This member takes the link's absolute number as it is: 1 now, and 0 again once the change is
    // undone.
    EXPECT_EQ (object.mpeRelative, 1);

    // Undo restores the whole old record, into the list and the module object.
    ASSERT_TRUE (Undo().undo());
    ASSERT_EQ (Links().size(), 1u);
    EXPECT_EQ ((std::tuple { Links()[0].absolute, Links()[0].min, Links()[0].max, Links()[0].amount, Links()[0].curve }),
               (std::tuple { 0, 0.2, 0.6, -0.5, 0.25f }));
    EXPECT_EQ (control.GetMPEAssignment()->min, 0.2);
    EXPECT_EQ (object.mpeMinimum, 0.2);
    EXPECT_EQ (object.mpeRelative, 0);

    // The second undo takes back the adding itself. The custom edit in between was never recorded
    // and needs no undo of its own.
    ASSERT_TRUE (Undo().undo());
    EXPECT_TRUE (Links().empty());
    EXPECT_EQ (control.GetMPEAssignment(), nullptr);
    // The last call the object sees must switch MPE off, or it would stay enabled without a link.
    EXPECT_EQ (object.calls.back().what, "SetMPEEnabled");
    EXPECT_EQ (object.calls.back().value, 0.0);

    ASSERT_TRUE (Undo().redo());
    ASSERT_EQ (Links().size(), 1u);
    EXPECT_EQ (Links()[0].dimension, MPEAssignment::TimbreY);
}

TEST_F (MPEManagerTest, RemovingTellsTheModuleEvenWithoutALinkAndUndoAppendsTheRecordAgain)
{
    auto& first = Control ("first");
    auto& second = Control ("second");
    MPE().AssignControl (first, MPEAssignment::PitchX, 0, 1);
    MPE().AssignControl (second, MPEAssignment::PressureZ, 0, 1);
    module.events.clear();

    MPE().RemoveAssignment (first, true);
    EXPECT_EQ (Undo().getUndoDescription(), "Remove MPE");
    EXPECT_EQ (LinkedNames(), std::vector<juce::String> { "second" });
    EXPECT_EQ (first.GetMPEAssignment(), nullptr);
    EXPECT_EQ (module.Count (LinksChanged), 1);

    // No link: the list stays, the module still hears of it, no undo step.
    const int undoSteps = Undo().getNumActionsInCurrentTransaction();
    MPE().RemoveAssignment (first, true);
    EXPECT_EQ (module.Count (LinksChanged), 2);
    EXPECT_EQ (Undo().getNumActionsInCurrentTransaction(), undoSteps);

    ASSERT_TRUE (Undo().undo());
    // The restored link goes to the end of the list and not back to its old place, so the order is
    // now second, first.
    EXPECT_EQ (LinkedNames(), (std::vector<juce::String> { "second", "first" }));
    EXPECT_NE (first.GetMPEAssignment(), nullptr);
}

TEST_F (MPEManagerTest, UndoStepsFindTheControlAgainByName)
{
    auto* first = &Control ("drive");
    MPE().AssignControl (*first, MPEAssignment::PressureZ, 0, 1);
    MPE().RemoveAssignment (*first, true);

    // The module re-creates the control: undo links the new one.
    first->Destroy();
    // A different object under the same name. A step that held on to the old control would have
    // nothing to link, so the name is what must lead to this one.
    auto& later = Control ("drive");
    ASSERT_TRUE (Undo().undo());
    ASSERT_EQ (Links().size(), 1u);
    EXPECT_EQ (Links()[0].control.get(), &later);
    // The handle must be the new control's as well, since the record would otherwise still carry
    // that of the deleted one.
    EXPECT_EQ (Links()[0].handle, later.GetHandle());
    EXPECT_EQ (later.GetMPEAssignment()->dimension, MPEAssignment::PressureZ);

    // Gone for good: the step does nothing.
    later.Destroy();
    // Redo still reports success when the control is missing. A failure would matter here, because
    // juce::UndoManager drops its whole history when an action fails.
    EXPECT_TRUE (Undo().redo());
    EXPECT_TRUE (Links().empty());
}

TEST_F (MPEManagerTest, OutOfDomainLinksAreRefusedOrMendedWithOneLogLine)
{
    auto& control = Control ("cutoff");
    // Dimension 3 has a meaning as a channel reset in ApplyMPEValue, but no link may have it.
    MPE().AssignControl (control, 3, 0, 1);
    MPE().AssignControl (control, -1, 0, 1);
    EXPECT_TRUE (Links().empty());
    EXPECT_EQ (control.GetMPEAssignment(), nullptr);
    EXPECT_FALSE (Undo().canUndo());

    // Every field but the dimension and the mode is out of its domain. Polarity 5 becomes 0,
    // minimum -2 becomes 0, the infinite maximum becomes 1, the amount that is no number becomes
    // 1, and curve 4 is limited to 1.
    MPEAssignment wild;
    wild.dimension = MPEAssignment::PitchX;
    wild.polarity = 5;
    wild.absolute = 1;
    wild.min = -2.0;
    wild.max = std::numeric_limits<double>::infinity();
    wild.amount = std::nan ("");
    wild.curve = 4.0f;
    MPE().SetAssignment (control, wild, false);
    ASSERT_EQ (Links().size(), 1u);
    const auto kept = Links()[0];
    EXPECT_EQ ((std::tuple { kept.polarity, kept.absolute, kept.min, kept.max, kept.amount, kept.curve }),
               (std::tuple { 0, 1, 0.0, 1.0, 1.0, 1.0f }));

    const auto lines = log.Lines();
    // Counts the lines containing the text, so the checks catch a message logged twice as well as
    // a missing one.
    const auto matching = [&] (const char* text)
    {
        return std::count_if (lines.begin(), lines.end(), [&] (const juce::String& line) { return line.contains (text); });
    };
    EXPECT_EQ (matching ("MPE link of \"cutoff\" refused: dimension 3 is none of X, Y, Z"), 1);
    EXPECT_EQ (matching ("refused: dimension -1"), 1);
    EXPECT_EQ (matching ("MPE link of \"cutoff\" out of range, now polarity 0, min 0, max 1, amount 1, curve 1"), 1) << lines.joinIntoString ("\n");
}

//==============================================================================
TEST_F (MPEManagerTest, ClearingIsOneStepThatUndoBringsBackInOrder)
{
    for (const auto* name : { "a", "b", "c" })
        MPE().AssignControl (Control (name), MPEAssignment::TimbreY, 0, 1);
    // Set without an undo step, so that clearing has a changed range to reset and undo has to
    // bring 24 back.
    MPE().SetPitchBendRange (24, false, false);
    module.events.clear();

    MPE().ClearAll (true);
    EXPECT_TRUE (Links().empty());
    EXPECT_EQ (MPE().GetPitchBendRange(), 48);
    EXPECT_TRUE (MPE().UsesPitchBend());
    EXPECT_EQ (Undo().getUndoDescription(), "Clear MPE");
    // Three removed links and one reset of the range. Pitch bend was already in use, so switching
    // it on adds no action.
    EXPECT_EQ (Undo().getNumActionsInCurrentTransaction(), 4);
    EXPECT_EQ (module.Count (LinksChanged), 3);
    // The range is reported after the links are gone.
    EXPECT_EQ (module.events.back(), (EventModule::Event { RangeChanged, 48.0 }));

    ASSERT_TRUE (Undo().undo());
    // Undo runs the actions of a transaction backwards and a restored link is appended, so the old
    // order depends on the order in which clearing removed the links.
    EXPECT_EQ (LinkedNames(), (std::vector<juce::String> { "a", "b", "c" }));
    EXPECT_EQ (MPE().GetPitchBendRange(), 24);
    EXPECT_TRUE (MPE().UsesPitchBend());

    ASSERT_TRUE (Undo().redo());
    EXPECT_TRUE (Links().empty());
    EXPECT_EQ (MPE().GetPitchValue(), 48);
}

TEST_F (MPEManagerTest, UndoingAClearKeepsPitchBendOffWhenItWasOff)
{
    // Clearing records only what differs from range 48 with pitch bend on. Range 24 and off takes
    // two steps, 48 and off only the switch, 30 and on only the range.
    struct Case { int range; bool used; int steps; };
    for (const auto& c : { Case { 24, false, 2 }, Case { 48, false, 1 }, Case { 30, true, 1 } })
    {
        // Brings each case to the same start, whatever the one before left behind.
        MPE().ClearAll (false);
        MPE().SetPitchBendRange (c.range, false, false);
        // Must follow the range, because setting a range switches pitch bend on.
        MPE().SetUsesPitchBend (c.used, false, false);
        // Forgets the preparation, so that the count below holds the actions of the clear alone.
        Undo().clearUndoHistory();

        MPE().ClearAll (true);
        EXPECT_EQ (Undo().getNumActionsInCurrentTransaction(), c.steps) << c.range;
        EXPECT_EQ (MPE().GetPitchValue(), 48);

        module.events.clear();
        ASSERT_TRUE (Undo().undo());
        EXPECT_EQ (MPE().GetPitchBendRange(), c.range);
        EXPECT_EQ (MPE().UsesPitchBend(), c.used) << c.range;
        ASSERT_FALSE (module.events.empty());
        // Undo takes two actions back in the first case, and the last event must describe the
        // final state: the range if pitch bend is used, otherwise 0.
        EXPECT_EQ (module.events.back(), (EventModule::Event { RangeChanged, c.used ? (double) c.range : 0.0 }));

        ASSERT_TRUE (Undo().redo());
        EXPECT_EQ (MPE().GetPitchBendRange(), 48);
        EXPECT_TRUE (MPE().UsesPitchBend());
    }
}

TEST_F (MPEManagerTest, ThePitchBendRangeIsLimitedAndItsUndoKeepsTheOldState)
{
    // The range is kept within 2..96: 100 becomes 96 here, and 1 becomes 2 further down. The
    // module is sent the limited number.
    MPE().SetPitchBendRange (100, true, true);
    EXPECT_EQ (MPE().GetPitchBendRange(), 96);
    EXPECT_EQ (Undo().getUndoDescription(), "Set MPE Pitch Range");
    EXPECT_EQ (module.events.back(), (EventModule::Event { RangeChanged, 96.0 }));
    MPE().SetPitchBendRange (1, false, false);
    EXPECT_EQ (MPE().GetPitchBendRange(), 2);

    // The current range while pitch bend is used records nothing.
    Undo().clearUndoHistory();
    MPE().SetPitchBendRange (2, true, true);
    EXPECT_FALSE (Undo().canUndo());

    MPE().SetPitchBendRange (24, false, false);
    module.events.clear();
    // Switched off, pitch bend is reported to the module as range 0, while the manager keeps its
    // 24 for switching on again.
    MPE().SetUsesPitchBend (false, true, true);
    EXPECT_EQ (Undo().getUndoDescription(), "Use MPE Pitch Range");
    EXPECT_EQ (module.events, (std::vector<EventModule::Event> { { RangeChanged, 0.0 } }));
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (module.events.back(), (EventModule::Event { RangeChanged, 24.0 }));
    EXPECT_TRUE (MPE().UsesPitchBend());

    // Setting a range while pitch bend is off switches it on; undo switches it off again
    // and keeps the range it had.
    MPE().SetUsesPitchBend (false, false, false);
    MPE().SetPitchBendRange (36, true, true);
    EXPECT_EQ (MPE().GetPitchValue(), 36);
    // One undo must restore both things the call changed: the range from 36 to 24, and pitch bend
    // from on to off.
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (MPE().GetPitchBendRange(), 24);
    EXPECT_FALSE (MPE().UsesPitchBend());
    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (MPE().GetPitchValue(), 36);
}

TEST_F (MPEManagerTest, PitchValuesSwitchPitchBendAndLimitTheRange)
{
    // The last field tells whether the module must get exactly one event or none.
    struct Case { int value; int range; bool used; bool tellsModule; };
    // In order, each from the state the one before left.
    const Case cases[] = {
        { 120, 96, true,  true  },
        { 96,  96, true,  false },
        { 0,   96, false, true  },
        { 0,   96, false, false },
        { 96,  96, true,  true  },
        { 1,   2,  true,  true  },
        { -5,  2,  true,  true  },
    };
    for (const auto& c : cases)
    {
        module.events.clear();
        MPE().ApplyPitchValue (c.value);
        EXPECT_EQ (MPE().GetPitchBendRange(), c.range) << c.value;
        EXPECT_EQ (MPE().UsesPitchBend(), c.used) << c.value;
        EXPECT_EQ (module.events.size(), c.tellsModule ? 1u : 0u) << c.value;
    }
}

TEST_F (MPEManagerTest, TheModuleLearnsModeRangeAndLinksInThatOrder)
{
    MPE().SetUsesPitchBend (false, false, false);
    module.events.clear();
    MPE().SendStateToModule();
    EXPECT_EQ (module.events, (std::vector<EventModule::Event> { { ModeChanged, 0.0 }, { RangeChanged, 0.0 }, { LinksChanged, 0.0 } }));

    // The mode lasts as long as this object, so it has to live to the end of the test.
    const ScopedMPEMode on (true, true);
    MPE().SetUsesPitchBend (true, false, false);
    module.events.clear();
    MPE().SendStateToModule();
    EXPECT_EQ (module.events, (std::vector<EventModule::Event> { { ModeChanged, 1.0 }, { RangeChanged, 48.0 }, { LinksChanged, 0.0 } }));

    // Without a module object nothing is sent and everything else goes on.
    core.Module = nullptr;
    module.events.clear();
    // The link is made and kept although there is no module to tell.
    MPE().AssignControl (Control ("x"), 0, 0, 0);
    MPE().SendStateToModule();
    EXPECT_TRUE (module.events.empty());
    EXPECT_EQ (Links().size(), 1u);
}

//==============================================================================
TEST_F (MPEManagerTest, SortingFollowsTheTableColumns)
{
    auto& alpha = Control ("a", "Alpha");
    auto& zeta = Control ("z", "Zeta");
    auto& mid = Control ("m", "Mid");
    // Sets the fields the columns sort by. The maximum keeps its default.
    const auto link = [&] (PSComponent& control, int dimension, int polarity, int absolute, double min, double amount, float curve)
    {
        MPEAssignment record;
        record.dimension = dimension;
        record.polarity = polarity;
        record.absolute = absolute;
        record.min = min;
        record.amount = amount;
        record.curve = curve;
        MPE().SetAssignment (control, record, false);
    };
    link (alpha, MPEAssignment::TimbreY, 0, 1, 0.5, 1.0, 0.3f);
    link (zeta, MPEAssignment::PitchX, 1, 0, 0.0, 0.2, -0.5f);
    link (mid, MPEAssignment::PressureZ, 0, 0, 0.0, 0.7, 0.0f);

    struct Case { int column; bool forwards; std::vector<juce::String> order; };
    // The cases run one after another on the same list, so each starts from the order the last one
    // left, and equal links keep that order. Column 1 goes by name and column 2 by dimension, both
    // from the last to the first when sorted forwards: Zeta, Mid, Alpha, and Z, Y, X.
    const Case cases[] = {
        { 1, true,  { "z", "m", "a" } },
        { 1, false, { "a", "m", "z" } },
        { 2, true,  { "m", "a", "z" } },
        { 2, false, { "z", "a", "m" } },
        { 3, true,  { "z", "m", "a" } },     // relative first; the two relative links keep their order
        { 3, false, { "a", "z", "m" } },
        { 4, true,  { "m", "z", "a" } },     // relative: unipolar before bipolar; absolute last
        { 4, false, { "a", "z", "m" } },
        { 5, true,  { "m", "z", "a" } },     // relative by amount, larger first
        { 5, false, { "a", "z", "m" } },
        { 6, true,  { "z", "m", "a" } },     // smaller curve first
        { 6, false, { "a", "m", "z" } },
        { 9, true,  { "a", "m", "z" } },     // no such column: the order stays
    };
    for (const auto& c : cases)
    {
        MPE().SortAssignments (c.column, c.forwards);
        EXPECT_EQ (LinkedNames(), c.order) << "column " << c.column << (c.forwards ? " forwards" : " backwards");
    }

    // Links of the same polarity stay in their order, whichever way the column sorts.
    auto& other = Control ("o", "Other");
    // The new link joins at the end, giving a, m, z, o. Sorted by column 4, the unipolar relative
    // links m and o come first in that order, then the bipolar z, then the absolute a.
    link (other, MPEAssignment::PitchX, 0, 0, 0.0, 0.1, 0.0f);
    MPE().SortAssignments (4, true);
    EXPECT_EQ (LinkedNames(), (std::vector<juce::String> { "m", "o", "z", "a" }));
}

TEST_F (MPEManagerTest, DimensionNames)
{
    EXPECT_EQ (MPEManager::GetDimensionName (0, false), "X");
    EXPECT_EQ (MPEManager::GetDimensionName (1, true), "Y (Timbre)");
    EXPECT_EQ (MPEManager::GetDimensionName (2, true), "Z (Pressure)");
    EXPECT_EQ (MPEManager::GetDimensionName (0, true), "X (Pitch)");
    // Dimension 3 has no name, just like a number below 0: both give an empty text.
    EXPECT_EQ (MPEManager::GetDimensionName (3, true), "");
    EXPECT_EQ (MPEManager::GetDimensionName (-1, false), "");
}

TEST_F (MPEManagerTest, TheHighlightMarksCapableControlsOnlyInMPEMode)
{
    auto& capable = Control ("capable");
    auto& linked = Control ("linked");
    ModuleOf (capable).mpeAssignable = 1;
    ModuleOf (linked).mpeAssignable = 1;
    Link (linked, MPEAssignment::TimbreY, 0, 1, 0.0f);
    const auto paint = [&] (PSComponent& control)
    {
        // The image starts fully transparent, so any pixel that is not was painted by the overlay.
        juce::Image image (juce::Image::ARGB, 40, 30, true);
        juce::Graphics g (image);
        MPE().PaintMPEOverlay (g, control);
        return image;
    };
    // Looks at every pixel, since a single one would miss an outline or a small box.
    const auto isBlank = [] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    };

    MPE().SetShowHighlight (true);
    // MPE must be both offered and switched on. With either one missing, even a linked control
    // stays unpainted.
    for (const auto& [offered, mode] : { std::pair { false, true }, { true, false } })
    {
        const ScopedMPEMode setting (offered, mode);
        EXPECT_TRUE (isBlank (paint (linked))) << offered << mode;
    }

    const ScopedMPEMode on (true, true);
    MPE().SetShowHighlight (false);
    EXPECT_TRUE (isBlank (paint (linked)));
    MPE().SetShowHighlight (true);
    EXPECT_TRUE (isBlank (paint (Control ("not capable"))));

    // Capable: the whole control tinted half-transparent blue.
    const auto tinted = paint (capable);
    const auto blue = tinted.getPixelAt (20, 15);
    EXPECT_EQ (blue.getAlpha(), 128);
    // At alpha 128 the stored colour has about half its steps, and reading it back multiplies the
    // rounding error, hence the tolerance of 3.
    EXPECT_NEAR (blue.getRed(), 0x33, 3);   // stored premultiplied
    EXPECT_NEAR (blue.getGreen(), 0x55, 3);
    EXPECT_NEAR (blue.getBlue(), 0x9d, 3);

    // Linked: a yellow 26-pixel box with a black outline in the middle (the 38 x 28 inside
    // squared to 28 x 28, then shrunk to 26 x 26 at 7, 2).
    const auto marked = paint (linked);
    EXPECT_EQ (marked.getPixelAt (3, 15).getAlpha(), 128);
    // The outline's corners: the box starts at 7, 2 and is 26 pixels wide and high, so its last
    // pixel is at 7 + 25 = 32, 2 + 25 = 27.
    EXPECT_EQ (marked.getPixelAt (7, 2), juce::Colour (0xff000000));
    EXPECT_EQ (marked.getPixelAt (32, 27), juce::Colour (0xff000000));
    EXPECT_EQ (marked.getPixelAt (8, 3), juce::Colour (0xffffe600));
    // The columns just left and right of the box, 6 and 33, still show the plain tint, so the
    // outline does not spill over.
    EXPECT_EQ (marked.getPixelAt (6, 15).getAlpha(), 128);
    EXPECT_EQ (marked.getPixelAt (33, 15).getAlpha(), 128);
}

//==============================================================================
// The module sends expression values on its audio thread while the user edits links and
// the module deletes and re-creates controls on the message thread.
TEST_F (MPEManagerTest, TheAudioPathRunsWhileTheMessageThreadEditsAndDeletesControls)
{
    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };
    // Started before the first control exists, so the audio path also meets an empty list and the
    // very first link being added.
    std::thread audio ([&]
    {
        // The flag is read only between rounds. A round once begun is finished, so the thread
        // never ends between the reset and the values that follow it.
        while (! stop)
        {
            // The reset comes first, so every round sets the channels to 0 and then fills them
            // again for each dimension.
            for (const int dimension : { 3, 0, 1, 2 })
                for (int channel = 0; channel < 16; ++channel)
                    MPE().ApplyMPEValue (dimension, channel, channel / 16.0, -channel / 16.0, channel % 4 == 0);
            // Counted after the whole round, which the wait at the end depends on.
            ++rounds;
        }
    });

    auto& steady = Control ("steady");
    Link (steady, MPEAssignment::PitchX, 1, 0, 0.5f);
    for (int round = 0; round < 300; ++round)
    {
        // Seven names in turn, so undo steps that look for a control by name may find a later one
        // created under the same name.
        auto& control = Control (juce::String ("c" + juce::String (round % 7)).toRawUTF8());
        MPE().AssignControl (control, round % 3, round % 2, (round / 2) % 2);
        // Moves the link to another dimension while the audio thread may be sending values to the
        // old one.
        Link (control, (round + 1) % 3, 1, 0, -0.5f);
        if (round % 3 == 0)
            MPE().RemoveAssignment (control, true);
        if (round % 2 == 0)
            control.Destroy();
        if (round % 50 == 49)
            MPE().ClearAll (true);
        if (round % 10 == 0)
            Undo().undo();
        // Clearing removes this link too, and an undo may touch it, so it is set again at the end
        // of each pass.
        Link (steady, MPEAssignment::PitchX, 1, 0, 0.5f);
    }
    // At least one whole round of the audio path after the last edit.
    for (const int seen = rounds; rounds < seen + 2;)
        std::this_thread::yield();
    stop = true;
    // The values are plain numbers without a lock, so they are read only after the thread has
    // ended.
    audio.join();

    // The steady link got the bipolar values, shaped by its curve.
    EXPECT_DOUBLE_EQ (ModuleOf (steady).values[4], -std::pow (4 / 16.0, 1.0 / 1.5));
}
