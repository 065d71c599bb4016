// The module's property store: values of every kind through the shared file, whole-file
// writes, other instances picking changes up, and damaged files.
#include "support/FileSizeLimit.h"
#include "support/ModuleFixture.h"
#include "support/ResourceFixtures.h"
#include "core/settings/PluginPropertiesFile.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include <sys/stat.h>
#include "ZenthaTestPaths.h"

using ResourceFixtures::Bytes;
using ResourceFixtures::Concat;
using ResourceFixtures::Text;
using ResourceFixtures::TreeBytes;

namespace
{
    // Only the start of the logged line, which goes on to name the file; searches therefore match
    // it as a prefix.
    const juce::String invalidFileLine ("Invalid plugin_properties file.  Resetting.");

    // The reference belongs to the processor and must not be used after it is destroyed. Core and
    // Gui are taken to exist.
    PSContainer& Panel (PspluginAudioProcessor& processor) { return processor.GetCore()->Gui->GetContainer(); }

    // The load result is not checked, so a missing file gives an empty block.
    juce::MemoryBlock FileBytes()
    {
        juce::MemoryBlock bytes;
        PropertiesFile().loadFileAsData (bytes);
        return bytes;
    }

    // Written in place, as some other program might.
    void WriteFileBytes (const juce::MemoryBlock& bytes)
    {
        const auto file = PropertiesFile();
        file.getParentDirectory().createDirectory();
        // A juce::FileOutputStream starts at the end of an existing file, so without the delete
        // the new bytes would be appended to the old ones.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        // An empty block still leaves a file of length zero, because opening the stream has
        // created it.
        if (! bytes.isEmpty())
            out.write (bytes.getData(), bytes.getSize());
    }

    // Keeps the log's order, so the last match is the newest line.
    juce::StringArray LinesStartingWith (const juce::StringArray& lines, const juce::String& start)
    {
        juce::StringArray matching;
        for (const auto& line : lines)
            if (line.startsWith (start))
                matching.add (line);
        return matching;
    }

    // The mask drops the file type bits. The struct starts zeroed, so a failed stat gives 0, which
    // matches no mode expected here.
    int Permissions (const juce::File& file)
    {
        struct stat info {};
        ::stat (file.getFullPathName().toRawUTF8(), &info);
        return (int) (info.st_mode & 0777);
    }

}

// Tests drive the store through a processor's panel and then look at the shared file, either as
// raw bytes or through PluginPropertiesFile::Read. The file is removed before and after each test,
// since all instances use the same path and a leftover would be loaded by the next processor.
// Order matters in the tests: content meant to be found at start-up is written before
// MakeProcessor, and later outside changes reach a panel through CheckPluginPropertiesFile, which
// the tests call themselves instead of waiting for the timer.
class PropertyStoreTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // Recursive because one test puts a folder at this path.
        PropertiesFile().deleteRecursively();
    }

    void TearDown() override
    {
        // Removed while the base fixture is still set up.
        PropertiesFile().deleteRecursively();
        ModuleFixture::TearDown();
    }
};

// Every instance is a processor: it carries the product identity the data folder is named
// after, and the first one starts the log.

TEST_F (PropertyStoreTest, FirstRunFindsNothingAndTheFirstSetCreatesAPrivateFile)
{
    auto processor = MakeProcessor();
    auto& panel = Panel (*processor);

    EXPECT_FALSE (panel.HasPluginProperty ("volume"));
    EXPECT_TRUE (panel.GetPluginProperty ("volume").isVoid());
    EXPECT_FALSE (panel.RemovePluginProperty ("volume"));
    // Asking for a missing value and removing one must not write; only a set creates the file.
    EXPECT_FALSE (PropertiesFile().exists());
    // A missing file is a normal first run and must not be reported as a damaged one.
    EXPECT_EQ (log.IndexOf (invalidFileLine), -1);

    panel.SetPluginProperty ("volume", 3);
    ASSERT_TRUE (PropertiesFile().existsAsFile());
    EXPECT_EQ (Permissions (PropertiesFile()), 0600);

    // Read straight from disk, so the panel's copy in memory cannot hide a failed write.
    const auto onDisk = PluginPropertiesFile::Read (PropertiesFile()).store;
    EXPECT_EQ (onDisk.getType(), PluginPropertiesFile::StoreType);
    EXPECT_EQ (onDisk.getNumProperties(), 1);
    EXPECT_EQ (onDisk.getNumChildren(), 0);
}

