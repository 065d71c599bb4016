// The preset file: its bytes against a fixture written from the format's encoding rules,
// every field written and read back, what a load tolerates and what it refuses, and the
// preset identity.
#include "midi/mpe/MPETestFixture.h"
#include "midi/mpe/MPEStateTree.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "support/ScopedStandaloneWrapper.h"
#include "support/TreeNames.h"
#include "ZenthaTestPaths.h"

namespace
{
    // Hexadecimal bytes with '#' comments, as the fixtures in this folder are written.
    juce::MemoryBlock ReadHexFixture (const juce::String& fileName)
    {
        // A fixture that cannot be opened loads as an empty string and gives an empty block, so a
        // caller has to check the size before it compares bytes.
        juce::MemoryBlock bytes;
        const auto file = juce::File (ZENTHA_TESTS_DIR).getChildFile ("presets").getChildFile (fileName);
        for (auto line : juce::StringArray::fromLines (file.loadFileAsString()))
        {
            // A line without '#' is kept whole; a line that starts with one becomes empty and adds
            // no bytes.
            line = line.upToFirstOccurrenceOf ("#", false, false);
            // Two spaces in a row give an empty token between them. Read as a number it would be 0
            // and put a zero byte into the block, so empty words are skipped.
            for (const auto& word : juce::StringArray::fromTokens (line, " \t", ""))
                if (word.isNotEmpty())
                {
                    // One word is one byte: "6d 61 # text" adds 0x6d and 0x61. The cast keeps the
                    // low eight bits, so a longer word still adds a single byte.
                    const auto byte = (juce::uint8) word.getHexValue32();
                    bytes.append (&byte, 1);
                }
        }
        return bytes;
    }

    juce::String Hex (const juce::MemoryBlock& block)
    {
        // Two digits a byte with spaces between them, so that a failed comparison prints both
        // blocks as readable text.
        return juce::String::toHexString (block.getData(), (int) block.getSize());
    }

    PresetInfo WarmPad()
    {
        // The identity is made anew in each call, so a file that held it could not match the fixed
        // bytes of a fixture. The shown name differs from the name to tell which of the two a load
        // brings back.
        PresetInfo preset;
        preset.collection = "User Presets";
        preset.category = "Pads";
        preset.name = "Warm Pad";
        preset.displayName = "Warm Pad (shown)";
        preset.location = "/presets/User Presets/Pads/Warm Pad.zenthapreset";
        preset.keywords = "soft";
        preset.presetID = PresetInfo::NewPresetID();
        preset.presetType = PresetInfo::InstrumentPreset;
        return preset;
    }

    // A stream that says it is longer than any preset may be, and has nothing to give.
    class HugeStream : public juce::InputStream
    {
    public:
        // The cast comes before the shift because 1 << 40 does not fit a 32-bit int. The result is
        // 1 TiB, far above the 64 MiB a load accepts.
        juce::int64 getTotalLength() override { return (juce::int64) 1 << 40; }
        bool isExhausted() override { return false; }
        // Counts the calls and delivers nothing. The stream does not report its end either, so
        // only its length can tell a loader to give up, and the counter shows whether it tried to
        // read first.
        int read (void*, int) override { ++reads; return 0; }
        juce::int64 getPosition() override { return 0; }
        bool setPosition (juce::int64) override { return true; }
        int reads = 0;
    };
}

// The helpers pass a preset through memory, so between writing and loading a test can cut the
// bytes, extend them or build them by hand without a preset file on disk.
class PresetFileTest : public MPEFixture
{
protected:
    PresetManager& Presets() { return core.Gui->GetPresetManager(); }

    juce::MemoryBlock Written (const PresetInfo& preset)
    {
        juce::MemoryOutputStream out;
        // EXPECT rather than ASSERT, as a fatal assertion cannot stand in a function that returns
        // a value. After a failed write the test goes on with whatever bytes were written.
        EXPECT_TRUE (Presets().WritePresetFile (out, preset));
        return out.getMemoryBlock();
    }

    bool LoadBytes (const juce::MemoryBlock& bytes)
    {
        // The stream refers to the caller's block without copying it, so the block must outlive
        // the load.
        juce::MemoryInputStream in (bytes, false);
        return Presets().LoadPresetFromStream (in, false);
    }

