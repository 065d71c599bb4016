// The mapping list of an instance: its operations, its "mappings" tree, and the global
// mapping files with their reading, writing and damage.
#include "support/FileSizeLimit.h"
#include "support/MappingFixture.h"
#include "support/ModuleFixture.h"
#include "support/ResourceFixtures.h"
#include "core/PSPrefs.h"
#include "core/settings/ValueTreeStreamReader.h"
#include "editor/GuiManager.h"
#include "support/WaitUntil.h"

using ResourceFixtures::TreeBytes;

namespace
{
    // The names come back in tree order, so one comparison with a StringArray checks names, order
    // and count together. An invalid tree has no children and gives an empty array.
    juce::StringArray ChildNames (const juce::ValueTree& tree)
    {
        juce::StringArray names;
        for (const auto& child : tree)
            names.add (child.getType().toString());
        return names;
    }

    // A child without the property adds an empty string, so the size of the result still equals
    // the number of children.
    juce::StringArray ChildControls (const juce::ValueTree& tree)
    {
        juce::StringArray names;
        for (const auto& child : tree)
            names.add (child["controlName"].toString());
        return names;
    }

    // The result of the load is not looked at: a missing file gives an empty block, which then
    // fails a comparison with real contents.
    juce::MemoryBlock FileBytes (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // Also an empty file, which replaceWithData would delete.
    void WriteBytes (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        // The stream creates the file but not the folder above it.
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        // A FileOutputStream opens an existing file at its end. Going back to 0 first makes the
        // truncation cut everything, so the new bytes replace the old ones instead of following
        // them.
        out.setPosition (0);
        out.truncate();
        // An empty block has no data pointer, which the stream does not take.
        if (! bytes.isEmpty())
            out.write (bytes.getData(), bytes.getSize());
    }

    // These compose paths and touch no disk. Saving or loading global mappings with true uses the
    // first file, with false the second.
    juce::File MainFile()   { return TestHome::SettingsFolder().getChildFile ("controllers"); }
    juce::File PluginFile() { return TestHome::SettingsFolder().getChildFile ("controllers-new-plugins"); }

    // What a global file holds, read the way the program reads it.
    juce::ValueTree ReadMappingFile (const juce::File& file)
    {
        // Only the tree is passed on, not the reason of a failed read, so callers judge by its
        // validity or its number of children.
        return ValueTreeStreamReader::ReadFile (file, { 1024 * 1024, 2, 100000, true }).tree;
    }
}

// Gives a test three named controls, A, B and C, and a settings folder without either global file,
// so what a test finds there is what it wrote itself.
class MappingListTest : public MappingFixture
{
protected:
    MappingListTest()
        : a (NamedControl ("A")), b (NamedControl ("B")), c (NamedControl ("C"))
    {
        // A file left by an interrupted run would otherwise be appended to the list by the first
        // load.
        MainFile().deleteFile();
        PluginFile().deleteFile();
    }

    // The clean-up sits in the destructor because a failed ASSERT leaves the test body early and
    // would skip anything written at its end.
    ~MappingListTest() override
    {
        MainFile().deleteFile();
        PluginFile().deleteFile();
        // The preferences are one shared object that outlives the fixture, and one test switches
        // this setting off. Left off, it would stop the plug-in file from working in later tests.
        PSPrefs::GetInstance()->bRememberLastPluginControllerInfo = true;
    }

    // A list entry of kind 0: a mapping read for a control the panel does not have.
    void AddUnresolvedMapping()
    {
        // A good mapping of A is written first and then given a name that no control has, so the
        // lookup by name is the one thing that fails. Loading with false leaves the preset
        // mappings already in the list alone.
        juce::ValueTree list ("mappings");
        juce::ValueTree child ("c_0");
        TessaryMapping (core, MidiMapping (a, CC (1, 0))).WriteToValueTree (child);
        child.setProperty ("controlName", "Missing", nullptr);
        list.appendChild (child, nullptr);
        Manager().LoadMappingsFromValueTree (list, false);
    }

