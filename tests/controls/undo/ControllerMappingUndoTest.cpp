// Undo steps of the MIDI mapping list: learning and unlearning undone and redone find the
// mapping of their own control even when another control shares its input, and a change
// is undone in place.
#include "support/MappingFixture.h"
#include "controls/undo/ControllerMappingUndo.h"

class ControllerMappingUndoTest : public MappingFixture
{
protected:
    juce::UndoManager& Undo() { return core.Gui->GetUndoManager(); }

    // As learning and unlearning record it: the change first, then its step.
    void Learn (const MappingData& data)
    {
        Undo().beginNewTransaction ("MIDI Learn");
        Manager().AddMapping (data);
        Undo().perform (new ControllerMappingUndo (core, ControllerMappingUndo::Addition, data));
    }

    void Unlearn (const MappingData& data)
    {
        Undo().beginNewTransaction ("Unlearn MIDI");
        Manager().RemoveMapping (data);
        Undo().perform (new ControllerMappingUndo (core, ControllerMappingUndo::Removal, data));
    }
};

TEST_F (ControllerMappingUndoTest, LearnAndUnlearnUndoneAndRedoneKeepTheOtherControlsMapping)
{
    auto& a = NamedControl ("A");
    auto& b = NamedControl ("B");
    const std::vector<std::pair<const char*, std::pair<MappingData, MappingData>>> rows {
        { "a shared controller", { MidiMapping (a, CC (7, 0, 1)), MidiMapping (b, CC (7, 0, 2)) } },
        { "a shared note", { MidiMapping (a, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 9)),
                             MidiMapping (b, juce::MidiMessage::noteOff (1, 60)) } },
        { "a shared key", { KeyMapping (a, 'Q'), KeyMapping (b, 'Q', 0.5, 1.0) } },
    };

    for (const auto& [what, mappings] : rows)
    {
        SCOPED_TRACE (what);
        const auto& [mappingOfA, mappingOfB] = mappings;
        Manager().ClearMappings (false);
        Undo().clearUndoHistory();

        // B's mapping came with the preset; A learns the same input, then B is unlearnt.
        Manager().AddMapping (mappingOfB);
        Learn (mappingOfA);
        EXPECT_EQ (MappedNames(), juce::StringArray ({ "B", "A" }));
        Unlearn (mappingOfB);
        EXPECT_EQ (MappedNames(), juce::StringArray ({ "A" }));

        ASSERT_TRUE (Undo().undo());
        EXPECT_EQ (MappedNames(), juce::StringArray ({ "A", "B" }));
        ASSERT_TRUE (Undo().undo());
        EXPECT_EQ (MappedNames(), juce::StringArray ({ "B" }));
        EXPECT_EQ (Manager().GetMappingData (0), mappingOfB);

        ASSERT_TRUE (Undo().redo());
        EXPECT_EQ (MappedNames(), juce::StringArray ({ "B", "A" }));
        ASSERT_TRUE (Undo().redo());
        EXPECT_EQ (MappedNames(), juce::StringArray ({ "A" }));
        EXPECT_EQ (Manager().GetMappingData (0), mappingOfA);
    }
}

TEST_F (ControllerMappingUndoTest, AChangeIsUndoneAndRedoneInPlace)
{
    auto& a = NamedControl ("A");
    auto& b = NamedControl ("B");
    const auto before = MidiMapping (a, CC (7, 0), 0.0, 1.0, 0.0, true);
    const auto after = MidiMapping (a, CC (9, 0), 0.8, 0.2, -0.5, false);
    Manager().AddMapping (before);
    Manager().AddMapping (MidiMapping (b, CC (8, 0)));

    // The table has already changed the mapping when it records the step.
    Undo().beginNewTransaction ("Mapped MIDI Control Changed");
    Manager().UpdateMapping (after);
    auto* step = new ControllerMappingUndo (core, before, after);
    EXPECT_EQ (step->getSizeInUnits(), 104);
    Undo().perform (step);
    EXPECT_EQ (Manager().GetMappingData (0), after);

    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (Manager().GetNumMappings(), 2);
    EXPECT_EQ (Manager().GetMappingData (0), before);
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "A", "B" }));

    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (Manager().GetMappingData (0), after);
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "A", "B" }));
}

TEST_F (ControllerMappingUndoTest, AddingTheStepChangesNothing)
{
    auto& a = NamedControl ("A");
    Undo().beginNewTransaction ("MIDI Learn");
    Undo().perform (new ControllerMappingUndo (core, ControllerMappingUndo::Addition, MidiMapping (a, CC (7, 0))));
    Undo().beginNewTransaction ("Unlearn MIDI");
    Undo().perform (new ControllerMappingUndo (core, ControllerMappingUndo::Removal, MidiMapping (a, CC (7, 0))));
    EXPECT_EQ (Manager().GetNumMappings(), 0);
    EXPECT_EQ (Undo().getUndoDescription(), "Unlearn MIDI");

    // Undoing the removal brings the mapping back; undoing the addition takes it away.
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "A" }));
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (Manager().GetNumMappings(), 0);
}
