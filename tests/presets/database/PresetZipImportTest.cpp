// Importing zipped preset collections: both layouts, the names proposed, the checks, and
// archives built to write outside the collection folder or to fill the disk.
#include "presets/database/PresetDBFixture.h"
#include "presets/database/PresetZipArchive.h"
#include "support/PresetZips.h"
#include <string>

namespace
{
    using PresetZips::PresetBytes;
    using PresetZips::WriteZip;
    using PresetZips::ZipEntry;

    // Rewrites the uncompressed size that the archive's directory declares for its first entry.
    void DeclareFirstEntrySize (const juce::File& zipFile, juce::uint32 size)
    {
        // The archive is patched in memory and written back at the same length, so the offsets
        // stored inside it still hold.
        juce::MemoryBlock bytes;
        zipFile.loadFileAsData (bytes);
        auto* data = static_cast<char*> (bytes.getData());
        // An entry's record in the directory has a fixed part of 46 bytes. The bound keeps the
        // read of its signature and the write at offset 24 inside the buffer.
        for (size_t i = 0; i + 46 < bytes.getSize(); ++i)
        {
            if (juce::ByteOrder::littleEndianInt (data + i) == 0x02014b50)
            {
                const auto le = juce::ByteOrder::swapIfBigEndian (size);
                // Offset 24 of the record is the uncompressed size, four bytes in little-endian
                // order. The entry's own header and its data are left alone, so the directory no
                // longer agrees with the content.
                memcpy (data + i + 24, &le, 4);
                break;
            }
        }
        zipFile.replaceWithData (bytes.getData(), bytes.getSize());
    }
}

// The tests build an archive in scratch, ask the database to check it or to propose a name, then
// import it and compare the returned count with the files found on disk. Each test that imports
// runs Scan() first, so the scanner has been started and the import meets a database already in
// use.
class PresetZipImportTest : public PresetDBFixture
{
protected:
    int Import (const juce::File& zipFile, const juce::String& name)
    {
        juce::ZipFile zip (zipFile);
        // The name is the caller's choice and need not match the one proposed for the archive. The
        // result is the number of presets written. The scan after the import is waited for, so
        // callers can look up the new entries at once.
        const int count = db->ImportCollection (zip, name);
        EXPECT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
        return count;
    }

    // Every file below the folder, as paths relative to it.
    static juce::StringArray FilesBelow (const juce::File& folder)
    {
        juce::StringArray paths;
        // Lists files only, so an empty folder left behind does not show. Sorting makes the result
        // independent of directory order, and a folder that does not exist gives an empty list.
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
            paths.add (file.getRelativePathFrom (folder));
        paths.sort (false);
        return paths;
    }
};

TEST_F (PresetZipImportTest, CategoryFoldersAtTheTopBecomeTheCollectionNamedAfterTheZip)
{
    Scan();
    const auto zipFile = scratch.getChildFile ("Pads Vol 1.zip");
    WriteZip (zipFile, { { "Leads/Saw.zenthapreset", {} },
                         { "Leads/Saw.zenthapreset.txt", "notes" },
                         { "readme.txt", "hello" },
                         { "Leads/SAW2.ZENTHAPRESET", {} } });

    juce::String error;
    int count = -1;
    EXPECT_TRUE (db->CheckPresetZip (zipFile.getFullPathName(), error, count));
    EXPECT_EQ (error, juce::String());
    // The check counts names that contain the suffix in lower case: Saw.zenthapreset and
    // Saw.zenthapreset.txt make 2, and SAW2.ZENTHAPRESET is not counted. The import takes only
    // names that end in the suffix, so it returns 1 below.
    EXPECT_EQ (count, 2);
    EXPECT_EQ (db->GetCollectionNameFromZip (zipFile.getFullPathName()), "Pads Vol 1");

    EXPECT_EQ (Import (zipFile, "Pads Vol 1"), 1);
    EXPECT_EQ (FilesBelow (user.getChildFile ("Pads Vol 1")), juce::StringArray ({ "Leads/Saw.zenthapreset" }));
    const auto info = InfoOf ("Pads Vol 1", "Leads", "Saw");
    EXPECT_EQ (info.location, UserPreset ("Pads Vol 1", "Leads", "Saw").getFullPathName());
    EXPECT_FALSE (info.bIsEditedFactoryPreset);

    // Again under the same name: the same paths, one collection, the same entry.
    EXPECT_EQ (Import (zipFile, "Pads Vol 1"), 1);
    int collections = 0;
    for (int i = 0; i < db->GetNumCollections(); ++i)
        collections += db->GetCollectionName (i) == "Pads Vol 1" ? 1 : 0;
    EXPECT_EQ (collections, 1);
    // The second import writes over the same path, and the entry there keeps its id.
    EXPECT_EQ (InfoOf ("Pads Vol 1", "Leads", "Saw").presetID, info.presetID);
}

