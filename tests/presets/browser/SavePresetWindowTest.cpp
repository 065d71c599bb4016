// The save window's decisions against a library of its own: a new name, an existing name
// with the overwrite question, a factory preset kept as a user copy, the identity kept on
// overwrite, a pending load or action carried out after the save, and names that must not
// become files.
#include "PresetBrowserFixture.h"
#include "core/PSPrefs.h"

class SavePresetWindowTest : public PresetBrowserFixture
{
protected:
    SavePresetWindow& Window() { return Presets().GetSaveWindow(); }

    // Fills the form as a user types and presses Save.
    void TypeAndSave (const juce::String& collection, const juce::String& category, const juce::String& name)
    {
        // The boxes are set without notification, so no listener reacts to half-filled fields; the
        // save reads what the fields hold when the button is pressed.
        Window().GetCollectionBox().setText (collection, juce::dontSendNotification);
        Window().GetCategoryBox().setText (category, juce::dontSendNotification);
        Window().GetNameField().setText (name, false);
        // `triggerClick` only posts the click, so the save has run by the end of the next line. By
        // then the window has closed, asked its question or shown a problem.
        Window().GetSaveButton().triggerClick();
        DeliverPostedMessages();
    }

    juce::Array<juce::File> FilesUnder (const juce::File& folder)
    {
        // Folders are counted as well as files, so even an empty folder left by a refused save
        // would show. Links are not followed, which keeps the count inside the given tree.
        return folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no);
    }
};

TEST_F (SavePresetWindowTest, ANewNameIsWrittenToTheUserFolderAndBecomesTheCurrentPreset)
{
    // Starts with unsaved changes, so that the check at the end shows the save clearing them.
    Gui().SetDirty (true, false);
    Window().Show();
    ASSERT_TRUE (Window().IsShowing());
    EXPECT_EQ (Window().GetCollectionBox().getText(), "User Presets");

    TypeAndSave ("User Presets", "Leads", "Bright");

    // Collection, category and name become two folders and a file below the user folder.
    const auto file = user.getChildFile ("User Presets/Leads/Bright.zenthapreset");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (Window().IsShowing());
    EXPECT_EQ (Presets().CurrentPreset.name, "Bright");
    EXPECT_EQ (Presets().CurrentPreset.location, file.getFullPathName());
    // The new preset must also be in the list as the current one, without a rescan by the test.
    EXPECT_GE (Presets().GetCurrentPresetIndex(), 0);
    EXPECT_FALSE (Gui().IsDirty());
}

TEST_F (SavePresetWindowTest, AnExistingNameIsOverwrittenOnlyAfterYesAndKeepsItsIdentity)
{
    const auto existing = Add ("User Presets", "Leads", "Bright", PresetInfo::InstrumentPreset, "old words");
    Presets().SetCollection (PresetManager::AllCollections);
    const auto before = juce::File (existing.location).loadFileAsString();
    auto& question = Window().GetMessageBox();

    Window().Show();
    // Typed only once: each declined question leaves the form as it was, so these words must still
    // be there for the third save, which stores them.
    Window().GetKeywordsField().setText ("new words", false);
    // No and Cancel must both count as declining: the file keeps its old contents and the form
    // stays open.
    for (const int answer : { (int) SafeMsgDialog::noResult, (int) SafeMsgDialog::cancelResult })
    {
        TypeAndSave ("User Presets", "Leads", "Bright");
        EXPECT_EQ (TitleOf (question), "Overwrite existing preset?");
        EXPECT_EQ (question.GetBody().getText(), "Would you like to overwrite this preset?");
        Answer (question, answer);
        EXPECT_TRUE (Window().IsShowing()) << "declined, the form stays open";
        EXPECT_EQ (juce::File (existing.location).loadFileAsString(), before);
    }

    TypeAndSave ("User Presets", "Leads", "Bright");
    Answer (question, SafeMsgDialog::yesResult);
    EXPECT_FALSE (Window().IsShowing());
    // Overwriting keeps the old id, so whatever refers to the preset by id still finds it.
    EXPECT_EQ (Presets().CurrentPreset.presetID, existing.presetID);
    EXPECT_EQ (Presets().CurrentPreset.keywords, "new words");
    PresetInfo stored;
    // Asks the database as well, since the current preset alone would not show that the stored
    // record was updated under the same id.
    ASSERT_TRUE (db->FindPresetByID (existing.presetID, stored));
    EXPECT_EQ (stored.keywords, "new words");
}