    // The product's identity places the files; the log tells of their damage.
    const ScopedShellLog shellLog;
    // Tests use the handles of these controls to find mappings and their names to read the order
    // of the list back.
    TestControl& a;
    TestControl& b;
    TestControl& c;
};

// The number in a child's name is the position in the whole list, not a count of the children
// written, so a scope that skips entries leaves gaps.
TEST_F (MappingListTest, SavingByScopeNamesEachChildAfterItsIndexInTheList)
{
    Manager().AddMapping (MidiMapping (a, CC (1, 0), 0.0, 1.0, 0.0, true));
    Manager().AddMapping (MidiMapping (b, CC (2, 0), 0.0, 1.0, 0.0, false));
    AddUnresolvedMapping();
    Manager().AddMapping (MidiMapping (c, CC (3, 0), 0.0, 1.0, 0.0, true));
    ASSERT_EQ (Manager().GetNumMappings(), 4);

    // The list is A global, B preset, the unresolved entry, C global. The unresolved one is
    // written under no scope, not even AllMappings, but it still takes up index 2, which is why C
    // is c_3 and not c_2.
    const std::vector<std::pair<int, juce::StringArray>> rows {
        { ControlMappingManager::PresetMappings, { "c_1" } },
        { ControlMappingManager::GlobalMappings, { "c_0", "c_3" } },
        { ControlMappingManager::AllMappings, { "c_0", "c_1", "c_3" } },
    };
    for (const auto& [scope, names] : rows)
    {
        // A new tree for every scope, so the names seen come from this one save.
        juce::ValueTree list ("mappings");
        Manager().SaveMappingsToValueTree (list, scope);
        EXPECT_EQ (ChildNames (list), names) << scope;
    }
}

// Loading with true first drops the preset mappings from the list and then appends whatever the
// tree holds, in its order.
TEST_F (MappingListTest, LoadingAPresetKeepsTheGlobalMappingsAndReplacesThePresetOnes)
{
    Manager().AddMapping (MidiMapping (a, CC (1, 0), 0.0, 1.0, 0.0, true));
    Manager().AddMapping (MidiMapping (b, CC (2, 0), 0.0, 1.0, 0.0, false));

    // A preset's list, also carrying a global mapping as a host state does.
    juce::ValueTree preset ("mappings");
    for (const auto& data : { MidiMapping (c, CC (3, 0), 0.0, 1.0, 0.0, false), MidiMapping (a, CC (4, 0), 0.0, 1.0, 0.0, true) })
    {
        // The type name of a child plays no part in loading, so these need not be called c_0 and
        // c_1.
        juce::ValueTree child ("anything");
        TessaryMapping (core, data).WriteToValueTree (child);
        preset.appendChild (child, nullptr);
    }

    Manager().LoadMappingsFromValueTree (preset, true);
    // B was the preset mapping and is gone. A with controller 1 stays in front, followed by C with
    // 3 and A with 4 from the tree.
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "A", "C", "A" }));
    // Appended, never compared: the global one arrives a second time.
    Manager().LoadMappingsFromValueTree (preset, true);
    // The list was A(1), C(3), A(4). C goes as a preset mapping, both global ones move together,
    // and C(3) and A(4) are added behind them.
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "A", "A", "C", "A" }));
    EXPECT_EQ (Manager().GetMappingData (3).message->getControllerNumber(), 4);
}

TEST_F (MappingListTest, AnUnresolvedEntrySurvivesClearingThePresetMappingsOnly)
{
    Manager().AddMapping (MidiMapping (a, CC (1, 0), 0.0, 1.0, 0.0, false));
    AddUnresolvedMapping();
    Manager().AddMapping (MidiMapping (b, CC (2, 0), 0.0, 1.0, 0.0, true));

    // With true just the preset mapping A is removed. The unresolved entry does not count as one,
    // so it stays in its place before B. With false the list is emptied, unresolved entry
    // included.
    Manager().ClearMappings (true);
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "Missing", "B" }));
    Manager().ClearMappings (false);
    EXPECT_EQ (Manager().GetNumMappings(), 0);
}

