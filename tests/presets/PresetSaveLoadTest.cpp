// Saving and loading presets of an editor: what a save writes and records, a save that
// fails leaving everything as it was, loads from files and from the lists with and
// without the question about unsaved changes, stepping, a fresh preset, and loads that are
// refused before they change anything.
#include "PresetManagerFixture.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "online/client/PSInternet.h"
#include "presets/PresetFile.h"
#include "presets/browser/SavePresetWindow.h"
#include "support/EditorAccess.h"

namespace
{
    // Collects the action messages of a broadcaster while it lives.
    struct Messages : juce::ActionListener
    {
        // Registers for exactly the object's lifetime, so the broadcaster must outlive it.
        explicit Messages (juce::ActionBroadcaster& from) : source (from) { source.addActionListener (this); }
        ~Messages() override { source.removeActionListener (this); }
        void actionListenerCallback (const juce::String& message) override { received.add (message); }

        // Everything sent before now, once delivered: a marker sent last arrives last.
        juce::StringArray Settled()
        {
            // The number makes each marker new. Earlier markers stay in received, so a repeated
            // text would be found at once and end the wait too early.
            const auto marker = "marker " + juce::String (++markers);
            source.sendActionMessage (marker);
            // Action messages are posted rather than delivered during the send, so a test that
            // looked at received straight after a save could miss one still on its way.
            EXPECT_TRUE (WaitUntil ([&] { return received.contains (marker); }));
            auto result = received;
            result.removeString (marker);
            return result;
        }

        juce::ActionBroadcaster& source;
        juce::StringArray received;
        int markers = 0;
    };

    // A stream that takes the first bytes and then refuses, as a full disk does.
    struct CutShortStream : juce::OutputStream
    {
        CutShortStream (juce::OutputStream& target, juce::int64 room) : out (target), left (room) {}
        bool write (const void* data, size_t bytes) override
        {
            // With room for 40 bytes, a write of 30 succeeds and leaves 10; a following write of
            // 20 passes on 10 and returns false. From then on every write of one byte or more
            // passes on nothing and fails.
            const auto taken = (size_t) juce::jmin ((juce::int64) bytes, left);
            out.write (data, taken);
            left -= (juce::int64) taken;
            return taken == bytes;
        }
        void flush() override { out.flush(); }
        juce::int64 getPosition() override { return out.getPosition(); }
        bool setPosition (juce::int64) override { return false; }

        juce::OutputStream& out;
        juce::int64 left;
    };

    // Fails inside the real writing code: the base class still produces the preset, but through a
    // stream that stops after 40 bytes. Those first bytes do reach the target, so a save has a
    // partly written file to deal with.
    struct FullDiskPresetManager : PresetManager
    {
        using PresetManager::PresetManager;
        bool WritePresetFile (juce::OutputStream& out, const PresetInfo& preset) override
        {
            CutShortStream cut (out, 40);
            return PresetManager::WritePresetFile (cut, preset);
        }
    };
}

class PresetSaveLoadTest : public PresetManagerFixture
{
protected:
    // Only fills in the description, with a new ID and the path the manager would use. Nothing is
    // written or recorded until a test passes it to SavePreset.
    PresetInfo NewUserPreset (const juce::String& name)
    {
        PresetInfo info;
        info.collection = PresetDB::UserPresetsCollection;
        info.category = "Leads";
        info.name = info.displayName = name;
        info.presetID = PresetInfo::NewPresetID();
        info.location = Presets().GetPresetFilePath (info.collection, info.category, name, false);
        return info;
    }

    // Answers the editor's open question with the button of that result.
    void Answer (int result)
    {
        // The question must already be open, as a click on a hidden box would prove nothing.
        auto& box = Presets().GetMessageDialog();
        ASSERT_TRUE (box.IsShowing());
        // A button carries its result number as its component ID, so the answer is found by number
        // and not by position or caption. Hidden buttons are skipped.
        for (int i = 0; i < 3; ++i)
            if (auto& button = box.GetButton (i); button.isVisible() && button.getComponentID().getIntValue() == result)
                button.triggerClick();
        // triggerClick only posts the click, so the box is still open when the loop ends.
        ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
        // The box hands its answer on through a message of its own.
        DeliverPostedMessages();
    }
};