TEST_F (PresetZipImportTest, OneCollectionFolderAtTheTopIsDroppedAndNamesTheCollection)
{
    // The scan after an import reads only the imported folder: a collection whose folder
    // went meanwhile stays until the next full scan.
    WritePreset (UserPreset ("Temporary", "Warm", "A"));
    Scan();
    ASSERT_TRUE (user.getChildFile ("Temporary").deleteRecursively());
    const auto zipFile = scratch.getChildFile ("Download.zip");
    WriteZip (zipFile, { { "Bass.Mk2/Leads/Saw.zenthapreset", {} },
                         { "Bass.Mk2/Leads/More/Saw2.zenthapreset", {} } });

    juce::String error;
    int count = 0;
    EXPECT_TRUE (db->CheckPresetZip (zipFile.getFullPathName(), error, count));
    // Both presets count, although the second lies one folder deeper. The layout is judged on the
    // first, whose three parts are collection, category and file.
    EXPECT_EQ (count, 2);
    // The top folder names the collection, not the zip, and is cut before its last dot: "Bass.Mk2"
    // gives "Bass".
    EXPECT_EQ (db->GetCollectionNameFromZip (zipFile.getFullPathName()), "Bass");

    EXPECT_EQ (Import (zipFile, "Pads Vol 1"), 2);
    // Only the file and the folder directly above it are kept, so
    // Bass.Mk2/Leads/More/Saw2.zenthapreset lands in More and the Leads level is lost.
    EXPECT_EQ (FilesBelow (user.getChildFile ("Pads Vol 1")),
               juce::StringArray ({ "Leads/Saw.zenthapreset", "More/Saw2.zenthapreset" }));
    EXPECT_TRUE (HasPreset ("Pads Vol 1", "Leads", "Saw"));
    EXPECT_TRUE (HasPreset ("Pads Vol 1", "More", "Saw2"));
    EXPECT_FALSE (InfoOf ("Pads Vol 1", "Leads", "Saw").bIsEditedFactoryPreset);
    EXPECT_TRUE (HasPreset ("Temporary", "Warm", "A"));

    Scan();
    EXPECT_EQ (db->IndexOfCollection ("Temporary"), -1);
    EXPECT_TRUE (HasPreset ("Pads Vol 1", "More", "Saw2"));
}