// A control can be mapped more than once. The handle then stands for the mapping nearest the end
// of the list, and an update goes to that one.
TEST_F (MappingListTest, UpdatesFindTheLastMappingOfTheControlHandle)
{
    Manager().AddMapping (MidiMapping (a, CC (1, 0)));
    Manager().AddMapping (MidiMapping (b, CC (2, 0)));
    Manager().AddMapping (MidiMapping (a, CC (3, 0)));
    // A is at 0 and 2, so the answer is 2. A control without a mapping gives -1.
    EXPECT_EQ (Manager().FindMappingIndexForHandle (a.GetHandle()), 2);
    EXPECT_EQ (Manager().FindMappingIndexForHandle (c.GetHandle()), -1);

    // The whole entry is replaced: message, range, curve and scope. The earlier mapping of A at
    // index 0 must keep its old values.
    Manager().UpdateMapping (MidiMapping (a, CC (5, 0), 0.3, 0.6, 0.5, false));
    EXPECT_EQ (Manager().GetMappingData (2), MidiMapping (a, CC (5, 0), 0.3, 0.6, 0.5, false));
    EXPECT_EQ (Manager().GetMappingData (0), MidiMapping (a, CC (1, 0)));

    // An update for a control that has no mapping changes nothing; in particular it does not add
    // one.
    Manager().UpdateMapping (MidiMapping (c, CC (9, 0)));
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "A", "B", "A" }));
}

// A mapping is found by its control and its input together. What the input is depends on the kind:
// a controller number, a key code or the name of a performance controller.
TEST_F (MappingListTest, RemovingFindsTheLastMappingOfTheSameControlAndInput)
{
    // The list becomes A with controller 7, B with the same controller, A with key Q and B with
    // Breath, so neither the control nor the input alone picks out one entry.
    Manager().AddMapping (MidiMapping (a, CC (7, 0)));
    Manager().AddMapping (MidiMapping (b, CC (7, 0)));
    Manager().AddMapping (KeyMapping (a, 'Q'));
    MappingData perform = KeyMapping (b, 0);
    perform.controlType = MappingData::Perform;
    perform.perfControllerName = "Breath";
    Manager().AddMapping (perform);

    struct Row
    {
        const char* what;
        MappingData data;
        // The control names expected in the list after this removal.
        juce::StringArray left;
    };
    // Still of the MIDI kind, but with nothing to compare, so the removal has to cope with an
    // empty optional.
    MappingData withoutMessage = MidiMapping (a, CC (7, 0));
    withoutMessage.message.reset();
    MappingData param = KeyMapping (a, 'Q');
    param.controlType = MappingData::Param;
    MappingData otherPerform = perform;
    otherPerform.perfControllerName = "Expression";

    // The rows work on one list and depend on their order, each starting from what the row above
    // left. The row with value 99 on channel 5 still removes A's controller 7, so value and
    // channel do not count. C's row finds nothing although B has that controller.
    const std::vector<Row> rows {
        { "a kind that names no input removes nothing", param, { "A", "B", "A", "B" } },
        { "a MIDI mapping without a message removes nothing", withoutMessage, { "A", "B", "A", "B" } },
        { "another performance controller removes nothing", otherPerform, { "A", "B", "A", "B" } },
        { "A's controller, not B's though B's is later", MidiMapping (a, CC (7, 99, 5)), { "B", "A", "B" } },
        { "A's key", KeyMapping (a, 'Q'), { "B", "B" } },
        { "the controller of a control without one", MidiMapping (c, CC (7, 0)), { "B", "B" } },
        { "B's performance controller", perform, { "B" } },
        { "B's controller", MidiMapping (b, CC (7, 0)), {} },
    };
    for (const auto& row : rows)
    {
        Manager().RemoveMapping (row.data);
        EXPECT_EQ (MappedNames(), row.left) << row.what;
    }
}

TEST_F (MappingListTest, TheGlobalMappingsTravelThroughTheMainFile)
{
    Manager().AddMapping (MidiMapping (a, CC (7, 0), -0.5, 0.5, 0.25, true));
    Manager().AddMapping (MidiMapping (b, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), 0.0, 1.0, 0.0, false));
    Manager().AddMapping (KeyMapping (c, 'K', 1.0, 0.0));
    // The argument true chooses the main file.
    Manager().SaveGlobalMappings (true);

    const auto stored = ReadMappingFile (MainFile());
    ASSERT_TRUE (stored.isValid());
    EXPECT_EQ (stored.getType().toString(), "mappings");
    // B is a preset mapping at index 1. It is left out, and C keeps its list index 2 in the name.
    EXPECT_EQ (ChildNames (stored), juce::StringArray ({ "c_0", "c_2" }));
    EXPECT_FALSE (PluginFile().exists());

    // Raw stream, no header: the tree's own bytes are the file.
    juce::ValueTree expected ("mappings");
    Manager().SaveMappingsToValueTree (expected, ControlMappingManager::GlobalMappings);
    EXPECT_EQ (FileBytes (MainFile()), TreeBytes (expected));

    // Copies are taken now because the list is emptied before the file is read back.
    const auto before = std::vector<MappingData> { Manager().GetMappingData (0), Manager().GetMappingData (2) };
    Manager().ClearMappings (false);
    // Loading appends, so without the clearing above the old entries would still be in front and
    // hide what was read.
    Manager().LoadGlobalMappings (true);
    ASSERT_EQ (Manager().GetNumMappings(), 2);
    EXPECT_EQ (Manager().GetMappingData (0), before[0]);
    // C was at index 2 and comes back at 1: entries are placed in the order read, whatever number
    // their name carries.
    EXPECT_EQ (Manager().GetMappingData (1), before[1]);

    // Read again, the file's mappings are appended to what is there.
    Manager().LoadGlobalMappings (true);
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "A", "C", "A", "C" }));
}