TEST_F (PresetSaveLoadTest, ASaveWritesTheFileTheEntryAndTheRecentAndIsAnnounced)
{
    auto& knob = MakeKnob ("cutoff");
    knob.SetValue (60.0, true, false, false);
    // Set by hand so that the clean flag checked below can only come from the save.
    Gui().SetDirty (true, false);
    // Listens before the save, since a broadcaster tells only those registered when it sends.
    Messages online (*PSInternet::GetInstance());

    auto preset = NewUserPreset ("Mine");
    ASSERT_TRUE (Presets().SavePreset (preset, true, true));

    EXPECT_TRUE (juce::File (preset.location).existsAsFile());
    PresetInfo entry;
    ASSERT_TRUE (db->FindPresetByID (preset.presetID, entry));
    EXPECT_EQ (entry.location, preset.location);
    PresetInfo recent;
    ASSERT_TRUE (db->GetRecentInfo (0, recent));
    EXPECT_EQ (recent.presetID, preset.presetID);
    EXPECT_FALSE (Gui().IsDirty());
    EXPECT_EQ (Presets().CurrentPreset.presetID, preset.presetID);
    // An index of 0 or more means the saved preset is also a row of the category now shown.
    EXPECT_GE (Presets().GetCurrentPresetIndex(), 0);
    EXPECT_TRUE (online.Settled().contains (PSInternet::SavedPresetMessage));

    // What was saved comes back.
    knob.SetValue (5.0, true, false, false);
    ASSERT_TRUE (Presets().LoadPresetFile (preset.location, false));
    EXPECT_EQ (knob.getValue(), 60.0);
}

TEST_F (PresetSaveLoadTest, AFailedSaveLeavesTheOldFileTheEntryAndTheModifiedFlag)
{
    // The two cases fail at different stages: the first while bytes are being written over an
    // existing preset, the second before any file can be opened.
    struct Case
    {
        const char* what;
        bool fullDisk;
    };
    for (const auto& c : { Case { "the disk fills up", true }, Case { "the folder cannot be made", false } })
    {
        SCOPED_TRACE (c.what);
        // Each case has a category of its own, so the second does not write to the file left by
        // the first.
        auto old = Add (PresetDB::UserPresetsCollection, c.fullDisk ? "Pads" : "Blocked", "Old");
        const auto oldBytes = juce::File (old.location).loadFileAsString();
        Presets().SetCollection (PresetDB::UserPresetsCollection);
        Gui().SetDirty (true, false);
        Messages online (*PSInternet::GetInstance());

        // A second manager on the same core, used only in the full disk case. Later checks go
        // through saver, because the current preset and the message box belong to the manager that
        // did the saving.
        FullDiskPresetManager fullDisk (*processor->GetCore());
        PresetManager& saver = c.fullDisk ? fullDisk : Presets();
        auto target = old;
        if (! c.fullDisk)
        {
            // A file stands where the category's folder would go.
            const auto blocker = user.getChildFile ("Blocked Collection");
            // With a plain file at "Blocked Collection", the folder "Blocked Collection/Cat"
            // cannot be created.
            ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
            target.collection = "Blocked Collection";
            target.location = blocker.getChildFile ("Cat").getChildFile ("Old.zenthapreset").getFullPathName();
        }
        // A copy, so that a change made by the save cannot alter what it is compared with.
        const auto before = saver.CurrentPreset;

        EXPECT_FALSE (saver.SavePreset (target, true, true));
        // In the full disk case 40 bytes were accepted before the failure, so unchanged text here
        // shows they did not go over the old file.
        EXPECT_EQ (juce::File (old.location).loadFileAsString(), oldBytes);
        EXPECT_TRUE (Gui().IsDirty());
        EXPECT_EQ (saver.CurrentPreset.presetID, before.presetID);
        PresetInfo entry;
        EXPECT_TRUE (db->FindPresetByID (old.presetID, entry));
        // Add records an entry but no recent, so a count above zero could come only from the
        // failed save.
        EXPECT_EQ (db->GetNumRecents(), 0);
        EXPECT_FALSE (online.Settled().contains (PSInternet::SavedPresetMessage));
        // The user is told.
        EXPECT_TRUE (saver.GetMessageDialog().IsShowing());
        // The pattern matches names beginning with a dot, in subfolders too, so neither the old
        // preset nor the blocking file is counted.
        EXPECT_EQ (user.findChildFiles (juce::File::findFiles, true, ".*").size(), 0) << "no temporary file is left";
    }
}