TEST_F (PresetZipImportTest, TheCheckNamesWhatIsWrong)
{
    const juce::String structure ("Zip file has incorrect folder structure for presets! Ensure that the category folders are at the top level of the zip file. Presets should be in the category folders.");
    const juce::String none ("Could not find any presets in the imported zip file with file extension 'zenthapreset'.");

    struct Row { const char* name; std::vector<ZipEntry> entries; bool ok; juce::String error; int count; };
    // The count covers all matching names, the layout only the first. "first climbs out" is
    // refused with a count of 2 although its second entry is fine, while "first A then B" passes
    // with entries of two and three parts.
    const Row rows[] = {
        { "top level", { { "Saw.zenthapreset", {} } }, false, structure, 1 },
        { "too deep", { { "A/B/C/Saw.zenthapreset", {} } }, false, structure, 1 },
        { "first climbs out", { { "../Leads/Saw.zenthapreset", {} }, { "Leads/Saw.zenthapreset", {} } }, false, structure, 2 },
        { "first absolute", { { "/tmp/Leads/Saw.zenthapreset", {} } }, false, structure, 1 },
        { "first A then B", { { "Leads/Saw.zenthapreset", {} }, { "X/Leads/Saw.zenthapreset", {} } }, true, {}, 2 },
        { "no presets", { { "readme.txt", "hello" } }, false, none, 0 },
        { "other case", { { "Leads/SAW.ZENTHAPRESET", {} } }, false, none, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto zipFile = scratch.getChildFile ("Check.zip");
        WriteZip (zipFile, row.entries);
        juce::String error;
        // No row expects -1, so a check that returned without setting the count would fail.
        int count = -1;
        EXPECT_EQ (db->CheckPresetZip (zipFile.getFullPathName(), error, count), row.ok);
        EXPECT_EQ (error, row.error);
        EXPECT_EQ (count, row.count);
    }

    const auto notAZip = scratch.getChildFile ("Not.zip");
    notAZip.replaceWithText ("plain text");
    juce::String error;
    int count = -1;
    EXPECT_FALSE (db->CheckPresetZip (notAZip.getFullPathName(), error, count));
    // A file that is not an archive offers no entries to look at, so it gets the same message as
    // an archive without presets; so does a missing file.
    EXPECT_EQ (error, none);
    EXPECT_FALSE (db->CheckPresetZip (scratch.getChildFile ("Missing.zip").getFullPathName(), error, count));
    EXPECT_EQ (error, none);
}

TEST_F (PresetZipImportTest, TheProposedNameIsCutBeforeItsLastDot)
{
    const auto layoutA = scratch.getChildFile ("Synth.Pads.zip");
    WriteZip (layoutA, { { "Leads/Saw.zenthapreset", {} } });
    // The name comes from the zip here, and only the last dot counts: "Synth.Pads.zip" keeps its
    // first one.
    EXPECT_EQ (db->GetCollectionNameFromZip (layoutA.getFullPathName()), "Synth.Pads");
    const auto wrongDepth = scratch.getChildFile ("Wrong.zip");
    WriteZip (wrongDepth, { { "Saw.zenthapreset", {} } });
    // A preset at the top level fits neither layout, so no name is proposed.
    EXPECT_EQ (db->GetCollectionNameFromZip (wrongDepth.getFullPathName()), juce::String());
}

TEST_F (PresetZipImportTest, EntriesThatWouldLeaveTheCollectionFolderAreNotWritten)
{
    Scan();
    const auto target = scratch.getChildFile ("Elsewhere/Target.zenthapreset");
    WritePreset (target);
    const auto link = scratch.getChildFile ("link.zenthapreset");
    ASSERT_TRUE (target.createSymbolicLink (link, true));

    const auto zipFile = scratch.getChildFile ("Evil.zip");
    {
        juce::ZipFile::Builder builder;
        auto add = [&builder] (const juce::String& name)
        {
            // The builder reads its streams only in writeToStream, after this call has returned.
            // Passing true makes the stream keep its own copy of the bytes until then.
            builder.addEntry (new juce::MemoryInputStream (PresetBytes (name), true), 0, name, juce::Time::getCurrentTime());
        };
        add ("Leads/Good.zenthapreset");
        add ("Leads/../../Escape.zenthapreset");
        add ("../../Escape2.zenthapreset");
        add ("/tmp/" + scratch.getFileName() + "/Absolute.zenthapreset");
        // Drive letters and backslashes are refused on every platform, also where they would be
        // ordinary characters in a file name.
        add ("C:\\Temp\\Drive.zenthapreset");
        add ("Leads\\..\\..\\Back.zenthapreset");
        // Windows drops a dot or blank at the end of a folder name, so such a name could reach a
        // different folder than the one checked. These two and the empty part below are refused.
        add ("Leads./Dots.zenthapreset");
        add ("Leads /Blank.zenthapreset");
        add ("Leads//Empty.zenthapreset");
        builder.addFile (link, 0, "Leads/Link.zenthapreset");
        zipFile.deleteFile();
        juce::FileOutputStream out (zipFile);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
    {
        juce::ZipFile zip (zipFile);
        const auto* linkEntry = zip.getEntry ("Leads/Link.zenthapreset");
        ASSERT_NE (linkEntry, nullptr);
        // Proves that the archive really holds a link. If it had been stored as a plain file, the
        // checks below would say nothing about links.
        ASSERT_TRUE (linkEntry->isSymbolicLink);
    }

    // Taken over scratch because the climbing entries would land there: from User/Evil,
    // "Leads/../../Escape" leads to User and "../../Escape2" to scratch itself. Apart from Good,
    // only .presetdb files below User may be new.
    const auto before = FilesBelow (scratch);
    EXPECT_EQ (Import (zipFile, "Evil"), 1);
    auto after = FilesBelow (scratch);
    after.removeString ("User/Evil/Leads/Good.zenthapreset");
    for (const auto& path : after)
        EXPECT_TRUE (before.contains (path) || (path.startsWith ("User/") && path.endsWith (".presetdb"))) << path;
    EXPECT_FALSE (user.getChildFile ("Evil/Leads/Link.zenthapreset").exists());
    // exists() follows a link and is false for one whose target is missing, so the link itself is
    // asked for as well.
    EXPECT_FALSE (user.getChildFile ("Evil/Leads/Link.zenthapreset").isSymbolicLink());
    EXPECT_TRUE (target.existsAsFile());
}

TEST_F (PresetZipImportTest, AnEntryNamedInMalformedUtf8IsNotUnpacked)
{
    // Found by fuzzing: JUCE keeps such a name's bytes as they are, and its path functions
    // then never finish checking where the entry would go.
    Scan();
    const auto zipFile = scratch.getChildFile ("Broken.zip");
    WriteZip (zipFile, { { "Leads/Good.zenthapreset", {} }, { "Xads/Soft.zenthapreset", "x" } }, 0);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (zipFile.loadFileAsData (bytes));
    std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    int replaced = 0;
    // The byte 0xE2 opens a three-byte UTF-8 character, but the "a" after it cannot continue one.
    // One byte replaces one byte, so the archive's offsets hold, and a changed place no longer
    // matches, which moves the search on.
    for (auto at = text.find ("Xads/"); at != std::string::npos; at = text.find ("Xads/", at), ++replaced)
        text[at] = '\xe2';
    ASSERT_EQ (replaced, 2);    // the entry's own header and the archive's directory
    ASSERT_TRUE (zipFile.replaceWithData (text.data(), text.size()));

    EXPECT_EQ (Import (zipFile, "Broken"), 1);
    EXPECT_EQ (FilesBelow (user.getChildFile ("Broken")), juce::StringArray ({ "Leads/Good.zenthapreset" }));
}

TEST_F (PresetZipImportTest, AZipNamedWithDotsOnlyImportsNothing)
{
    Scan();
    const auto zipFile = scratch.getChildFile ("...zip");
    WriteZip (zipFile, { { "Leads/Saw.zenthapreset", {} } });
    const auto name = db->GetCollectionNameFromZip (zipFile.getFullPathName());
    // Cutting "...zip" before its last dot leaves "..", which as a folder name would mean the
    // parent of the user preset folder.
    EXPECT_EQ (name, "..");

    const int collections = db->GetNumCollections();
    EXPECT_EQ (Import (zipFile, name), 0);
    EXPECT_EQ (db->GetNumCollections(), collections);
    // Where the preset would land if ".." were followed from User: directly in scratch.
    EXPECT_FALSE (scratch.getChildFile ("Leads").exists());
    EXPECT_FALSE (user.getChildFile ("Leads").exists());
    EXPECT_FALSE (scratch.getChildFile (".presetdb").exists());
}

TEST_F (PresetZipImportTest, OversizedOrLyingEntriesAreNotUnpacked)
{
    Scan();
    // Declares more than any preset may hold: refused before anything is written.
    const auto big = scratch.getChildFile ("Big.zip");
    WriteZip (big, { { "Leads/Saw.zenthapreset", {} }, { "Leads/Other.zenthapreset", {} } }, 0);
    // One byte above the limit, so the test also pins down where the limit lies.
    DeclareFirstEntrySize (big, (juce::uint32) PresetZipArchive::MaxEntrySize + 1);
    juce::String error;
    int count = 0;
    EXPECT_FALSE (db->CheckPresetZip (big.getFullPathName(), error, count));
    EXPECT_NE (error, juce::String());
    // The other entry declares its true size and is still not written: one declared size above the
    // limit refuses the whole archive.
    EXPECT_EQ (Import (big, "Big"), 0);
    EXPECT_EQ (FilesBelow (user.getChildFile ("Big")), juce::StringArray());

    // Declares fewer bytes than it holds: the copy stops and leaves nothing behind.
    const auto lying = scratch.getChildFile ("Lying.zip");
    WriteZip (lying, { { "Leads/Saw.zenthapreset", {} }, { "Leads/Other.zenthapreset", {} } });
    DeclareFirstEntrySize (lying, 4);
    // A declared size of 4 passes the check made beforehand, and the excess shows only during the
    // copy. Just that entry is dropped, so the result is 1.
    EXPECT_EQ (Import (lying, "Lying"), 1);
    EXPECT_EQ (FilesBelow (user.getChildFile ("Lying")), juce::StringArray ({ "Leads/Other.zenthapreset" }));
}

TEST_F (PresetZipImportTest, AnImportOfNoPresetsFails)
{
    Scan();
    const auto zipFile = scratch.getChildFile ("Empty.zip");
    // Saw.txt sits in a proper category folder, so only its suffix keeps it out.
    WriteZip (zipFile, { { "readme.txt", "hello" }, { "Leads/Saw.txt", "no preset" } });
    LogCapture log;
    EXPECT_EQ (Import (zipFile, "Empty"), 0);
    EXPECT_GE (log.IndexOf ("PresetDB::ImportCollection - 0 preset(s) imported"), 0);
}

TEST_F (PresetZipImportTest, ACollectionFolderThatLeadsElsewhereIsNotWrittenInto)
{
    Scan();
    const auto outside = scratch.getChildFile ("Outside");
    ASSERT_TRUE (outside.createDirectory());
    // The collection's category folder is a link out of the user preset folder.
    ASSERT_TRUE (user.getChildFile ("Linked").createDirectory());
    ASSERT_TRUE (outside.createSymbolicLink (user.getChildFile ("Linked/Leads"), true));

    const auto zipFile = scratch.getChildFile ("Linked.zip");
    WriteZip (zipFile, { { "Leads/Saw.zenthapreset", {} }, { "Pads/Glow.zenthapreset", {} } });
    // Each entry's own destination counts: Leads leads outside and is skipped, Pads is an ordinary
    // folder and receives Glow, which makes 1 of 2.
    EXPECT_EQ (Import (zipFile, "Linked"), 1);
    EXPECT_EQ (FilesBelow (outside), juce::StringArray());
    EXPECT_TRUE (user.getChildFile ("Linked/Pads/Glow.zenthapreset").existsAsFile());

    // The collection folder itself a link: nothing is written at all.
    ASSERT_TRUE (outside.createSymbolicLink (user.getChildFile ("Elsewhere"), true));
    // With the collection folder itself a link, Pads/Glow would end up outside too, so the same
    // archive now gives 0.
    EXPECT_EQ (Import (zipFile, "Elsewhere"), 0);
    EXPECT_EQ (FilesBelow (outside), juce::StringArray());
}
