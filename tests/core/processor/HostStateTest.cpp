// A state the host hands back may be damaged or forged: the processor must neither crash
// nor allocate what forged counts ask for, and must leave the instance as it was.
#include "support/ModuleFixture.h"
#include "editor/GuiManager.h"
#include "presets/PresetManager.h"
#include <optional>

namespace
{
    juce::MemoryBlock GoodState (PspluginAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // Writes the stream encoding of a tree by hand, so that its counts can lie.
    struct StreamWriter
    {
        // Each writer returns the object itself, so one chained expression lays out a whole stream
        // in the order the calls are read.
        StreamWriter& Name (const char* name) { out.writeString (name); return *this; }
        StreamWriter& Count (int count) { out.writeCompressedInt (count); return *this; }
        StreamWriter& Byte (int byte) { out.writeByte ((char) byte); return *this; }
        juce::MemoryBlock Block() const { return out.getMemoryBlock(); }
        juce::MemoryOutputStream out;
    };

    // Each level writes its name, no properties and one child, and the innermost no child: a depth
    // of 2 gives n 0 1, then n 0 0. The loop builds this without recursion, so the depth only
    // burdens whoever reads it.
    juce::MemoryBlock DeeplyNested (int depth)
    {
        StreamWriter writer;
        for (int level = 0; level < depth; ++level)
            writer.Name ("n").Count (0).Count (level + 1 < depth ? 1 : 0);
        return writer.Block();
    }

    // The claimed size is kept apart from the bytes so that the two can disagree: the negative
    // size case hands over a good block with -5.
    struct BadState
    {
        const char* what;
        juce::MemoryBlock bytes;
        int size;   // the size the host claims
    };

    std::vector<BadState> BadStates (const juce::MemoryBlock& good)
    {
        // A fixed seed gives the same garbage on every run, so a failure can be repeated.
        juce::Random random (20240607);
        juce::MemoryBlock garbage (4096);
        random.fillBitsRandomly (garbage.getData(), garbage.getSize());

        // The tree at the front stays whole, so a reader that stops at the tree's end would take
        // this for a good state.
        juce::MemoryBlock trailing (good);
        trailing.append ("extra", 5);

        const juce::MemoryBlock text ("not a saved state at all", 24);
        const auto half = juce::MemoryBlock (good.getData(), good.getSize() / 2);

        std::vector<BadState> states;
        const auto add = [&states] (const char* what, juce::MemoryBlock bytes, std::optional<int> size = {})
        {
            // The size has to be read before the next line moves the block away.
            const int claimed = size.value_or ((int) bytes.getSize());
            states.push_back ({ what, std::move (bytes), claimed });
        };
        add ("empty", {}, 0);
        add ("negative size", good, -5);
        add ("plain text", text);
        add ("random bytes", garbage);
        add ("truncated", half);
        add ("trailing bytes", trailing);
        add ("huge child count", StreamWriter().Name ("savedState").Count (0).Count (0x7fffffff).Block());
        add ("huge property count", StreamWriter().Name ("savedState").Count (0x7fffffff).Block());
        // One property whose value claims 2147483647 bytes while only two follow: a reader that
        // believed it would ask for about 2 GB.
        add ("huge block length", StreamWriter().Name ("savedState").Count (1).Name ("ModuleStateData")
                                      .Count (0x7fffffff).Byte (8).Byte (0).Block());
        add ("negative count", StreamWriter().Name ("savedState").Count (-1).Count (0).Block());
        add ("deep nesting", DeeplyNested (100000));
        return states;
    }
}

class HostStateTest : public ModuleFixture {};

TEST_F (HostStateTest, ABadStateIsLoggedAndLeavesTheModuleAlone)
{
    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    // Only what the host hands over counts, not the state the load applied.
    probe.events.clear();
    const auto good = GoodState (*processor);
    // A copy taken before the first bad load, because probe.state itself is what a load would
    // change.
    const std::vector<uint8_t> moduleState (probe.state);

    for (const auto& bad : BadStates (good))
    {
        // Only lines added by this load count; otherwise the first case's message would satisfy
        // all the later ones.
        const int linesBefore = log.Lines().size();
        processor->setStateInformation (bad.bytes.getData(), bad.size);

        EXPECT_EQ (CountEvents (probe, ModuleEvent::StateLoadBegin), 0) << bad.what;
        EXPECT_EQ (probe.state, moduleState) << bad.what;
        const auto newLines = log.Lines();
        bool logged = false;
        for (int i = linesBefore; i < newLines.size(); ++i)
            logged = logged || newLines[i].startsWith ("Host state was not restored: ");
        EXPECT_TRUE (logged) << bad.what;
        // The flag must be down again even though the load ended early.
        EXPECT_FALSE (processor->GetCore()->Gui->GetPresetManager().RestoringHostState) << bad.what;
    }

    // The instance still takes a good state.
    probe.state = { 'n', 'e', 'w' };
    // The new state is saved first and the old one put back, so the last check can pass only if
    // the load itself brought the bytes. The events were last cleared before the bad states, so
    // the count of 1 belongs to this load alone.
    auto changed = GoodState (*processor);
    probe.state = moduleState;
    processor->setStateInformation (changed.getData(), (int) changed.getSize());
    EXPECT_EQ (CountEvents (probe, ModuleEvent::StateLoadBegin), 1);
    EXPECT_EQ (probe.state, (std::vector<uint8_t> { 'n', 'e', 'w' }));
}

TEST_F (HostStateTest, ABadStateArrivingWithoutAModuleIsNotHandedBack)
{
    auto processor = MakeProcessor ("/nonexistent/module.so");
    ASSERT_EQ (processor->GetCore()->Module, nullptr);

    juce::ValueTree kept ("savedState");
    kept.setProperty ("ModuleStateData", juce::var (juce::MemoryBlock ("kept", 4)), nullptr);
    juce::MemoryOutputStream stream;
    kept.writeToStream (stream);
    // With no module to take it, the processor keeps this state and returns it when the host next
    // saves.
    processor->setStateInformation (stream.getData(), (int) stream.getDataSize());

    // A later damaged state neither replaces the kept one nor is kept itself.
    juce::ValueTree handedBack ("failedState");
    // Copies the content but not the type: what comes back is the kept tree renamed failedState,
    // and the comparison below includes the type.
    handedBack.copyPropertiesAndChildrenFrom (kept, nullptr);
    for (const auto& bad : BadStates (stream.getMemoryBlock()))
    {
        processor->setStateInformation (bad.bytes.getData(), bad.size);
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
        EXPECT_TRUE (tree.isEquivalentTo (handedBack)) << bad.what;
    }
}