TEST_F (PresetSaveLoadTest, LoadingFromTheListsAsksFirstOnlyWhenAskedTo)
{
    // Held in a local so the editor stays open for the whole test.
    auto editor = OpenEditor (*processor);
    auto& knob = MakeKnob ("cutoff");
    knob.SetValue (70.0, true, false, false);
    auto first = NewUserPreset ("A");
    ASSERT_TRUE (Presets().SavePreset (first, true, true));
    knob.SetValue (20.0, true, false, false);
    auto second = NewUserPreset ("B");
    ASSERT_TRUE (Presets().SavePreset (second, true, true));
    Presets().SelectCategory ("Leads");

    // Rows start from preset B at index 1 and ask for preset A at index 0. A stores 70 and B
    // stores 20, so the knob shows which of them was loaded.
    struct Row
    {
        bool askToSave;
        int answer;         // -1: no question
        bool loaded;
    };
    // Without asking, or when the answer is noResult, A replaces the changes. Cancel stays on B.
    // Yes also stays on B for now, because the save window opens first and index 0 is kept as the
    // load to follow.
    for (const auto& row : { Row { false, -1, true }, Row { true, SafeMsgDialog::noResult, true },
                             Row { true, SafeMsgDialog::cancelResult, false }, Row { true, SafeMsgDialog::yesResult, false } })
    {
        SCOPED_TRACE ("asking " + juce::String (row.askToSave ? "on" : "off") + ", answer " + juce::String (row.answer));
        ASSERT_TRUE (Presets().LoadPresetAtIndex (1));
        ASSERT_TRUE (WaitUntil ([&] { return ! Presets().IsLoadingPreset(); }));
        // 33 is stored in neither preset, so finding it later means no load touched the knob.
        knob.SetValue (33.0, true, false, false);
        Gui().SetDirty (true, false);
        PSPrefs::GetInstance()->bAskToSave = row.askToSave;

        const bool loadedAtOnce = Presets().LoadPresetAtIndex (0);
        // While the question is open the call returns false, though the load may still follow from
        // the answer.
        EXPECT_EQ (loadedAtOnce, ! row.askToSave);
        if (row.askToSave)
        {
            EXPECT_EQ (knob.getValue(), 33.0);
            Answer (row.answer);
        }
        ASSERT_TRUE (WaitUntil ([&] { return ! Presets().IsLoadingPreset(); }));
        EXPECT_EQ (knob.getValue(), row.loaded ? 70.0 : 33.0);
        EXPECT_EQ (Gui().IsDirty(), ! row.loaded);
        EXPECT_EQ (Presets().GetCurrentPresetIndex(), row.loaded ? 0 : 1);
        EXPECT_EQ (Presets().GetSaveWindow().IsShowing(), row.answer == SafeMsgDialog::yesResult);
        EXPECT_EQ (Presets().pendingLoadIndex, row.answer == SafeMsgDialog::yesResult ? 0 : -1);
        // Cancelled, the save window forgets the load it was to be followed by.
        Presets().GetSaveWindow().Close();
        EXPECT_EQ (Presets().pendingLoadIndex, -1);
        // A row that loaded nothing leaves the editor modified. With asking still on, the next
        // pass's load of B would open a question and not go ahead.
        PSPrefs::GetInstance()->bAskToSave = false;
    }
}