    // Two links and a pitch-bend range, to see whether a load touched the MPE state.
    void MakeSomeState()
    {
        // The last two arguments are swapped between the two links, so a load that mixed them up
        // would not give the same links back.
        MPE().AssignControl (Control ("cutoff"), MPEAssignment::TimbreY, 0, 1);
        MPE().AssignControl (Control ("drive"), MPEAssignment::PressureZ, 1, 0);
        // 12 differs from the 48 that a load without MPE state leaves behind, so the range tells a
        // refused load from an accepted one.
        MPE().SetPitchBendRange (12, false, false);
    }

    static juce::ValueTree PresetTree (const juce::String& rootType = "main")
    {
        // The least that a load accepts: a root with an empty "pd" child. The root's type is a
        // parameter because a load does not depend on it.
        juce::ValueTree tree (rootType);
        tree.appendChild (juce::ValueTree (PresetFile::PanelStateType), nullptr);
        return tree;
    }
};

//==============================================================================
TEST_F (PresetFileTest, TheFileIsExactlyTheFixturesBytes)
{
    core.Tempo = 120.0;
    const auto preset = WarmPad();
    const auto bytes = Written (preset);
    const auto expected = ReadHexFixture ("EmptyInstance.zenthapreset.hex");
    // Stops at a fixture that was not found or came out nearly empty, instead of reporting a
    // mismatch of every byte.
    ASSERT_GT (expected.getSize(), 200u);
    EXPECT_EQ (Hex (bytes), Hex (expected));

    // The identity, the place and the shown name are not part of the file.
    const auto text = bytes.toString();
    for (const auto& absent : { preset.presetID, preset.location, preset.displayName, preset.collection, preset.category })
        EXPECT_FALSE (text.contains (absent)) << absent;
}

TEST_F (PresetFileTest, EveryFieldIsWrittenInOrderAndReadBack)
{
    // Lives until the end of the test, so it covers both the writing and the loading. Without it
    // the load would leave the tempo alone and the check for 98.5 would fail.
    const ScopedStandaloneWrapper standalone;
    MakeSomeState();
    MPE().SetUsesPitchBend (false, false, false);
    // 98.5 has an exact binary form and is stored as a double, so it can be compared below without
    // a tolerance.
    core.Tempo = 98.5;
    auto preset = WarmPad();
    // The umlaut takes two bytes in UTF-8, so the keywords come back intact only if writing and
    // reading agree on the encoding.
    preset.keywords = juce::String::fromUTF8 ("weich, w\xc3\xa4rmer");
    preset.presetType = PresetInfo::EffectPreset;
    // Taken before the state is cleared below; the links that the load brings back are compared
    // with this copy.
    const auto links = Links();
    const auto bytes = Written (preset);

    // The layout, read by JUCE's own reader.
    const auto tree = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    EXPECT_EQ (tree.getType().toString(), "main");
    // The comparison includes the order, so a property written earlier or later than here fails
    // just as a missing one does.
    EXPECT_EQ (PropertyNames (tree),
               juce::StringArray ({ "preset_File_Version", "presetName", "presetType", "optionalKeywords", "standaloneTempo" }));
    EXPECT_EQ (ChildTypes (tree), juce::StringArray ({ "pd", "mpe", "mappings" }));
    EXPECT_TRUE (tree["standaloneTempo"].isDouble());
    EXPECT_EQ (tree.getChildWithName ("mpe").getChildWithName ("controls").getNumChildren(), 2);
    // The category is not in the file; after the write the manager holds it here.
    EXPECT_EQ (Presets().savedCategory, "Pads");

    // Another state, then the file again.
    MPE().ClearAll (false);
    // Tempo, keywords and type get values other than those in the file, so a field that the load
    // left untouched cannot pass for one it read.
    core.Tempo = 140.0;
    Presets().loadedKeywords = "other";
    Presets().loadedPresetType = 0;
    ASSERT_TRUE (LoadBytes (bytes));

    EXPECT_EQ (Presets().CurrentPreset.name, "Warm Pad");
    // The file holds only the name, so the shown name becomes "Warm Pad" and the "(shown)" of the
    // written preset is lost.
    EXPECT_EQ (Presets().CurrentPreset.displayName, "Warm Pad");
    EXPECT_EQ (Presets().loadedPresetType, PresetInfo::EffectPreset);
    EXPECT_EQ (Presets().loadedKeywords, preset.keywords);
    EXPECT_EQ (core.Tempo, 98.5);
    EXPECT_EQ (MPE().GetPitchBendRange(), 12);
    EXPECT_FALSE (MPE().UsesPitchBend());
    const auto read = Links();
    // Fatal, because the loop indexes both lists with one counter.
    ASSERT_EQ (read.size(), links.size());
    // Compares these four fields of a link and no others. The parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ ((std::tuple { read[i].controlName, read[i].dimension, read[i].polarity, read[i].absolute }),
                   (std::tuple { links[i].controlName, links[i].dimension, links[i].polarity, links[i].absolute }));
    // A flag left set would make the manager refuse the next file. The load must also leave
    // nothing for the user to undo.
    EXPECT_FALSE (Presets().loadingPreset);
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (PresetFileTest, SavingCanClearTheModifiedFlag)
{
    // Marked as modified once; the first save below must leave the mark and the second must clear
    // it, so their order matters.
    core.Gui->SetDirty (true, false);
    juce::ValueTree tree ("main");
    Presets().SavePresetToValueTree (tree, WarmPad(), false, false);
    EXPECT_TRUE (core.Gui->IsDirty());
    // A different root type shows that the three children are added to whatever tree is handed in.
    juce::ValueTree again ("pt");
    Presets().SavePresetToValueTree (again, WarmPad(), true, true);
    EXPECT_FALSE (core.Gui->IsDirty());
    EXPECT_EQ (ChildTypes (again), juce::StringArray ({ "pd", "mpe", "mappings" }));
}