TEST_F (PropertyStoreTest, EveryValueKindComesBackFromTheFile)
{
    // The zero byte comes first, so treating the block as text would cut it to nothing.
    const unsigned char blockBytes[] { 0, 1, 2, 255 };
    // Picked to show up narrowing and lost types: 1 << 40 does not fit in 32 bits, and 0.1 needs
    // the full double. The text literal is split before "e" because that letter would otherwise be
    // read as part of the hex escape.
    const std::vector<std::pair<const char*, juce::var>> values {
        { "int", 42 },
        { "negative int", -7 },
        { "true", true },
        { "false", false },
        { "double", 0.1 },
        { "int64", (juce::int64) 1 << 40 },
        { "text", juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xc3\xbf")) },
        { "empty text", juce::String() },
        { "void", juce::var() },
    };

    {
        // The writer is destroyed at the end of this block, so the reader can get the values only
        // from the file.
        auto writer = MakeProcessor();
        auto& panel = Panel (*writer);
        for (const auto& [name, value] : values)
            panel.SetPluginProperty (name, value);
        panel.SetPluginPropertyData ("block", blockBytes, 4);
        // A size of zero stores an empty block even though the pointer is valid.
        panel.SetPluginPropertyData ("empty block", blockBytes, 0);
        // A null pointer with a size of 3 stores three zero bytes.
        panel.SetPluginPropertyData ("zeros", nullptr, 3);
        // A negative size is treated as zero, so this ends as an empty block and nothing is read
        // from the pointer.
        panel.SetPluginPropertyData ("negative size", blockBytes, -5);
        juce::var list;
        list.append (1);
        panel.SetPluginProperty ("list", list);
    }

    auto reader = MakeProcessor();
    auto& panel = Panel (*reader);
    for (const auto& [name, value] : values)
    {
        SCOPED_TRACE (name);
        // Needed beside the comparison: a missing property also reads as void, so only this tells
        // a stored void from none.
        EXPECT_TRUE (panel.HasPluginProperty (name));
        // Plain equality would let types drift, for example true coming back as the number 1.
        EXPECT_TRUE (panel.GetPluginProperty (name).equalsWithSameType (value));
    }

    const std::vector<std::pair<const char*, juce::MemoryBlock>> blocks {
        { "block", juce::MemoryBlock (blockBytes, 4) },
        { "empty block", juce::MemoryBlock() },
        { "zeros", juce::MemoryBlock (3, true) },
        { "negative size", juce::MemoryBlock() },
    };
    for (const auto& [name, block] : blocks)
    {
        SCOPED_TRACE (name);
        // Kept in a local because the pointer taken from it refers to data the var holds.
        const auto value = panel.GetPluginProperty (name);
        const auto* stored = value.getBinaryData();
        // An empty block must still come back as binary data, not as void, so even the zero-length
        // rows need a pointer here.
        ASSERT_NE (stored, nullptr);
        EXPECT_EQ (*stored, block);
        EXPECT_EQ (panel.GetPluginPropertyDataSize (name), (int) block.getSize());
    }

    // Kinds the file cannot hold are kept as void rather than making the file unreadable.
    EXPECT_TRUE (panel.HasPluginProperty ("list"));
    EXPECT_TRUE (panel.GetPluginProperty ("list").isVoid());

    // The size is that of a block only; a value of another kind and a missing name both give 0.
    EXPECT_EQ (panel.GetPluginPropertyDataSize ("int"), 0);
    EXPECT_EQ (panel.GetPluginPropertyDataSize ("missing"), 0);
}

TEST_F (PropertyStoreTest, EverySetAndRemoveRewritesTheFileAndNothingElseTouchesIt)
{
    auto processor = MakeProcessor();
    auto& panel = Panel (*processor);
    panel.SetPluginProperty ("a", 1);

    // Another writer's content in between: setting the same value again still writes ours.
    WriteFileBytes (TreeBytes (juce::ValueTree ("plugin_properties", { { "other", 2 } })));
    panel.SetPluginProperty ("a", 1);
    // The panel has not checked the file since the other write, so its own store replaces that
    // content whole and nothing is merged.
    auto onDisk = PluginPropertiesFile::Read (PropertiesFile()).store;
    EXPECT_TRUE (onDisk.hasProperty ("a"));
    EXPECT_FALSE (onDisk.hasProperty ("other"));

    EXPECT_TRUE (panel.RemovePluginProperty ("a"));
    EXPECT_FALSE (panel.HasPluginProperty ("a"));
    onDisk = PluginPropertiesFile::Read (PropertiesFile()).store;
    // An empty store is still a valid tree; without this check, a failed read would also show zero
    // properties.
    EXPECT_TRUE (onDisk.isValid());
    EXPECT_EQ (onDisk.getNumProperties(), 0);

    // Taken after the last real write. If either call below rewrote the file, the stamp at the end
    // would differ.
    const auto before = PluginPropertiesFile::ReadStamp (PropertiesFile());
    EXPECT_FALSE (panel.RemovePluginProperty ("a"));
    // An empty name cannot be read back from the file, so it is never stored.
    panel.SetPluginProperty ("", 5);
    EXPECT_FALSE (panel.HasPluginProperty (""));
    EXPECT_EQ (PluginPropertiesFile::ReadStamp (PropertiesFile()), before);
}

TEST_F (PropertyStoreTest, AWriteThatFailsLeavesTheOldFileWholeAndKeepsTheValue)
{
    auto processor = MakeProcessor();
    auto& panel = Panel (*processor);
    panel.SetPluginProperty ("kept", 1);
    const auto oldBytes = FileBytes();

    {
        // The block of 64 * 1024 = 65536 bytes is far over the limit of 1024, so the write breaks
        // off. The limit must end with this scope, or the later writes would fail too.
        const FileSizeLimit fullDisk (1024);
        panel.SetPluginPropertyData ("cut short", nullptr, 64 * 1024);
    }
    EXPECT_EQ (FileBytes(), oldBytes);
    // The value stays in memory, which is what lets a later write deliver it.
    EXPECT_TRUE (panel.HasPluginProperty ("cut short"));

    // A store the reader would refuse is not written either.
    panel.SetPluginPropertyData ("too large", nullptr, (int) PluginPropertiesFile::MaxFileSize + 1);
    // The block alone is one byte over the maximum, before names and counts are added, so the old
    // file must remain.
    EXPECT_EQ (FileBytes(), oldBytes);
    EXPECT_GE (log.IndexOf ("plugin_properties not saved: larger than 16 MiB"), 0);

    // No half-written files are left beside it.
    EXPECT_EQ (PropertiesFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories,
                                                                          PluginPropertiesFile::FileName + "*"), 1);

    // The next write that fits carries what the failed one could not.
    panel.RemovePluginProperty ("too large");
    // With the oversized value gone, about 64 KiB is left, well below 16 MiB, and the removal
    // itself triggers the write.
    const auto onDisk = PluginPropertiesFile::Read (PropertiesFile()).store;
    EXPECT_TRUE (onDisk.hasProperty ("kept"));
    EXPECT_TRUE (onDisk.hasProperty ("cut short"));
}