TEST_F (MappingListTest, ThePluginFileIsLeftAloneWhileItsSettingIsOff)
{
    Manager().AddMapping (MidiMapping (a, CC (7, 0)));
    Manager().SaveGlobalMappings (false);
    // The setting is on at this point, so the file must exist; otherwise the comparison below
    // would be between two empty blocks and prove nothing.
    ASSERT_TRUE (PluginFile().existsAsFile());
    const auto written = FileBytes (PluginFile());

    PSPrefs::GetInstance()->bRememberLastPluginControllerInfo = false;
    // The second mapping makes the list differ from the file, so a save that went through would
    // show in the bytes.
    Manager().AddMapping (MidiMapping (b, CC (8, 0)));
    Manager().SaveGlobalMappings (false);
    EXPECT_EQ (FileBytes (PluginFile()), written);

    // The list must be empty first, so that a count of 0 means the load added nothing although the
    // file holds A.
    Manager().ClearMappings (false);
    Manager().LoadGlobalMappings (false);
    EXPECT_EQ (Manager().GetNumMappings(), 0);

    PSPrefs::GetInstance()->bRememberLastPluginControllerInfo = true;
    Manager().LoadGlobalMappings (false);
    // The file still has just A, since the save made after adding B was held back by the setting.
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "A" }));
}

TEST_F (MappingListTest, ASaveThatFailsKeepsTheUsersOldFile)
{
    // One mapping gives a small file, whose size then sets the limit for the failing save.
    Manager().AddMapping (MidiMapping (a, CC (7, 0)));
    Manager().SaveGlobalMappings (true);
    const auto oldBytes = FileBytes (MainFile());
    ASSERT_GT (oldBytes.getSize(), 0u);

    // With these the list has 51 mappings, far more than fit into the old size plus 16 bytes.
    for (int i = 0; i < 50; ++i)
        Manager().AddMapping (MidiMapping (b, CC (i, 0)));
    {
        // The limit lasts until the end of this block, so the checks and saves below run without
        // it. It lies just above the old size, so a small part could be written before the space
        // runs out.
        const FileSizeLimit fullDisk (oldBytes.getSize() + 16);
        Manager().SaveGlobalMappings (true);
    }
    EXPECT_EQ (FileBytes (MainFile()), oldBytes);
    // Nothing half-written is left beside it.
    EXPECT_EQ (TestHome::SettingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "controllers*"), 1);

    // A failure is reported (while the disk is full, the log cannot grow either).
    ASSERT_TRUE (MainFile().deleteFile());
    // Creating the child also creates the folder above it. A folder with something in it now
    // stands at the file's path, which a save cannot replace with a file.
    ASSERT_TRUE (MainFile().getChildFile ("in the way").create());
    const LogCapture log;
    Manager().SaveGlobalMappings (true);
    // The failed save must not have cleared the folder to make room for its file.
    EXPECT_TRUE (MainFile().getChildFile ("in the way").existsAsFile());
    EXPECT_GE (log.IndexOf ("Global MIDI mappings not saved, the old file is kept: "), 0);
    ASSERT_TRUE (MainFile().deleteRecursively());

    Manager().SaveGlobalMappings (true);
    // The first mapping and the 50 added later are all there: failed saves take nothing out of the
    // list in memory.
    EXPECT_EQ (ReadMappingFile (MainFile()).getNumChildren(), 51);
}