TEST_F (SavePresetWindowTest, AFactoryPresetIsSavedAsAUserCopyThatKeepsTheFactoryIdentity)
{
    const auto shipped = AddFactory ("Alpha", "Pads", "Warm");
    Rescan();
    // Taken while the factory file is the only one, so its id can be compared with the copy's
    // later. `Row` also selects "Pads", where the next line looks up the index.
    const auto listed = Row ("Pads", "Warm");
    ASSERT_TRUE (Presets().LoadPresetAtIndex (Presets().FindPresetIndexByDisplayName ("Warm")));
    ASSERT_TRUE (WaitUntil ([this] { return ! Presets().IsLoadingPreset(); }));
    const auto factoryBytes = shipped.loadFileAsString();

    Window().Show();
    EXPECT_EQ (Window().GetCategoryBox().getText(), "Pads");
    EXPECT_EQ (Window().GetNameField().getText(), "Warm");
    // The names are unchanged from the factory preset, but the target lies in the user tree, so
    // the factory file is not the one written.
    TypeAndSave ("Alpha", "Pads", "Warm");

    const auto copy = user.getChildFile ("Alpha/Pads/Warm.zenthapreset");
    EXPECT_FALSE (Window().GetMessageBox().IsShowing()) << "no file there yet: nothing to ask";
    EXPECT_TRUE (copy.existsAsFile());
    EXPECT_EQ (shipped.loadFileAsString(), factoryBytes);
    EXPECT_EQ (Presets().CurrentPreset.presetID, listed.presetID);
    EXPECT_EQ (Presets().CurrentPreset.location, copy.getFullPathName());
}

TEST_F (SavePresetWindowTest, APendingLoadIsCarriedOutAfterTheSaveAndDroppedOnCancel)
{
    Add ("User Presets", "Keys", "A");
    Add ("User Presets", "Keys", "B");
    Presets().SetCollection (PresetManager::AllCollections);
    Presets().SelectCategory ("Keys");
    ASSERT_TRUE (Presets().LoadPresetAtIndex (0));
    ASSERT_TRUE (WaitUntil ([this] { return ! Presets().IsLoadingPreset(); }));
    // With this preference on, loading over unsaved changes asks first instead of discarding them.
    PSPrefs::GetInstance()->bAskToSave = true;

    // The cancelled round goes first because it leaves "A" current; the saved round ends on "B".
    for (const bool save : { false, true })
    {
        SCOPED_TRACE (save ? "saved" : "cancelled");
        Gui().SetDirty (true, false);
        // False means that the load was held back by the question, not that it was lost: index 1
        // is kept in `pendingLoadIndex` until the save window is done.
        EXPECT_FALSE (Presets().LoadPresetAtIndex (1));
        Answer (Presets().GetMessageDialog(), SafeMsgDialog::yesResult);
        ASSERT_TRUE (Window().IsShowing());
        EXPECT_EQ (Presets().pendingLoadIndex, 1);
        if (save)
        {
            TypeAndSave ("User Presets", "Keys", "A");
            // "A" already has a file, so saving it brings up the overwrite question, and the
            // pending load can start only after that Yes.
            Answer (Window().GetMessageBox(), SafeMsgDialog::yesResult);
            ASSERT_TRUE (WaitUntil ([this] { return ! Presets().IsLoadingPreset(); }));
            EXPECT_EQ (Presets().CurrentPreset.name, "B");
        }
        else
        {
            Window().GetCancelButton().triggerClick();
            DeliverPostedMessages();
            EXPECT_EQ (Presets().CurrentPreset.name, "A");
        }
        // -1 means that nothing is pending. It must be reset on both paths, or a later save could
        // carry out a load the user had given up.
        EXPECT_EQ (Presets().pendingLoadIndex, -1);
        EXPECT_FALSE (Window().IsShowing());
    }
    PSPrefs::GetInstance()->bAskToSave = false;
}