TEST_F (PropertyStoreTest, ReplacesAFileOthersCouldReadWithAPrivateOne)
{
    WriteFileBytes (TreeBytes (juce::ValueTree ("plugin_properties", { { "a", 1 } })));
    ::chmod (PropertiesFile().getFullPathName().toRawUTF8(), 0644);

    // Made after the file is in place, so it starts with "a" loaded and its first set writes both
    // values.
    auto processor = MakeProcessor();
    Panel (*processor).SetPluginProperty ("b", 2);
    EXPECT_EQ (Permissions (PropertiesFile()), 0600);
    EXPECT_TRUE (PluginPropertiesFile::Read (PropertiesFile()).store.hasProperty ("a"));
}

TEST_F (PropertyStoreTest, AnotherInstancesWriteIsReloadedAndAnnouncedToItsModule)
{
    // Both exist before the first write, so neither can have picked the value up while starting.
    auto first = MakeProcessor();
    auto second = MakeProcessor();
    auto& firstPanel = Panel (*first);
    auto& secondPanel = Panel (*second);
    auto& firstModule = Probe (*first);
    auto& secondModule = Probe (*second);

    firstPanel.SetPluginProperty ("shared", 5);
    // The writer checks its own change first: it must recognise it and send its module no event.
    firstPanel.CheckPluginPropertiesFile();
    secondPanel.CheckPluginPropertiesFile();
    EXPECT_EQ (secondPanel.GetPluginProperty ("shared"), juce::var (5));
    EXPECT_EQ (CountEvents (secondModule, ModuleEvent::PropertiesChanged), 1);
    EXPECT_EQ (CountEvents (firstModule, ModuleEvent::PropertiesChanged), 0);

    // Nothing new: no reload, no event.
    secondPanel.CheckPluginPropertiesFile();
    EXPECT_EQ (CountEvents (secondModule, ModuleEvent::PropertiesChanged), 1);

    // A write right after the other's, within the same tick of the file clock, is seen too.
    secondPanel.SetPluginProperty ("shared", 6);
    // Again the writer's own change, so the second module's count has to stay at 1.
    secondPanel.CheckPluginPropertiesFile();
    firstPanel.CheckPluginPropertiesFile();
    EXPECT_EQ (firstPanel.GetPluginProperty ("shared"), juce::var (6));
    // Fatal on failure, because events.back() below needs at least one event.
    ASSERT_EQ (CountEvents (firstModule, ModuleEvent::PropertiesChanged), 1);
    EXPECT_EQ (CountEvents (secondModule, ModuleEvent::PropertiesChanged), 1);

    const auto& event = firstModule.events.back();
    EXPECT_EQ (event.event, ModuleEvent::PropertiesChanged);
    EXPECT_EQ (event.value, 0.0);
    EXPECT_EQ (event.a, 0);
    EXPECT_EQ (event.b, 0);
    EXPECT_EQ (event.c, 0);
}

