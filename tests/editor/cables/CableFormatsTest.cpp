// The preset's "cables" child written in its place and read back, plain jacks included, every
// kind of bad entry skipped with one log line, and the editor's cable state in the host state.
#include "support/CableFixture.h"
#include "support/ModuleFixture.h"
#include "editor/cables/CableFormats.h"
#include "editor/GuiManager.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "support/StringArrayPrinter.h"

// Builds cable lists by hand or saves them from live cables, loads them into the cable manager,
// and compares the resulting cables, jacks and log lines. Jacks are found by name, with an index
// that picks one jack of a multijack, so each test makes its named jacks before it loads. Loading
// adds to the cables already there, which is why tests clear them between loads. The last test
// leaves the cables aside and takes the display settings through the editor's saved state.
class CableFormatsTest : public CableFixture
{
protected:
    // Every entry gets the type "cable_0", even when a list holds several; the loader reads them
    // all, so it does not depend on the number in the name. A void colour leaves the property out
    // altogether, which is how a missing colour is tested.
    static juce::ValueTree Entry (const juce::String& name1, int index1, const juce::String& name2, int index2,
                                  const juce::var& colour = {})
    {
        juce::ValueTree entry ("cable_0");
        entry.setProperty (CableFormats::Jack1Name, name1, nullptr);
        entry.setProperty (CableFormats::Jack1Index, index1, nullptr);
        entry.setProperty (CableFormats::Jack2Name, name2, nullptr);
        entry.setProperty (CableFormats::Jack2Index, index2, nullptr);
        if (! colour.isVoid())
            entry.setProperty (CableFormats::Colour, colour, nullptr);
        return entry;
    }

    static juce::ValueTree ListOf (std::initializer_list<juce::ValueTree> entries)
    {
        juce::ValueTree list (CableFormats::CableListType);
        for (const auto& entry : entries)
            list.appendChild (entry, nullptr);
        return list;
    }

    // Matching only the start lets a test count one kind of message whatever names follow it.
    int LinesStartingWith (const juce::String& start) const
    {
        int count = 0;
        for (const auto& line : log.Lines())
            count += line.startsWith (start) ? 1 : 0;
        return count;
    }

    ScopedShellLog shellLog;
    LogCapture log;
};

TEST_F (CableFormatsTest, CablesRoundTripWithPlainJacksByName)
{
    // The fourth-argument bounds only place the jacks; the second argument decides what may be
    // joined. Here 0 pairs with 1 and 4 with 5, while a later test sees 0 with 0 and 4 with 1
    // refused.
    auto& synth = MakeMultiJack ("synth out", 0, 6);
    auto& filter = MakeMultiJack ("filter in", 1, 6, { 200, 0, 40, 40 });
    auto& plainOut = MakeJack ("lfo out", 4, { 0, 200, 40, 40 });
    auto& plainIn = MakeJack ("pitch in", 5, { 200, 200, 40, 40 });
    const juce::Colour colours[] { juce::Colour (0xff102030), juce::Colour (0xfff0eb26), juce::Colour (0xff00ff00) };
    Cables().ConnectCable (synth.GetJack (0)->GetHandle(), filter.GetJack (3)->GetHandle(), false, &colours[0]);
    Cables().ConnectCable (plainOut.GetHandle(), plainIn.GetHandle(), false, &colours[1]);
    // This cable starts at the filter and ends at the synth, the reverse of the first one, so the
    // reload below shows that the direction is kept.
    Cables().ConnectCable (filter.GetJack (1)->GetHandle(), synth.GetJack (5)->GetHandle(), false, &colours[2]);

    // The caller makes the list node and the manager only fills it with children.
    juce::ValueTree list (CableFormats::CableListType);
    Cables().SaveCablesToValueTree (list);
    ASSERT_EQ (list.getNumChildren(), 3);
    const auto first = list.getChild (0);
    EXPECT_EQ (first.getType().toString(), "cable_0");
    EXPECT_EQ (first[CableFormats::Jack1Name].toString(), "synth out");
    EXPECT_EQ ((int) first[CableFormats::Jack1Index], 0);
    EXPECT_EQ (first[CableFormats::Jack2Name].toString(), "filter in");
    EXPECT_EQ ((int) first[CableFormats::Jack2Index], 3);
    EXPECT_EQ (first[CableFormats::Colour].toString(), "ff102030");
    EXPECT_EQ (list.getChild (1)[CableFormats::Jack1Name].toString(), "lfo out");
    // An index of -1 marks a plain jack, which tells the loader to look for the name among single
    // jacks and not among multijacks.
    EXPECT_EQ ((int) list.getChild (1)[CableFormats::Jack1Index], -1);
    // The number in the type is the cable's place in the list, counted from 0.
    EXPECT_EQ (list.getChild (2).getType().toString(), "cable_2");

    // With the live cables gone, whatever is found afterwards must have come from the list.
    Cables().RemoveAllCables();
    Cables().LoadCablesFromValueTree (list);
    ASSERT_EQ (Cables().GetCables().size(), 3);
    EXPECT_EQ (synth.GetJack (0)->GetCable()->GetEndJack(), filter.GetJack (3));
    EXPECT_EQ (synth.GetJack (0)->GetCable()->GetColor(), colours[0]);
    // Both ends point to one shared cable object.
    EXPECT_EQ (plainOut.GetCable(), plainIn.GetCable());
    ASSERT_NE (plainOut.GetCable(), nullptr);
    EXPECT_EQ (plainOut.GetCable()->GetColor(), colours[1]);
    EXPECT_EQ (filter.GetJack (1)->GetCable()->GetEndJack(), synth.GetJack (5));
    EXPECT_EQ (LinesStartingWith ("Failed"), 0);
}