//==============================================================================
TEST_F (PresetFileTest, VersionsAndNamesAreReadAsTheyComeWithTheirLogLines)
{
    struct Case
    {
        const char* what;
        juce::var version;      // void: none
        juce::var name;
        juce::StringArray lines;
    };
    // Version 0 and the text "x", which JUCE converts to the number 0, load without a version
    // line. An empty name loads without a name line, just as a missing one does.
    const Case cases[] = {
        { "version 1 and a name", 1,  "Bass",  { "Loading preset with version 1", "Loading preset with name Bass" } },
        { "a later version",      2,  "Bass",  { "Loading preset with version 2", "Loading preset with name Bass" } },
        { "version 0",            0,  "Bass",  { "Loading preset with name Bass" } },
        { "no version, no name",  {}, {},      {} },
        { "a text as version",    "x", "",     {} },
    };
    for (const auto& c : cases)
    {
        auto tree = PresetTree();
        if (! c.version.isVoid())
            tree.setProperty (PresetFile::VersionKey, c.version, nullptr);
        if (! c.name.isVoid())
            tree.setProperty (PresetFile::NameKey, c.name, nullptr);
        // A load without a name must empty both fields; "previous" would remain if it skipped
        // them.
        Presets().CurrentPreset.name = Presets().CurrentPreset.displayName = "previous";

        const LogCapture caseLog;
        EXPECT_TRUE (Presets().LoadPreset (tree, false)) << c.what;
        // The table lists only what differs between cases. For version 1 with a name the full log
        // is four lines: ENTER, version, name, EXIT.
        auto expected = c.lines;
        expected.insert (0, "LoadPreset() ENTER");
        expected.add ("LoadPreset() EXIT");
        EXPECT_EQ (caseLog.Lines(), expected) << c.what;
        // A void value converts to an empty string, so the case without a name expects an empty
        // name here.
        EXPECT_EQ (Presets().CurrentPreset.name, c.name.toString()) << c.what;
        EXPECT_EQ (Presets().CurrentPreset.displayName, c.name.toString()) << c.what;
    }
}

TEST_F (PresetFileTest, TheStoredTempoAppliesOnlyInTheStandaloneProgramAndWithinItsBounds)
{
    struct Case { juce::var tempo; bool standalone; double expected; };
    // Both ends of the range, 1 and 450, are accepted, and so is a whole number stored as an
    // integer. A tempo outside is ignored and not clamped: 450.5 leaves 77, not 450.
    const Case cases[] = {
        { 450.0, true, 450.0 },
        { 1.0, true, 1.0 },
        { 120, true, 120.0 },
        { 450.5, true, 77.0 },
        { 0.5, true, 77.0 },
        { -120.0, true, 77.0 },
        { std::nan (""), true, 77.0 },
        { std::numeric_limits<double>::infinity(), true, 77.0 },
        { "fast", true, 77.0 },
        { {}, true, 77.0 },
        { 120.0, false, 77.0 },
    };
    for (const auto& c : cases)
    {
        auto tree = PresetTree();
        if (! c.tempo.isVoid())
            tree.setProperty (PresetFile::TempoKey, c.tempo, nullptr);
        // 77 is a valid tempo that no case stores, so finding it afterwards means that the load
        // did not set one.
        core.Tempo = 77.0;
        {
            // The optional makes the wrapper only for the standalone cases, and the inner block
            // ends it before the next case, which may be a plug-in one.
            std::optional<ScopedStandaloneWrapper> standalone;
            if (c.standalone)
                standalone.emplace();
            // A tempo that cannot be used does not make the load fail.
            ASSERT_TRUE (Presets().LoadPreset (tree, false));
        }
        EXPECT_EQ (core.Tempo, c.expected) << c.tempo.toString() << (c.standalone ? " standalone" : " plug-in");
    }
}

