// Files dropped on the editor: which drags it takes, preset files that load or are
// reported without touching the current preset, zipped collections asked about and
// imported, and files of the module's types handed to the module.
#include "support/EditorAccess.h"
#include "support/MessageBoxButtons.h"
#include "support/ModuleFixture.h"
#include "support/PresetZips.h"
#include "support/WaitUntil.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "presets/database/PresetDB.h"
#include "presets/browser/SavePresetWindow.h"

namespace
{
    // Each entry a preset, or all with the same text.
    void WriteDroppedZip (const juce::File& zipFile, const juce::StringArray& entries, const juce::String& text = {})
    {
        // One text serves the whole archive. Slashes in an entry's name make its folders, which
        // decide whether the import accepts it.
        std::vector<PresetZips::ZipEntry> zipEntries;
        for (const auto& entry : entries)
            zipEntries.push_back ({ entry, text });
        PresetZips::WriteZip (zipFile, zipEntries);
    }

    // Empty while no dialog is open, so it can be compared at any moment without reaching for a
    // frame that may not be there.
    juce::String ShownDialogName (SafeMsgDialog& box)
    {
        return box.IsShowing() ? box.GetFrame()->GetDialogName() : juce::String();
    }
}

// Holds a processor, an editor opened on it and a temporary folder for the files to drop. A test
// writes its files, hands their paths to Drop, reads the message box by its dialog name and clicks
// through it with Answer. The preset manager and the database then show what the drop did.
class FileDropTest : public ModuleFixture
{
protected:
    // The processor comes before the editor that is opened on it. The suffix in the settings has
    // no dot, so one is put in front, and the tests follow whatever suffix is set.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        processor = MakeProcessor();
        editor = OpenEditor (*processor);
        folder = juce::File::createTempFile ("drops");
        folder.createDirectory();
        extension = "." + PSPrefs::GetInstance()->PresetFileSuffix;
    }

    // Takes things down in the reverse order: an open dialog is closed while its editor still
    // exists, the editor goes before its processor, and the folder is deleted once neither is left
    // to use it.
    void TearDown() override
    {
        if (auto* box = FindBox(); box != nullptr && box->IsShowing())
            box->GetFrame()->Close();
        editor.reset();
        processor.reset();
        folder.deleteRecursively();
        ModuleFixture::TearDown();
    }

    // Null when no processor was made, which lets TearDown run after a SetUp that stopped early.
    // The accessors below dereference the processor without asking.
    SafeMsgDialog* FindBox() { return processor != nullptr ? &Gui().GetMessageDialog() : nullptr; }
    GuiManager& Gui() { return GuiOf (*processor); }
    SafeMsgDialog& Box() { return Gui().GetMessageDialog(); }
    PresetManager& Presets() { return Gui().GetPresetManager(); }
    PresetDB& Database() { return *PresetDB::GetInstance(); }

    // The file name and the name stored inside are given separately. A drop is judged by the
    // first, while the current preset's name shows the second.
    juce::File WritePreset (const juce::String& fileName, const juce::String& presetName)
    {
        const auto file = folder.getChildFile (fileName);
        const auto bytes = PresetZips::PresetBytes (presetName);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    // Goes straight to the drop handler. The check for interesting drags is not run first, so the
    // handler itself has to pass over files it does not take.
    void Drop (const juce::StringArray& paths) { Gui().filesDropped (paths, 10, 10); }

    // Clicks the button for the result and waits until another dialog, or none, is showing. The
    // name is read before the click to have something to compare with. Two dialogs of the same
    // name in a row would look like no change, and the wait would fail. A failed assertion here
    // leaves only this helper, not the test that called it.
    void Answer (int result)
    {
        auto* button = ButtonFor (Box(), result);
        ASSERT_NE (button, nullptr);
        const auto name = ShownDialogName (Box());
        button->triggerClick();
        ASSERT_TRUE (WaitUntil ([&] { return ShownDialogName (Box()) != name; }));
        // The box hands its answer on through a message of its own: the answer is acted on
        // once that has run.
        DeliverPostedMessages();
    }

    // The current preset as a user sees it: its name and its modified mark.
    void MakeModifiedPreset (const juce::String& name)
    {
        // Only the name is set and nothing is loaded, so a later load shows up as a different name
        // or a cleared mark.
        Presets().CurrentPreset.name = name;
        Gui().SetDirty (true, false);
    }

    // Posted messages are delivered first, so that a load still on its way would be seen here
    // rather than missed.
    void ExpectPresetUntouched (const juce::String& name)
    {
        DeliverPostedMessages();
        EXPECT_EQ (Presets().CurrentPreset.name, name);
        EXPECT_TRUE (Gui().IsDirty());
    }

    // Declared before the editor: members are destroyed in reverse order, so the editor goes first
    // here too.
    std::unique_ptr<PspluginAudioProcessor> processor;
    OpenedEditor editor;
    juce::File folder;
    // The preset suffix with its leading dot, ready to append to a name.
    juce::String extension;
};