TEST_F (PresetSaveLoadTest, SteppingWrapsAroundTheCategory)
{
    for (const auto* name : { "A", "B", "C" })
        Add (PresetDB::UserPresetsCollection, "Keys", name);
    Presets().SetCollection (PresetDB::UserPresetsCollection);
    Presets().SelectCategory ("Keys");

    struct Step
    {
        int delta;
        juce::String lands;
    };
    // With nothing loaded yet, +1 lands on the first row, A. From A at 0, -1 wraps to C at 2, and
    // +1 from C wraps back to A. The last two steps move to B and back without wrapping.
    for (const auto& step : { Step { 1, "A" }, Step { -1, "C" }, Step { 1, "A" }, Step { 1, "B" }, Step { -1, "A" } })
    {
        Presets().StepPreset (step.delta);
        // The next step counts from the current row, so each load has to finish first.
        ASSERT_TRUE (WaitUntil ([&] { return ! Presets().IsLoadingPreset(); }));
        EXPECT_EQ (Presets().GetCurrentPresetDisplayName(), step.lands);
    }

    // A row the category does not have loads nothing and leaves no current row.
    EXPECT_FALSE (Presets().LoadPresetAtIndex (5));
    EXPECT_EQ (Presets().GetCurrentPresetIndex(), -1);
}

TEST_F (PresetSaveLoadTest, ANewPresetResetsTheControlsAndForgetsThePreset)
{
    auto& knob = MakeKnob ("cutoff");
    Gui().GetContainer().ReapplyControlStates();
    const auto preset = Add (PresetDB::UserPresetsCollection, "Keys", "A");
    Presets().SetCollection (PresetDB::UserPresetsCollection);
    Presets().SelectCategory ("Keys");
    ASSERT_TRUE (Presets().LoadPresetAtIndex (0));
    // The knob and the tempo are moved off the values expected after the reset, 10 and 120, so the
    // checks cannot pass by default.
    knob.SetValue (80.0, true, false, false);
    processor->GetCore()->SetTempo (90.0);

    Presets().NewPreset();
    EXPECT_EQ (knob.getValue(), 10.0);
    EXPECT_EQ (Presets().CurrentPreset.presetID, juce::String());
    EXPECT_EQ (Presets().GetCurrentPresetIndex(), -1);
    EXPECT_EQ (processor->GetCore()->Tempo, 120.0);
    // Only the file and the entry that Add made are needed; the preset itself is loaded through
    // the list.
    juce::ignoreUnused (preset);
}