TEST_F (CableFormatsTest, APresetCarriesItsCablesBeforeItsMappings)
{
    Connect (MakeJack ("lfo out", 0), MakeJack ("pitch in", 1, { 200, 0, 40, 40 }));
    juce::ValueTree tree (PresetFile::RootType);
    ASSERT_TRUE (core.Gui->GetPresetManager().SavePresetToValueTree (tree, PresetInfo(), false, false));
    juce::StringArray children;
    for (const auto& child : tree)
        children.add (child.getType().toString());
    // The whole list is compared, so a new child or a changed order in the preset fails here.
    EXPECT_EQ (children, juce::StringArray ({ "pd", "mpe", "cables", "mappings" }));
    EXPECT_EQ (tree.getChildWithName (PresetFile::CablesType).getNumChildren(), 1);
}

TEST_F (CableFormatsTest, ColoursComeFromTheirHexDigitsAlwaysOpaque)
{
    MakeMultiJack ("synth out", 0, 6);
    MakeMultiJack ("filter in", 1, 6);
    // A colour that no stored value gives, so that a fallback to the current cable colour can be
    // recognised.
    Cables().SetCableColor (false, juce::Colour (0xff445566));
    struct Case { juce::var stored; juce::uint32 expected; };
    // Characters that are not hex digits are skipped: "zz1x2" leaves 1 and 2, giving 0x12, and the
    // alpha is then set to ff. In "00ff0000" the stored alpha of 00 is replaced in the same way.
    const Case cases[] { { "ff0000", 0xffff0000 }, { "00ff0000", 0xffff0000 }, { "zz1x2", 0xff000012 },
                         { juce::var(), 0xff445566 }, { "", 0xff445566 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.toString());
        // Without this the next entry would join two jacks that already share a cable, be refused
        // as a duplicate, and leave the previous case's colour in place.
        Cables().RemoveAllCables();
        Cables().LoadCablesFromValueTree (ListOf ({ Entry ("synth out", 0, "filter in", 0, c.stored) }));
        ASSERT_EQ (Cables().GetCables().size(), 1);
        EXPECT_EQ (Cables().GetCables()[0]->GetColor(), juce::Colour (c.expected));
    }
}

TEST_F (CableFormatsTest, AnIndexBeyondTheJacksGrowsTheMultiJackWithinItsLimit)
{
    auto& synth = MakeMultiJack ("synth out", 0, 3);
    auto& filter = MakeMultiJack ("filter in", 1, 6);
    Cables().LoadCablesFromValueTree (ListOf ({ Entry ("synth out", 5, "filter in", 0) }));
    // Index 5 needs six jacks, so the multijack grows from 3 to exactly 6.
    EXPECT_EQ (synth.GetNumJacks(), 6);
    ASSERT_NE (synth.GetJack (5)->GetCable(), nullptr);
    EXPECT_EQ (synth.GetJack (5)->GetCable()->GetEndJack(), filter.GetJack (0));

    // A crafted index asks the module for no jack at all.
    module.calls.clear();
    Cables().LoadCablesFromValueTree (ListOf ({ Entry ("filter in", 40000000, "synth out", 1),
                                                Entry ("filter in", -7, "synth out", 1) }));
    // Both the huge and the negative index are refused before any growth. The recorded calls were
    // cleared just before, so an empty list means the module was not asked. The one cable counted
    // below is left from the first load.
    EXPECT_EQ (filter.GetNumJacks(), 6);
    EXPECT_TRUE (module.calls.isEmpty());
    EXPECT_EQ (Cables().GetCables().size(), 1);
}