TEST_F (FileDropTest, DragsOfPresetsZipsAndModuleTypesAreTaken)
{
    // Registered in lower case with its dot. The rows for a.wav and a.WAV both depend on it.
    Gui().ModuleFileExtensions.add (".wav");
    struct Row
    {
        juce::StringArray files;
        bool taken;
    };
    const auto base = folder.getFullPathName() + "/";
    // One file that is taken is enough for the whole drag, as the row with c.zip at its end shows.
    // A name of just "zip" has no extension and does not count, and an empty list is refused.
    const Row rows[] {
        { { base + "a" + extension }, true },
        { { base + "a.zip" }, true },
        { { base + "a.wav" }, true },
        { { base + "a.WAV" }, true },
        // The preset and zip tests count case; the module's types do not.
        { { base + "a.ZIP" }, false },
        { { base + "a" + extension.toUpperCase() }, false },
        { { base + "a.txt" }, false },
        { { base + "zip" }, false },
        { { base + "a.txt", base + "b.ZIP", base + "c.zip" }, true },
        { {}, false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (Gui().isInterestedInFileDrag (row.files), row.taken) << row.files.joinIntoString (", ");
}

TEST_F (FileDropTest, ADroppedPresetFileLoadsAndOnlyTheFirstOfADropLoads)
{
    const auto first = WritePreset ("First" + extension, "First");
    const auto second = WritePreset ("Second" + extension, "Second");
    // The text file is never written to disk; it is passed over by its name. Both presets are
    // valid, so only their order decides which one loads.
    Drop ({ folder.getChildFile ("notes.txt").getFullPathName(), first.getFullPathName(), second.getFullPathName() });
    DeliverPostedMessages();

    EXPECT_EQ (Presets().CurrentPreset.name, "First");
    EXPECT_EQ (Presets().CurrentPreset.location, first.getFullPathName());
    EXPECT_FALSE (Gui().IsDirty());
    // Loaded from outside the preset folders: offered a place in the library.
    EXPECT_TRUE (Presets().GetSaveWindow().IsShowing());
    EXPECT_FALSE (Box().IsShowing());
}

TEST_F (FileDropTest, APresetFileThatCannotLoadIsReportedAndLeavesTheCurrentPresetAsItWas)
{
    PSPrefs::GetInstance()->bAskToSave = false;
    struct Row
    {
        const char* what;
        // Run inside the loop, after the current preset has been marked modified, so each file is
        // made just before it is loaded.
        std::function<juce::File()> make;
    };
    const Row rows[] {
        { "empty", [&] { auto f = folder.getChildFile ("Empty" + extension); f.create(); return f; } },
        { "text", [&] { auto f = folder.getChildFile ("Text" + extension); f.replaceWithText ("not a preset"); return f; } },
        { "no control states", [&]
          {
              auto f = folder.getChildFile ("Bare" + extension);
              juce::MemoryOutputStream out;
              // A lone root of the right type without children: it reads back as a tree but has no
              // control states to restore.
              juce::ValueTree (PresetFile::RootType).writeToStream (out);
              f.replaceWithData (out.getData(), out.getDataSize());
              return f;
          } },
        { "truncated", [&]
          {
              auto f = WritePreset ("Cut" + extension, "Cut");
              juce::MemoryBlock bytes;
              f.loadFileAsData (bytes);
              // Writes back only the first half of a file that was valid a moment before.
              f.replaceWithData (bytes.getData(), bytes.getSize() / 2);
              return f;
          } },
        { "a folder", [&] { auto f = folder.getChildFile ("Folder" + extension); f.createDirectory(); return f; } },
        { "missing", [&] { return folder.getChildFile ("Missing" + extension); } },
    };

    // With the save question on, a file that cannot load is reported without asking.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Starts from false and flips before each row, so the first row runs with the question on,
        // the second with it off, and so on. The six rows cover both settings three times.
        PSPrefs::GetInstance()->bAskToSave = ! PSPrefs::GetInstance()->bAskToSave;
        MakeModifiedPreset ("Work In Progress");
        const auto file = row.make();
        // The direct load comes first and the drop after it, so that both ways in are held to the
        // same report.
        EXPECT_FALSE (Gui().OnLoadFile (file.getFullPathName()));
        ExpectPresetUntouched ("Work In Progress");
        EXPECT_EQ (ShownDialogName (Box()), "presetNotLoaded");
        EXPECT_TRUE (Box().GetBody().getText().contains (file.getFileName()));
        // The report has to be answered before the same file is dropped, or the second report
        // would wait behind the first and the two could not be told apart by name.
        Answer (SafeMsgDialog::okResult);

        // Dropped, the same file is reported the same way and nothing else happens.
        Drop ({ file.getFullPathName() });
        ExpectPresetUntouched ("Work In Progress");
        EXPECT_EQ (ShownDialogName (Box()), "presetNotLoaded");
        Answer (SafeMsgDialog::okResult);
    }
    // This window opens after a preset from outside the library has loaded, so its absence shows
    // that none of the twelve attempts counted as a load.
    EXPECT_FALSE (Presets().GetSaveWindow().IsShowing());
}

TEST_F (FileDropTest, BadZipsAreAnsweredWrongZipFileAndEndTheDrop)
{
    struct Row
    {
        const char* what;
        // Each row writes over the same Bad.zip, so nothing of the row before is left in it.
        std::function<void (const juce::File&)> write;
    };
    // The last two rows hold real presets at the wrong depth. One folder above the preset, as in
    // Leads/Saw, is what the import tests below use; none, or three, is refused.
    const Row rows[] {
        { "empty file", [] (const juce::File& f) { f.replaceWithText ({}); } },
        { "not a zip", [] (const juce::File& f) { f.replaceWithText ("PK but not really"); } },
        { "no presets", [] (const juce::File& f) { WriteDroppedZip (f, { "Leads/readme.txt" }, "hello"); } },
        { "presets at the top", [&] (const juce::File& f) { WriteDroppedZip (f, { "Saw" + extension }); } },
        { "presets too deep", [&] (const juce::File& f) { WriteDroppedZip (f, { "a/b/c/Saw" + extension }); } },
    };

    // A valid preset follows the zip in each drop. It would load if the drop went on, so its name
    // gives away a drop that did not end.
    const auto preset = WritePreset ("After" + extension, "After");
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto zip = folder.getChildFile ("Bad.zip");
        row.write (zip);
        Drop ({ zip.getFullPathName(), preset.getFullPathName() });
        EXPECT_EQ (ShownDialogName (Box()), "wrongZipFile");
        EXPECT_EQ (Box().GetFrame()->GetTitle(), "Unable to import presets!");
        EXPECT_TRUE (Box().GetBody().getText().isNotEmpty());
        // The drop ended at the zip: the preset after it was not loaded.
        DeliverPostedMessages();
        EXPECT_NE (Presets().CurrentPreset.name, "After");
        Answer (SafeMsgDialog::okResult);
    }
}