TEST_F (MappingListTest, AFileThatIsNoMappingListAddsNothingAndSaysWhy)
{
    // This valid list is the base for the truncated and the extended rows, and is loaded whole at
    // the end.
    juce::ValueTree good ("mappings");
    juce::ValueTree child ("c_0");
    TessaryMapping (core, MidiMapping (a, CC (7, 0))).WriteToValueTree (child);
    good.appendChild (child, nullptr);
    const auto goodBytes = TreeBytes (good);

    // The inner scope ends the stream before the block is used, because the stream trims the block
    // to the bytes written when it is destroyed.
    juce::MemoryBlock absurdCount;
    {
        // A tree claiming a billion children.
        juce::MemoryOutputStream out (absurdCount, false);
        // A stored tree is its type name, its number of properties and its number of children.
        // This one has no properties and ends right after the child count, with no child behind
        // it.
        out.writeString ("mappings");
        out.writeCompressedInt (0);
        out.writeCompressedInt (1000000000);
    }
    juce::MemoryBlock nested;
    {
        // Three levels, where a mapping list has two: the list and its children. The bytes are a
        // valid tree, so the depth is what has to be refused.
        juce::ValueTree deep ("mappings");
        juce::ValueTree inner ("c_0");
        inner.appendChild (juce::ValueTree ("deeper"), nullptr);
        deep.appendChild (inner, nullptr);
        nested = TreeBytes (deep);
    }

    // Two rows sit close to valid input: one lacks the last 3 bytes, the other is a whole tree
    // with 2 extra bytes. The last row is a single byte above the permitted file size.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> rows {
        { "empty", {} },
        { "text", juce::MemoryBlock ("not a tree at all", 17) },
        { "truncated", juce::MemoryBlock (goodBytes.getData(), goodBytes.getSize() - 3) },
        { "followed by more", [&] { auto bytes = goodBytes; bytes.append ("xx", 2); return bytes; }() },
        { "absurd count", absurdCount },
        { "nested deeper than a list", nested },
        { "too large", juce::MemoryBlock (ControlMappingManager::MaxMappingsFileBytes + 1, true) },
    };
    for (const auto& [what, bytes] : rows)
    {
        SCOPED_TRACE (what);
        WriteBytes (MainFile(), bytes);
        // A new capture for every row, so the count of one line below belongs to this load and not
        // to earlier ones.
        const LogCapture rowLog;
        Manager().LoadGlobalMappings (true);
        EXPECT_EQ (Manager().GetNumMappings(), 0);
        EXPECT_EQ (rowLog.Lines().size(), 1);
        EXPECT_GE (rowLog.IndexOf ("Global MIDI mappings not read: "), 0) << rowLog.Lines().joinIntoString ("\n");
    }

    // A folder in the file's place is passed over.
    MainFile().deleteFile();
    // No file may exist at the path when the folder is created, hence the deletion just before.
    ASSERT_TRUE (MainFile().createDirectory());
    Manager().LoadGlobalMappings (true);
    EXPECT_EQ (Manager().GetNumMappings(), 0);
    MainFile().deleteRecursively();

    // The undamaged bytes load, so the truncated and extended rows failed because of their damage
    // and not because of the list they were made from.
    WriteBytes (MainFile(), goodBytes);
    Manager().LoadGlobalMappings (true);
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "A" }));
}

//==============================================================================
// The global files over an instance's life, in a plug-in and in the standalone program.
class GlobalMappingFilesTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        // The files are removed before a test makes a processor, since a new processor reads one
        // of them by itself.
        ModuleFixture::SetUp();
        MainFile().deleteFile();
        PluginFile().deleteFile();
    }

    void TearDown() override
    {
        // This also runs after a failed ASSERT, so no list written here reaches the next test.
        MainFile().deleteFile();
        PluginFile().deleteFile();
        ModuleFixture::TearDown();
    }

    // A list of controller mappings, one for each named control.
    static void WriteList (const juce::File& file, const juce::StringArray& controls)
    {
        // The list is built by hand, because TessaryMapping needs a core and these files have to
        // be in place before the processor that brings one.
        juce::ValueTree list ("mappings");
        for (int i = 0; i < controls.size(); ++i)
        {
            // A controller message on channel 1 with value 0. The number is 20 plus the index, so
            // the first control gets 20 and the second 21.
            const juce::uint8 cc[] = { 0xb0, (juce::uint8) (20 + i), 0 };
            list.appendChild (juce::ValueTree ("c_" + juce::String (i),
                                               { { "controlName", controls[i] }, { "controller_min", 0.0 },
                                                 { "controller_max", 1.0 }, { "controlType", 1 }, { "curve", 0.0 },
                                                 { "isGlobal", true }, { "data", juce::var (juce::MemoryBlock (cc, 3)) } }),
                              nullptr);
        }
        WriteBytes (file, TreeBytes (list));
    }

    // The host adopts the control before it gets its name. Mappings are resolved by that name, so
    // a control must be added before the list is read.
    static TestControl& AddControl (PspluginAudioProcessor& processor, const juce::String& name)
    {
        auto& core = *processor.GetCore();
        auto* control = new TestControl (&core);
        core.Host->AdoptControl (*control, nullptr);
        control->SetName (name);
        return *control;
    }

};