TEST_F (PropertyStoreTest, WithoutAModuleTheWatchOnlyReloads)
{
    auto writer = MakeProcessor();
    // The path leads to no module, so the panel has nobody to notify; the reload must work all the
    // same.
    auto watcher = MakeProcessor ("/nonexistent/module.so");
    ASSERT_EQ (watcher->GetCore()->Module, nullptr);
    Panel (*writer).SetPluginProperty ("x", "y");
    Panel (*watcher).CheckPluginPropertiesFile();
    EXPECT_EQ (Panel (*watcher).GetPluginProperty ("x"), juce::var ("y"));
}

TEST_F (PropertyStoreTest, TheWatchRunsEvery1500Milliseconds)
{
    auto processor = MakeProcessor();
    // Only the timer's state and interval are checked, so the test does not have to wait for a
    // tick.
    EXPECT_TRUE (Panel (*processor).isTimerRunning (PSContainer::PropertiesTimerId));
    EXPECT_EQ (Panel (*processor).getTimerInterval (PSContainer::PropertiesTimerId), 1500);
}

TEST_F (PropertyStoreTest, AFolderInPlaceOfTheFileIsLeftAlone)
{
    // Creating this file also creates its parents, which turns the properties path itself into a
    // folder.
    const auto inside = PropertiesFile().getChildFile ("something");
    ASSERT_TRUE (inside.create());
    auto processor = MakeProcessor();
    auto& panel = Panel (*processor);
    panel.SetPluginProperty ("a", 1);
    panel.CheckPluginPropertiesFile();

    EXPECT_TRUE (inside.existsAsFile());
    // The write has nowhere to go, and the later check must not throw away the value held in
    // memory.
    EXPECT_EQ (panel.GetPluginProperty ("a"), juce::var (1));
    // A folder in the way is not counted as a damaged file, so the reset line must not appear.
    EXPECT_EQ (log.IndexOf (invalidFileLine), -1);
}