TEST_F (SavePresetWindowTest, YesToSavingChangesCarriesOutTheNewPresetOnceSaved)
{
    Presets().CurrentPreset.name = Presets().CurrentPreset.displayName = "Work";
    for (const bool save : { false, true })
    {
        SCOPED_TRACE (save ? "saved" : "closed");
        Gui().SetDirty (true, false);
        // Hands the editor the answer directly, as if the user had said Yes to saving before
        // starting a new preset. The new preset then has to wait for the save window.
        Gui().OnDialogResult ("newDoc", SafeMsgDialog::yesResult, {});
        ASSERT_TRUE (Window().IsShowing());
        if (save)
        {
            TypeAndSave ("User Presets", "Sketches", "Work");
            EXPECT_TRUE (user.getChildFile ("User Presets/Sketches/Work.zenthapreset").existsAsFile());
            // Then the new, empty preset the user asked for.
            EXPECT_TRUE (Presets().CurrentPreset.name.isEmpty());
            // -1 means that no listed preset is current, as fits a new one that has no file yet.
            EXPECT_EQ (Presets().GetCurrentPresetIndex(), -1);
            EXPECT_FALSE (Gui().IsDirty());
        }
        else
        {
            // Uses the frame's close button where the pending load test uses Cancel; closing must
            // drop the waiting action too and leave the work unsaved but intact.
            Window().GetFrame()->GetCloseButton().triggerClick();
            DeliverPostedMessages();
            EXPECT_FALSE (Window().IsShowing());
            EXPECT_EQ (Presets().CurrentPreset.name, "Work");
            EXPECT_TRUE (Gui().IsDirty());
        }
    }
}

TEST_F (SavePresetWindowTest, NamesThatCannotBeFilesAreRefusedWithAReasonAndWriteNothing)
{
    struct Case
    {
        const char* what;
        juce::String collection, category, name;
    };
    const Case cases[] {
        { "empty name", "User Presets", "Leads", "" },
        { "blank name", "User Presets", "Leads", "   " },
        { "empty category", "User Presets", "", "Fine" },
        { "blank category", "User Presets", "  ", "Fine" },
        { "dot category", "User Presets", ".", "Fine" },
        { "parent category", "User Presets", "..", "Fine" },
        { "parent collection", "..", "Leads", "Fine" },
        { "separator in category", "User Presets", "a/../../b", "Fine" },
        { "backslash in collection", "x\\y", "Leads", "Fine" },
        { "too long category", "User Presets", juce::String::repeatedString ("c", 300), "Fine" },
        { "too long name", "User Presets", "Leads", juce::String::repeatedString ("n", 300) },
        { "control character", "User Presets", "Leads", juce::String ("a") + juce::String::charToString (1) },
    };
    // The parent folder contains the user folder, so its count catches files written in either. A
    // collection of ".." would lead to `user/../Leads`, which only this count sees.
    const auto outside = user.getParentDirectory();
    const auto filesOutside = FilesUnder (outside).size();
    const auto filesInside = FilesUnder (user).size();

    // Shown once for all cases, since a refused save leaves the window open for the next one.
    Window().Show();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TypeAndSave (c.collection, c.category, c.name);
        EXPECT_TRUE (Window().IsShowing());
        EXPECT_TRUE (Window().GetProblemLabel().getText().isNotEmpty());
        EXPECT_EQ (FilesUnder (user).size(), filesInside);
        EXPECT_EQ (FilesUnder (outside).size(), filesOutside);
    }

    // A name of nothing but characters files cannot hold is kept, under a made-up file name.
    TypeAndSave ("User Presets", "Leads", "??**");
    // Removing the forbidden characters would leave an empty file name, yet the name itself is
    // valid for display, so it is accepted where a blank one is refused.
    EXPECT_FALSE (Window().IsShowing());
    EXPECT_EQ (Presets().CurrentPreset.displayName, "??**");
    // The file name cannot be predicted, so the file is found through the location: 32 lower-case
    // hexadecimal digits, the length of a UUID without dashes.
    const auto saved = juce::File (Presets().CurrentPreset.location);
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (saved.getFileNameWithoutExtension().length(), 32);
    EXPECT_TRUE (saved.getFileNameWithoutExtension().containsOnly ("0123456789abcdef"));

    // An empty collection means the user's own.
    Window().Show();
    // Unlike an empty category, which is refused above, an empty collection has a default to fall
    // back on.
    TypeAndSave ("", "Leads", "No Collection");
    EXPECT_TRUE (user.getChildFile ("User Presets/Leads/No Collection.zenthapreset").existsAsFile());
    EXPECT_EQ (Presets().CurrentPreset.collection, "User Presets");
}

TEST_F (SavePresetWindowTest, TheCategoryFallsBackToTheLastSavedAndAPseudoCategoryCountsAsNone)
{
    // No preset is loaded, so the form has only the last saved category to offer. A
    // pseudo-category is no place to save to, and the field stays empty rather than suggesting
    // one.
    Presets().savedCategory = PresetManager::RecentCategory;
    Window().Show();
    EXPECT_TRUE (Window().GetCategoryBox().getText().isEmpty());
    Window().Close();

    // The window is closed and shown again around this change, so that the form is filled anew
    // from it.
    Presets().savedCategory = "Drums";
    Window().Show();
    EXPECT_EQ (Window().GetCategoryBox().getText(), "Drums");
    Window().Close();
}