TEST_F (GlobalMappingFilesTest, APluginStartsWithTheNewInstanceFileAndRewritesItAfterEveryChange)
{
    // One entry here and two in the main file, so the number of mappings loaded tells which file
    // was read.
    WriteList (PluginFile(), { "Cutoff" });
    WriteList (MainFile(), { "Cutoff", "Cutoff" });
    auto processor = MakeProcessor();
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    auto& manager = *processor->GetCore()->MappingManager;
    // The module's controls exist by the time the file is read.
    auto& cutoff = AddControl (*processor, "Cutoff");

    // The file is read some time after MakeProcessor has returned, which is why the control added
    // just above is still found.
    ASSERT_TRUE (WaitUntil ([&] { return manager.GetNumMappings() == 1; }));
    EXPECT_EQ (manager.GetMappingData (0).controlHandle, cutoff.GetHandle());
    EXPECT_EQ (manager.GetMappingData (0).message->getControllerNumber(), 20);

    // The control is given by name only; no handle is set here.
    MappingData preset;
    preset.controlType = MappingData::Midi;
    preset.message = juce::MidiMessage::controllerEvent (1, 74, 0);
    preset.controlName = "Cutoff";
    preset.isGlobal = false;
    manager.AddMapping (preset);
    // The same object is changed and added again, giving one preset and one global mapping behind
    // the one from the file.
    preset.message = juce::MidiMessage::controllerEvent (1, 75, 0);
    preset.isGlobal = true;
    manager.AddMapping (preset);

    // No save is called here: the change of the list causes it, with a delay, so the file is
    // polled until both global mappings are in it.
    EXPECT_TRUE (WaitUntil ([] { return ChildControls (ReadMappingFile (PluginFile())).size() == 2; }));
    const auto stored = ReadMappingFile (PluginFile());
    // The preset mapping is at index 1 and is not written, so c_1 is absent.
    EXPECT_EQ (ChildNames (stored), juce::StringArray ({ "c_0", "c_2" }));
    EXPECT_EQ (ReadMappingFile (MainFile()).getNumChildren(), 2);
}

TEST_F (GlobalMappingFilesTest, TheStandaloneProgramReadsAndKeepsItsOwnFile)
{
    WriteList (MainFile(), { "Cutoff" });
    // JUCE holds the wrapper type in two places, and a processor takes its own while it is being
    // constructed. Both are therefore set before MakeProcessor.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = MakeProcessor();
    // Both are put back before the first ASSERT, so a failure cannot leave later tests running as
    // a standalone program.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    auto& manager = *processor->GetCore()->MappingManager;
    AddControl (*processor, "Cutoff");
    AddControl (*processor, "Resonance");

    ASSERT_TRUE (WaitUntil ([&] { return manager.GetNumMappings() == 1; }));
    // Only the name changes; input and range stay those of the mapping read from the file.
    MappingData added = manager.GetMappingData (0);
    added.controlName = "Resonance";
    manager.AddMapping (added);
    // List changes leave the files alone until the program shuts down.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // The 50 ms of message loop give a delayed save, as the plug-in makes, the chance to run. None
    // may have happened.
    EXPECT_FALSE (PluginFile().exists());
    EXPECT_EQ (ReadMappingFile (MainFile()).getNumChildren(), 1);

    // Destroying the processor is what writes the main file, so the new mapping can be looked for
    // only after this.
    processor.reset();
    EXPECT_EQ (ChildControls (ReadMappingFile (MainFile())), juce::StringArray ({ "Cutoff", "Resonance" }));
    EXPECT_FALSE (PluginFile().exists());
}