TEST_F (PresetFileTest, ChildrenAreOptionalExceptThePanelState)
{
    MakeSomeState();
    core.Gui->SetDirty (true, false);

    // Any root type loads; without "mpe" the links are cleared and stay so.
    ASSERT_TRUE (Presets().LoadPreset (PresetTree ("framework"), false));
    EXPECT_TRUE (Links().empty());
    // The range of 12 set above is gone as well, not only the links.
    EXPECT_EQ (MPE().GetPitchValue(), 48);
    EXPECT_FALSE (core.Gui->IsDirty());

    // Without "pd": refused with one log line before anything changes.
    MakeSomeState();
    // The load above cleared the links and the flag, so both are set again to show that the
    // refused load keeps them.
    core.Gui->SetDirty (true, false);
    Presets().CurrentPreset.name = "kept";
    juce::ValueTree noPanel ("main");
    noPanel.setProperty (PresetFile::NameKey, "Other", nullptr);
    // With an "mpe" child present, a load that applied the MPE state before looking for "pd" would
    // clear the links and be noticed.
    noPanel.appendChild (juce::ValueTree (MPEStateTree::Type), nullptr);
    // Forgets the events of the setup, so any event found later comes from the refused load.
    module.events.clear();

    const LogCapture caseLog;
    EXPECT_FALSE (Presets().LoadPreset (noPanel, false));
    EXPECT_EQ (caseLog.Lines(), juce::StringArray ("Unable to load preset: it holds no control states (\"pd\")"));
    EXPECT_EQ (LinkedNames(), (std::vector<juce::String> { "cutoff", "drive" }));
    EXPECT_EQ (MPE().GetPitchValue(), 12);
    EXPECT_TRUE (core.Gui->IsDirty());
    EXPECT_EQ (Presets().CurrentPreset.name, "kept");
    EXPECT_TRUE (module.events.empty());
    EXPECT_FALSE (Presets().LoadPreset (juce::ValueTree(), false));
}