TEST_F (FileDropTest, ACollectionZipIsImportedUnderTheNameTheUserTypes)
{
    const auto zip = folder.getChildFile ("Pads Vol 1.zip");
    // Three presets in two folders, which is the count the question has to name.
    WriteDroppedZip (zip, { "Leads/Saw" + extension, "Leads/Square" + extension, "Pads/Warm" + extension });

    Drop ({ zip.getFullPathName() });
    ASSERT_EQ (ShownDialogName (Box()), "importPresetName");
    EXPECT_EQ (Box().GetFrame()->GetTitle(), "Import Preset Collection?");
    EXPECT_EQ (Box().GetBody().getText(), "Import this collection of 3 presets?");
    // The suggested name is the zip's file name without its extension.
    EXPECT_EQ (Box().GetResponseText(), "Pads Vol 1");
    EXPECT_EQ (Box().GetButton (0).getButtonText(), "Import");

    // A name that is no legal file name is made one.
    Box().GetTextField()->setText ("My: Pads", false);
    Answer (SafeMsgDialog::okResult);
    EXPECT_FALSE (Box().IsShowing());

    // The colon is removed, which leaves "My Pads". The expected name comes from the same function
    // that makes names legal, so it is not spelled out here.
    const auto collectionName = juce::File::createLegalFileName ("My: Pads");
    EXPECT_GE (Database().IndexOfCollection (collectionName), 0);
    const auto collectionFolder = juce::File (Database().GetUserPresetFolder()).getChildFile (collectionName);
    // The folders inside the archive are kept below the collection's own folder.
    EXPECT_TRUE (collectionFolder.getChildFile ("Leads/Saw" + extension).existsAsFile());
    EXPECT_TRUE (collectionFolder.getChildFile ("Pads/Warm" + extension).existsAsFile());
    // Waits for the database's thread to stop, so that it is not still at work when the fixture is
    // taken down.
    EXPECT_TRUE (WaitUntil ([&] { return ! Database().isThreadRunning(); }));
}