TEST_F (PropertyStoreTest, ABadFileStartsAnEmptyStoreWithOneLogLine)
{
    const auto good = TreeBytes (juce::ValueTree ("plugin_properties", { { "a", 1 }, { "b", "text" } }));
    const auto header = Text ("plugin_properties");
    // JUCE's compressed integer form: a length byte of 4, then four bytes with the lowest first,
    // giving 2147483647. The data behind it is far shorter than such a count claims.
    const auto hugeCount = Bytes ({ 4, 0xff, 0xff, 0xff, 0x7f });

    // The property is valid by itself, so the child is the only reason for refusal.
    juce::ValueTree withChild ("plugin_properties", { { "a", 1 } });
    withChild.appendChild (juce::ValueTree ("child"), nullptr);
    juce::var list;
    list.append (1);

    // Found by fuzzing: JUCE decodes the overlong form to another name, so the store read
    // would be written back as other bytes.
    juce::MemoryBlock overlongName;
    // Fatal on failure: an unread sample would leave an empty block and merely repeat the "empty"
    // row.
    ASSERT_TRUE (juce::File (ZENTHA_TESTS_DIR).getChildFile ("core/settings/OverlongName.plugin_properties").loadFileAsData (overlongName));

    // The block alone fills the maximum size, so the type name, the counts and the other property
    // push the total over it.
    juce::MemoryOutputStream tooLarge;
    juce::ValueTree ("plugin_properties", { { "a", 1 } })
        .setProperty ("big", juce::MemoryBlock ((size_t) PluginPropertiesFile::MaxFileSize, true), nullptr)
        .writeToStream (tooLarge);

    // Several rows hold a readable "a" before or around the damage, as in the truncated one, which
    // loses just its last 3 bytes. They show that a bad file is refused whole and not used up to
    // the fault.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> files {
        { "empty", {} },
        { "truncated", juce::MemoryBlock (good.getData(), good.getSize() - 3) },
        { "followed by other bytes", Concat (good, Bytes ({ 1, 2, 3 })) },
        { "plain text", juce::MemoryBlock ("a\nb\n", 4) },
        { "huge property count", Concat (header, hugeCount) },
        { "huge child count", Concat (Concat (header, Bytes ({ 0 })), hugeCount) },
        { "huge block length", Concat (Concat (Concat (header, Bytes ({ 1 })), Text ("a")),
                                       Concat (hugeCount, Bytes ({ 8, 'x', 'y', 0 }))) },
        { "negative property count", Concat (header, Bytes ({ 0x81, 1, 0 })) },
        { "a child tree", TreeBytes (withChild) },
        { "a list value", TreeBytes (juce::ValueTree ("plugin_properties", { { "a", list } })) },
        { "larger than 16 MiB", tooLarge.getMemoryBlock() },
        { "a name in an overlong UTF-8 form", overlongName },
    };

    for (const auto& [label, bytes] : files)
    {
        SCOPED_TRACE (label);
        WriteFileBytes (bytes);
        // The log grows across the rows, so each one compares with its own starting count: the
        // first goes from 0 to 1, the next from 1 to 2.
        const int linesBefore = LinesStartingWith (log.Lines(), invalidFileLine).size();
        {
            // Made after the bad bytes are written, since the file is loaded without any explicit
            // check here.
            auto processor = MakeProcessor();
            auto& panel = Panel (*processor);
            EXPECT_FALSE (panel.HasPluginProperty ("a"));

            const auto lines = LinesStartingWith (log.Lines(), invalidFileLine);
            // Exactly one more line, so loading a bad file must not report it twice.
            EXPECT_EQ (lines.size(), linesBefore + 1);
            EXPECT_TRUE (lines[lines.size() - 1].contains (PropertiesFile().getFullPathName()));

            // The damaged file stays as it was until the store is next written.
            EXPECT_EQ (FileBytes(), bytes);
            panel.SetPluginProperty ("c", 3);
        }
        const auto onDisk = PluginPropertiesFile::Read (PropertiesFile()).store;
        // Just the new property: nothing from the damaged file may be carried into the rewritten
        // one.
        EXPECT_EQ (onDisk.getNumProperties(), 1);
        EXPECT_TRUE (onDisk.hasProperty ("c"));
    }
}