TEST_F (CableFormatsTest, EachBadEntryIsSkippedWithOneLogLine)
{
    MakeMultiJack ("synth out", 0, 6);
    MakeMultiJack ("filter in", 1, 6);
    MakeMultiJack ("other out", 0, 6);
    MakeJack ("lfo out", 4);
    // One line each, naming both ends where a jack cannot be found.
    struct Case { juce::ValueTree entry; const char* line; };
    // The first three entries fail at the lookup: an index of 0 or more searches the multijacks,
    // -1 the plain jacks, and the message says which. The next two find both jacks but may not
    // join them, and the last asks for an index past the multijack's limit.
    const Case cases[] {
        { Entry ("nowhere", 0, "filter in", 0), "Failed to connect cable (nowhere) to (filter in): could not find multijack nowhere." },
        { Entry ("synth out", 0, "nowhere", 2), "Failed to connect cable (synth out) to (nowhere): could not find multijack nowhere." },
        { Entry ("no such jack", -1, "filter in", 0), "Failed to connect cable (no such jack) to (filter in): could not find jack no such jack." },
        { Entry ("synth out", 1, "other out", 1), "Jacks input/outputs don't match!" },
        { Entry ("lfo out", -1, "filter in", 2), "Jacks input/outputs don't match!" },
        { Entry ("synth out", 99, "filter in", 0), "Failed to connect cable (synth out) to (filter in): jack index 99 out of range on multijack synth out." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        // A capture for this case alone, so the exact comparison below fails on a second line as
        // well as on a missing one.
        LogCapture one;
        Cables().LoadCablesFromValueTree (ListOf ({ c.entry }));
        EXPECT_EQ (Cables().GetCables().size(), 0);
        EXPECT_EQ (one.Lines(), juce::StringArray (c.line));
    }

    // A second cable on the same two jacks is a duplicate.
    Cables().LoadCablesFromValueTree (ListOf ({ Entry ("synth out", 0, "filter in", 0), Entry ("synth out", 0, "filter in", 0) }));
    // The first entry's cable stays; only the second entry is turned away.
    EXPECT_EQ (Cables().GetCables().size(), 1);
    EXPECT_EQ (LinesStartingWith ("Jacks already have a cable."), 1);

    // A missing or empty list restores nothing.
    Cables().RemoveAllCables();
    // An invalid tree must be accepted as quietly as a valid one without children.
    Cables().LoadCablesFromValueTree ({});
    Cables().LoadCablesFromValueTree (ListOf ({}));
    EXPECT_EQ (Cables().GetCables().size(), 0);
}

TEST_F (CableFormatsTest, TheEditorStateKeepsHowCablesAreShown)
{
    Cables().SetTransparency (0.35f);
    Cables().SetCableColor (false, juce::Colour (0x80123456));
    Cables().SetShowCables (false);
    juce::ValueTree state ("savedState");
    // The settings go into a child of the given state, so the same parent can be handed back for
    // loading.
    Cables().SaveStateToValueTree (state);
    const auto tree = state.getChildWithName (CableFormats::StateType);
    ASSERT_TRUE (tree.isValid());
    // The alpha of 80 survives here, whereas a cable's own colour in a preset is made opaque on
    // loading.
    EXPECT_EQ (tree[CableFormats::CableColor].toString(), "80123456");

    // Each setting is moved away from its saved value, random colour included, so that the checks
    // after loading cannot pass on values that were simply never changed.
    Cables().SetTransparency (0.9f);
    Cables().SetCableColor (true, juce::Colours::white);
    Cables().SetShowCables (true);
    Cables().LoadStateFromValueTree (state);
    EXPECT_NEAR (Cables().GetTransparency(), 0.35f, 1e-6f);
    EXPECT_FALSE (Cables().IsRandomColor());
    EXPECT_EQ (Cables().GetCableColor(), juce::Colour (0x80123456));
    EXPECT_FALSE (Cables().IsShowingCables());

    // Out-of-range opacity is clamped; a missing colour is the default yellow; a missing
    // "ShowCables" keeps the current setting.
    juce::ValueTree partial ("savedState");
    juce::ValueTree child (CableFormats::StateType);
    // Only the opacity is stored, and 1.7 must come back as 1.0.
    child.setProperty (CableFormats::TransparencyLevel, 1.7, nullptr);
    partial.appendChild (child, nullptr);
    Cables().LoadStateFromValueTree (partial);
    EXPECT_FLOAT_EQ (Cables().GetTransparency(), 1.0f);
    // The missing colour does not keep 0x80123456 from the load before; it goes back to the
    // default.
    EXPECT_EQ (Cables().GetCableColor(), juce::Colour (0xfff0eb26));
    // Still false from the first load, which shows that this setting was left alone.
    EXPECT_FALSE (Cables().IsShowingCables());
}