TEST_F (PresetSaveLoadTest, RefusedLoadsChangeNothing)
{
    auto& knob = MakeKnob ("cutoff");
    knob.SetValue (44.0, true, false, false);
    // A name no preset here has, put straight into the current preset. A load that got far enough
    // to replace it would show.
    Presets().CurrentPreset.name = "kept";
    Gui().SetDirty (true, false);

    // Trees that are not presets.
    juce::ValueTree noPanel (PresetFile::RootType);
    // This tree has the right root type and a name but nothing else, so it gets past a check of
    // the type alone. "Other" would replace "kept" if the name were taken before the refusal.
    noPanel.setProperty (PresetFile::NameKey, "Other", nullptr);
    for (const auto& tree : { juce::ValueTree(), noPanel })
    {
        EXPECT_FALSE (Presets().LoadPreset (tree, true));
        EXPECT_TRUE (Gui().IsDirty());
        EXPECT_FALSE (Presets().IsLoadingPreset());
        EXPECT_EQ (knob.getValue(), 44.0);
        EXPECT_EQ (Presets().CurrentPreset.name, "kept");
    }

    // A listed preset whose stored location lies outside the preset folders.
    auto outside = Add (PresetDB::UserPresetsCollection, "Odd", "Elsewhere");
    const auto stray = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Elsewhere.zenthapreset");
    // The file is moved, not deleted, so it still exists with its contents intact and the refusal
    // is due to where it lies.
    ASSERT_TRUE (juce::File (outside.location).moveFileTo (stray));
    outside.location = stray.getFullPathName();
    // Same ID as before, so the listed entry now points to the moved file.
    db->UpdatePresetEntry (outside);
    Presets().SetCollection (PresetDB::UserPresetsCollection);
    Presets().SelectCategory ("Odd");
    // The preset is still listed, so the false below comes from the load and not from a missing
    // row.
    ASSERT_EQ (Presets().GetNumPresetsInCategory(), 1);
    // With no unsaved changes there is no question to ask, which would also make the load return
    // false.
    Gui().SetDirty (false, false);
    EXPECT_FALSE (Presets().LoadPresetAtIndex (0));
    EXPECT_EQ (knob.getValue(), 44.0);
    EXPECT_EQ (Presets().CurrentPreset.name, "kept");
    // The file lies beside the user folder, where TearDown does not reach.
    stray.deleteFile();
}

TEST_F (PresetSaveLoadTest, ValueTooltipsRestWhileAPresetLoads)
{
    auto& tooltips = Gui().GetToolTipManager();
    juce::ValueTree tree (PresetFile::RootType);
    ASSERT_TRUE (Presets().SavePresetToValueTree (tree, Presets().CurrentPreset, false, false));

    // One sample for each time the module is given its state. Two loads must give exactly two, so
    // a load that never reached the module fails the comparison too.
    std::vector<bool> pausedDuringLoad;
    Probe (*processor).onSetState = [&] (ProbeModule&) { pausedDuringLoad.push_back (tooltips.IsPaused()); };
    for (const bool settle : { false, true })
        EXPECT_TRUE (Presets().LoadPreset (tree, settle));
    // The callback holds references to locals of this test, while the processor lives on until
    // TearDown.
    Probe (*processor).onSetState = nullptr;

    EXPECT_EQ (pausedDuringLoad, std::vector<bool> ({ true, true }));
    EXPECT_FALSE (tooltips.IsPaused());
}

TEST_F (PresetSaveLoadTest, SavingAFactoryPresetWritesAUserCopyAndLeavesTheFactoryFile)
{
    const juce::File factory (db->GetFactoryPresetFolder());
    const auto factoryFile = factory.getChildFile ("Col").getChildFile ("Cat").getChildFile ("F.zenthapreset");
    ASSERT_TRUE (factoryFile.getParentDirectory().createDirectory());
    // Not a real preset: the text only has to be recognisable afterwards, since this file is never
    // loaded.
    ASSERT_TRUE (factoryFile.replaceWithText ("factory bytes"));

    auto preset = NewUserPreset ("F");
    // Turns the user preset into one that claims a factory file as its location; SavePreset has to
    // notice and redirect it.
    preset.collection = "Col";
    preset.category = "Cat";
    preset.location = factoryFile.getFullPathName();
    ASSERT_TRUE (Presets().SavePreset (preset, true, true));

    EXPECT_EQ (factoryFile.loadFileAsString(), "factory bytes");
    // SavePreset changes the caller's PresetInfo: the location now names the copy, under the same
    // collection and category in the user folder.
    EXPECT_EQ (juce::File (preset.location), user.getChildFile ("Col").getChildFile ("Cat").getChildFile ("F.zenthapreset"));
    EXPECT_TRUE (juce::File (preset.location).existsAsFile());
    EXPECT_TRUE (preset.bIsEditedFactoryPreset);
    // TearDown deletes only the user folder, so what was put in the factory folder is removed
    // here.
    factory.getChildFile ("Col").deleteRecursively();
}