TEST_F (FileDropTest, ImportingUnderAnExistingCollectionNameIsAskedFirst)
{
    const auto zip = folder.getChildFile ("Mine.zip");
    WriteDroppedZip (zip, { "Leads/Saw" + extension });
    // The instance's first scan ends with the collections it found on disk: it must be over
    // before a collection is made that only the database holds.
    ASSERT_TRUE (WaitUntil ([&] { return ! Database().isThreadRunning(); }));
    DeliverPostedMessages();
    ASSERT_GE (Database().GetOrCreateCollection ("Mine"), 0);
    const auto collectionFolder = juce::File (Database().GetUserPresetFolder()).getChildFile ("Mine");
    const auto existing = collectionFolder.getChildFile ("Leads/Saw" + extension);
    ASSERT_TRUE (existing.getParentDirectory().createDirectory());
    // Text that is no preset marks the file as the user's, so any write by the import changes what
    // is read back.
    ASSERT_TRUE (existing.replaceWithText ("the user's own"));

    // No has to come first. It leaves the file alone, so the second round can still find the
    // user's text before Yes replaces it; the other way round, the check before the answer would
    // fail.
    for (const int answer : { SafeMsgDialog::noResult, SafeMsgDialog::yesResult })
    {
        Drop ({ zip.getFullPathName() });
        ASSERT_EQ (ShownDialogName (Box()), "importPresetName");
        Answer (SafeMsgDialog::okResult);
        ASSERT_TRUE (WaitUntil ([&] { return ShownDialogName (Box()) == "importIntoExistingCollection"; })) << ShownDialogName (Box());
        EXPECT_TRUE (Box().GetBody().getText().contains ("Mine"));
        // Nothing may be written while the question is open. In the second round this also proves
        // that the No of the first wrote nothing.
        EXPECT_EQ (existing.loadFileAsString(), "the user's own");
        Answer (answer);
        EXPECT_FALSE (Box().IsShowing());
    }
    // Only the Yes wrote into the collection.
    EXPECT_NE (existing.loadFileAsString(), "the user's own");
    EXPECT_TRUE (WaitUntil ([&] { return ! Database().isThreadRunning(); }));
}