TEST_F (PresetFileTest, BadFilesAreRefusedWithOneLogLineAndChangeNothing)
{
    core.Tempo = 120.0;
    const auto good = Written (WarmPad());
    // Takes ints because character literals and values above 0x7f go into one list; each is cut to
    // a byte when it is appended.
    const auto bytesOf = [] (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (const int v : values)
        {
            const auto byte = (juce::uint8) v;
            block.append (&byte, 1);
        }
        return block;
    };
    // Copies the first `size` bytes of a good file, so `size` must not exceed its length. 5 is
    // "main" with its closing zero.
    const auto cut = [&] (size_t size) { return juce::MemoryBlock (good.getData(), size); };
    // The tree in front is complete and loads on its own, so the three extra bytes are the only
    // reason to refuse.
    auto followed = good;
    followed.append ("xyz", 3);
    juce::MemoryOutputStream noPanel;
    // A well-formed tree that reads without error and fails only at the check for the panel state.
    juce::ValueTree ("main").writeToStream (noPanel);

    // A null `line` accepts any message with the common prefix, for cases where the exact reason
    // is left open.
    struct Case { const char* what; juce::MemoryBlock bytes; const char* line; };
    const Case cases[] = {
        { "empty",                       {},                      "Unable to load preset: the file is empty" },
        { "cut after the root's name",   cut (5),                 "Unable to load preset: the file is damaged or truncated" },
        { "cut in the last child",       cut (good.getSize() - 1), "Unable to load preset: the file is damaged or truncated" },
        { "plain text",                  juce::MemoryBlock ("This is not a preset.", 21), nullptr },
        { "a billion properties",        bytesOf ({ 'm', 0, 4, 0, 0xca, 0x9a, 0x3b, 'a', 0 }), nullptr },
        { "a billion children",          bytesOf ({ 'm', 0, 0, 4, 0, 0xca, 0x9a, 0x3b }), nullptr },
        { "a negative child count",      bytesOf ({ 'm', 0, 0, 0x81, 1 }), nullptr },
        { "a 2 GB text",                 bytesOf ({ 'm', 0, 1, 'a', 0, 4, 0xff, 0xff, 0xff, 0x7f, 5, 'x' }), nullptr },
        { "followed by other bytes",     followed,                "Unable to load preset: the file is followed by other bytes" },
        { "no panel state",              noPanel.getMemoryBlock(), "Unable to load preset: it holds no control states (\"pd\")" },
    };

    // Set once for all cases: none may change it, so each starts from what the one before left
    // untouched.
    MakeSomeState();
    Presets().CurrentPreset.name = "kept";
    for (const auto& c : cases)
    {
        const LogCapture caseLog;
        EXPECT_FALSE (LoadBytes (c.bytes)) << c.what;
        const auto lines = caseLog.Lines();
        // Fatal, as the checks below look at the first line; the message shows all lines when
        // there are more or none.
        ASSERT_EQ (lines.size(), 1) << c.what << ": " << lines.joinIntoString (" | ");
        EXPECT_TRUE (lines[0].startsWith ("Unable to load preset: ")) << c.what << ": " << lines[0];
        if (c.line != nullptr)
        {
            EXPECT_EQ (lines[0], c.line) << c.what;
        }
        EXPECT_EQ (LinkedNames(), (std::vector<juce::String> { "cutoff", "drive" })) << c.what;
        EXPECT_EQ (Presets().CurrentPreset.name, "kept") << c.what;
    }

    // A stream longer than a preset may be is refused before anything is read.
    HugeStream huge;
    const LogCapture caseLog;
    EXPECT_FALSE (Presets().LoadPresetFromStream (huge, false));
    // The length alone led to the refusal.
    EXPECT_EQ (huge.reads, 0);
    EXPECT_EQ (caseLog.Lines(), juce::StringArray ("Unable to load preset: the file is larger than 64 MiB"));
}

TEST_F (PresetFileTest, NoFileIsReadWhileALoadIsRunning)
{
    core.Tempo = 120.0;
    const auto bytes = Written (WarmPad());
    // Set by hand to stand for a load in progress; the manager checks it before it touches the
    // stream.
    Presets().loadingPreset = true;
    juce::MemoryInputStream in (bytes, false);
    EXPECT_FALSE (Presets().LoadPresetFromStream (in, false));
    // Nothing was consumed, so the same stream can be loaded below without being rewound.
    EXPECT_EQ (in.getPosition(), 0);
    Presets().loadingPreset = false;
    EXPECT_TRUE (Presets().LoadPresetFromStream (in, false));
    EXPECT_EQ (Presets().CurrentPreset.name, "Warm Pad");
}

//==============================================================================
TEST (PresetInfo, AnIdentityIsANewVersionFourUuidIn32LowercaseHexDigits)
{
    std::set<juce::String> seen;
    for (int i = 0; i < 100; ++i)
    {
        const auto id = PresetInfo::NewPresetID();
        // Fatal, because the checks below index digits 12 and 16.
        ASSERT_EQ (id.length(), 32) << id;
        EXPECT_TRUE (id.containsOnly ("0123456789abcdef")) << id;
        // In the usual 8-4-4-4-12 grouping the version is the first digit of the third group,
        // index 8 + 4 = 12. The variant opens the fourth group at index 16; its top two bits are
        // 10, which leaves 8, 9, a or b.
        EXPECT_EQ (id[12], '4') << id;
        EXPECT_TRUE (juce::String ("89ab").containsChar (id[16])) << id;
        seen.insert (id);
    }
    EXPECT_EQ (seen.size(), 100u);

    // A default-built preset has no identity; one has to be assigned, as NewPresetID does not run
    // by itself.
    const PresetInfo empty;
    EXPECT_TRUE (empty.collection.isEmpty() && empty.category.isEmpty() && empty.name.isEmpty() && empty.displayName.isEmpty()
                 && empty.location.isEmpty() && empty.keywords.isEmpty() && empty.presetID.isEmpty());
    EXPECT_EQ (empty.presetType, PresetInfo::NoType);
    EXPECT_FALSE (empty.bIsEditedFactoryPreset || empty.bIsDeletedFactoryPreset);
}