TEST_F (FileDropTest, AnImportThatWritesNothingIsReported)
{
    const auto zip = folder.getChildFile ("Gone.zip");
    WriteDroppedZip (zip, { "Leads/Saw" + extension });
    Drop ({ zip.getFullPathName() });
    ASSERT_EQ (ShownDialogName (Box()), "importPresetName");
    // The archive went away before the answer; an unusable name is refused as well.
    for (const juce::String name : { "Gone", ".." })
    {
        // Deleted while the question is open: the drop has already read the archive and counted
        // its presets, so the failure can only come up when the answer starts the import.
        if (name == "Gone")
            zip.deleteFile();
        else
        {
            WriteDroppedZip (zip, { "Leads/Saw" + extension });
            Drop ({ zip.getFullPathName() });
        }
        Box().GetTextField()->setText (name, false);
        Answer (SafeMsgDialog::okResult);
        EXPECT_TRUE (WaitUntil ([&] { return ShownDialogName (Box()) == "errorImporting"; })) << ShownDialogName (Box()) << ", " << name;
        EXPECT_EQ (Box().GetFrame()->GetTitle(), "Presets Were Not Imported From Zip File!");
        Answer (SafeMsgDialog::okResult);
    }
    EXPECT_TRUE (WaitUntil ([&] { return ! Database().isThreadRunning(); }));
}

TEST_F (FileDropTest, FilesOfTheModulesTypesReachItAsEvent22WithTheirPath)
{
    auto& probe = Probe (*processor);
    Gui().ModuleFileExtensions.add (".wav");
    const auto sound = folder.getChildFile ("Kick.WAV");
    sound.replaceWithText ("RIFF");
    // Drops what the module received while it was set up, so the events read below belong to this
    // drop.
    probe.events.clear();

    // The text file is passed over, and the upper-case Kick.WAV matches the registered ".wav".
    // Snare.wav would match as well but comes too late.
    Drop ({ folder.getChildFile ("notes.txt").getFullPathName(), sound.getFullPathName(),
            folder.getChildFile ("Snare.wav").getFullPathName() });

    std::vector<ProbeEvent> dropped;
    for (const auto& e : probe.events)
        if (e.event == ModuleEvent::FileDropped)
            dropped.push_back (e);
    // The first file the module takes ends the drop.
    ASSERT_EQ (dropped.size(), 1u);
    // The path arrives with its case as it was, though the match ignored case.
    EXPECT_EQ (dropped[0].text, sound.getFullPathName().toStdString());
    EXPECT_EQ (dropped[0].value, 0.0);
    EXPECT_FALSE (Box().IsShowing());
}

TEST_F (FileDropTest, AMixedDropAsksForTheZipAndTheSaveQuestionWaitsItsTurn)
{
    PSPrefs::GetInstance()->bAskToSave = true;
    // The save question needs both: the setting switched on and a preset that is modified.
    MakeModifiedPreset ("Work In Progress");
    const auto zip = folder.getChildFile ("Pads.zip");
    WriteDroppedZip (zip, { "Leads/Saw" + extension });
    const auto preset = WritePreset ("Next" + extension, "Next");

    Drop ({ folder.getChildFile ("notes.txt").getFullPathName(), zip.getFullPathName(), preset.getFullPathName() });
    ASSERT_EQ (ShownDialogName (Box()), "importPresetName");
    // Unlike a bad zip, a good one does not end the drop. The preset after it raises its own save
    // question, which waits behind the import question.
    EXPECT_EQ (Box().GetNumWaiting(), 1);

    // Cancelling the import ends only that question; the one waiting behind it is still shown.
    Answer (SafeMsgDialog::cancelResult);
    ASSERT_TRUE (WaitUntil ([&] { return ShownDialogName (Box()) == "droppedPresetFile"; })) << ShownDialogName (Box());
    ExpectPresetUntouched ("Work In Progress");

    // No means going on without saving, so the dropped preset now replaces the modified one.
    Answer (SafeMsgDialog::noResult);
    DeliverPostedMessages();
    EXPECT_EQ (Presets().CurrentPreset.name, "Next");
    EXPECT_FALSE (Gui().IsDirty());
}
