// The editor's toolbar on a loaded instance: which items each deliverable shows, their
// tooltips with the command keys, what each click does, the zoom and oversampling menus,
// the preset display, the items of the module's controls and the MIDI light.
#include "app/preferences/PSPreferencePanel.h"
#include "editor/dialogs/SafeDialog.h"
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "support/EmptyUndoStep.h"
#include "support/PresetLists.h"
#include "support/ScopedStandaloneWrapper.h"
#include "support/WaitUntil.h"
#include "controls/PSLED.h"
#include "core/system/ExternalOpener.h"
#include "editor/toolbar/CustomGenericToolbarItem.h"
#include "editor/toolbar/CustomToolbarButton.h"
#include "editor/toolbar/MIDIButton.h"
#include "editor/toolbar/ToolbarPresetDisplay.h"
#include <algorithm>
#include <thread>
#include <vector>

namespace
{
    using Id = PSToolbarItemFactory;

    // Reading the ids by position keeps their order and any repeats, so comparing the result with
    // a list checks the whole layout and not just which items exist.
    std::vector<int> ItemIds (PSToolbar& toolbar)
    {
        std::vector<int> ids;
        for (int i = 0; i < toolbar.getNumItems(); ++i)
            ids.push_back (toolbar.getItemId (i));
        return ids;
    }

    // Gives the position of the first match, or -1 when the id is absent. Callers that use the
    // result as an index must rule out -1 first.
    int IndexOf (const std::vector<int>& ids, int id)
    {
        const auto found = std::find (ids.begin(), ids.end(), id);
        return found == ids.end() ? -1 : (int) (found - ids.begin());
    }

    // A dynamic_cast of a null pointer yields null, so a missing item and an item without tooltips
    // both come back as "<no item>". A comparison then fails with readable text instead of a
    // crash.
    juce::String Tooltip (PSToolbar& toolbar, int id)
    {
        auto* client = dynamic_cast<juce::TooltipClient*> (toolbar.FindItem (id));
        return client != nullptr ? client->getTooltip() : "<no item>";
    }

    // The product options for the length of a test.
    struct ScopedProductOptions
    {
        // Copies the whole options object and writes it back in the destructor, so the shared
        // preferences are restored even when an ASSERT leaves the test early.
        ScopedProductOptions() : saved (PSPrefs::GetInstance()->Options) {}
        ~ScopedProductOptions() { PSPrefs::GetInstance()->Options = saved; }
        ProductOptions saved;
    };

    // The options every instance starts with; a test changes them before it makes one.
    ProductOptions& Options() { return PSPrefs::GetInstance()->Options; }
}

class PSToolbarTest : public ModuleFixture
{
protected:
    // Reaches the toolbar through the processor's GUI object, so tests can use it without opening
    // an editor.
    PSToolbar& ToolbarOf (PspluginAudioProcessor& processor) { return GuiOf (processor).GetToolbar(); }
};

// Each deliverable gets its own scope, so one instance and its wrapper are gone before the next is
// made. The lists differ in the middle only: standalone adds 16 after 21, and cables add 17, 18
// and 19 after 16. The closing -3 is JUCE's id for a flexible spacer.
TEST_F (PSToolbarTest, EachDeliverableShowsItsDefaultItems)
{
    const std::vector<int> plugin { 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 21, 20, 13, 23, -3 };
    const std::vector<int> standalone { 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 21, 16, 20, 13, 23, -3 };
    const std::vector<int> standaloneWithCables { 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 21, 16, 17, 18, 19, 20, 13, 23, -3 };

    {
        auto processor = MakeProcessor();
        EXPECT_EQ (ItemIds (ToolbarOf (*processor)), plugin);
        EXPECT_TRUE (ToolbarOf (*processor).isVisible());
    }
    {
        // The wrapper has to exist before the processor is made, because the instance picks its
        // items for the standalone program while it starts. Reverse destruction then removes the
        // processor first.
        const ScopedStandaloneWrapper standaloneProgram;
        auto processor = MakeProcessor();
        EXPECT_EQ (ItemIds (ToolbarOf (*processor)), standalone);
    }
    {
        const ScopedStandaloneWrapper standaloneProgram;
        // Declared before the processor, so the saved options are put back only after the instance
        // has been destroyed.
        const ScopedProductOptions options;
        auto processor = MakeProcessor();
        // The options are set at the instance's start; the hook forces cables on after it.
        Options().OfferCables = true;
        auto& toolbar = ToolbarOf (*processor);
        // The toolbar was already filled without cables. Emptying it before Build() makes the new
        // option count and leaves each id in the list once.
        toolbar.RemoveAllItems();
        toolbar.Build();
        EXPECT_EQ (ItemIds (toolbar), standaloneWithCables);
    }
}

TEST_F (PSToolbarTest, TooltipsNameTheCommandKey)
{
    auto processor = MakeProcessor();
    auto& toolbar = ToolbarOf (*processor);
    // The two blanks in the undo and redo texts are intended: the name of the transaction goes
    // between them, and a fresh history has none. With a step called "Cutoff" the text becomes
    // "Undo Cutoff (ctrl + Z)".
    const std::pair<int, const char*> rows[] {
        { Id::NewPreset, "New Preset (ctrl + N)" },
        { Id::SavePreset, "Save Preset (ctrl + S)" },
        { Id::PreviousPreset, "Previous Preset (ctrl + cursor left)" },
        { Id::NextPreset, "Next Preset (ctrl + cursor right)" },
        { Id::MidiLearn, "MIDI Learn (ctrl + 2)" },
        { Id::QwertyKeyboard, "QWERTY Keyboard (ctrl + K)" },
        { Id::MidiPanic, "MIDI Panic! (ctrl + M)" },
        { Id::Undo, "Undo  (ctrl + Z)" },
        { Id::Redo, "Redo  (ctrl + Y)" },
        { Id::Zoom, "Zoom (100%)" },
        { Id::Oversampling, "Oversampling Quality (1x)" },
        { Id::Settings, "Settings" },
        { Id::Help, "Help" },
    };
    for (const auto& [id, text] : rows)
        EXPECT_EQ (Tooltip (toolbar, id), text) << "item " << id;
}

// Walks one step through the history: nothing to do, one step to undo, the same step to redo, then
// undoable again. The two buttons must swap their enabled state at each move.
TEST_F (PSToolbarTest, UndoAndRedoFollowTheHistoryAndActOnIt)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& toolbar = gui.GetToolbar();
    auto* undo = toolbar.FindItem (Id::Undo);
    auto* redo = toolbar.FindItem (Id::Redo);
    EXPECT_FALSE (undo->isEnabled());
    EXPECT_FALSE (redo->isEnabled());

    auto& history = gui.GetUndoManager();
    // The transaction's name is what the tooltips show later, so it must be set before the step is
    // performed.
    history.beginNewTransaction ("Cutoff");
    // The undo manager takes ownership of the step, so the test doesn't delete it.
    history.perform (new EmptyUndoStep());
    // JUCE's undo manager announces changes through posted messages. The buttons follow only once
    // those are delivered, so the checks after each history change need this call first.
    DeliverPostedMessages();
    EXPECT_TRUE (undo->isEnabled());
    EXPECT_FALSE (redo->isEnabled());
    EXPECT_EQ (Tooltip (toolbar, Id::Undo), "Undo Cutoff (ctrl + Z)");

    toolbar.HandleItemClick (undo);
    DeliverPostedMessages();
    // Asks the history itself, which shows that the click really undid the step and did not just
    // change the button.
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (undo->isEnabled());
    EXPECT_TRUE (redo->isEnabled());
    EXPECT_EQ (Tooltip (toolbar, Id::Redo), "Redo Cutoff (ctrl + Y)");

    toolbar.HandleItemClick (redo);
    DeliverPostedMessages();
    EXPECT_TRUE (undo->isEnabled());
    EXPECT_FALSE (redo->isEnabled());
}

TEST_F (PSToolbarTest, TheZoomMenuSetsTheZoomWithin50To150)
{
    // Each row starts at its own zoom, applies one menu result and names the zoom expected. At
    // 1.45, "Zoom In" would give 1.55 and stops at 1.5, while 1.25 goes to 1.35, so steps add a
    // tenth without snapping to whole tenths. Choice 71 means 70%, and 0, which JUCE returns for a
    // dismissed menu, changes nothing.
    struct Row
    {
        double from;
        int choice;
        double to;
    };
    // 1001 "Zoom To Normal", 1002 "Zoom In", 1003 "Zoom Out", p + 1 for "p%".
    const Row rows[] {
        { 1.45, 1002, 1.5 },
        { 1.5, 1003, 1.4 },
        { 1.5, 1002, 1.5 },
        { 0.5, 1003, 0.5 },
        { 1.25, 1002, 1.35 },
        { 1.3, 1001, 1.0 },
        { 1.0, 71, 0.7 },
        { 0.7, 0, 0.7 },
    };
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);
    auto& toolbar = gui.GetToolbar();
    // All rows scale from this height, so the editor must have opened at 100%. It is read before
    // the loop changes the zoom.
    const int fullHeight = editor->getHeight();
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.from) + " choice " + juce::String (row.choice));
        gui.SetZoom (row.from, false);
        // Passes the menu's result straight in, so no popup has to be shown or clicked.
        toolbar.ApplyZoomChoice (row.choice);
        // The zoom as the editor's whole-pixel size gives it back.
        EXPECT_NEAR (gui.GetZoom(), row.to, 1e-3);
        // Adding 0.5 before the cast rounds to the nearest pixel, since the cast alone would cut
        // the fraction off.
        EXPECT_EQ (editor->getHeight(), (int) (fullHeight * row.to + 0.5));
        EXPECT_EQ (Tooltip (toolbar, Id::Zoom), "Zoom (" + juce::String (juce::roundToInt (row.to * 100)) + "%)");
    }
}

TEST_F (PSToolbarTest, TheZoomMenuTicksTheCurrentWholeStepOnly)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);
    // Builds a new menu on each call, because the ticks are set from the zoom at the time of
    // building. Joining the texts would also reveal a second tick.
    const auto ticked = [&]
    {
        juce::StringArray texts;
        // The iterator refers to the menu it walks, so the menu is kept in a local that outlives
        // the loop.
        const auto menu = gui.GetToolbar().BuildZoomMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked)
                texts.add (it.getItem().text);
        return texts.joinIntoString (",");
    };
    EXPECT_EQ (ticked(), "100%");
    gui.SetZoom (1.25, false);
    // 125% lies between the 120% and 130% entries, so no entry may be ticked; a nearest-step tick
    // would be misleading.
    EXPECT_EQ (ticked(), "");

    juce::StringArray all;
    // Separators have no text and are left out below, so the joined string holds the header, the
    // three commands and the eleven steps from 50% to 150%.
    const auto menu = gui.GetToolbar().BuildZoomMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text.isNotEmpty())
            all.add (it.getItem().text);
    EXPECT_EQ (all.joinIntoString ("|"), "Current Zoom: 125%|Zoom To Normal (0)|Zoom In (ctrl + =)|Zoom Out (ctrl + -)|"
                                         "50%|60%|70%|80%|90%|100%|110%|120%|130%|140%|150%");
}

TEST_F (PSToolbarTest, TheOversamplingMenuChangesTheProcessorsFactorOnce)
{
    const ScopedStandaloneWrapper standaloneProgram;
    auto processor = MakeProcessor();
    processor->prepareToPlay (48000.0, 256);
    auto& toolbar = ToolbarOf (*processor);
    auto& core = *processor->GetCore();
    auto* prefs = PSPrefs::GetInstance();
    // A known value that differs from the choice made next: if choosing 3 were stored, the later
    // check would find 3 here instead of 1.
    prefs->LastStandaloneQuality = 1;

    toolbar.ApplyOversamplingChoice (3);
    EXPECT_EQ (core.QualitySetting, 3);
    EXPECT_EQ (core.OversamplingFactor, 3);
    EXPECT_EQ (Tooltip (toolbar, Id::Oversampling), "Oversampling Quality (3x)");
    // Only the standalone program keeps the choice: here its application object is absent.
    EXPECT_EQ (prefs->LastStandaloneQuality, 1);

    // Starts at 0, which JUCE does not allow as the id of a selectable item, so 0 after the loop
    // means that nothing was ticked.
    int ticked = 0;
    const auto menu = toolbar.BuildOversamplingMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().isTicked)
            ticked = it.getItem().itemID;
    EXPECT_EQ (ticked, 3);

    // With the factor at 3, each of these must leave it alone: 0 is a dismissed menu, 3 is the
    // choice already in force, and 5 is not taken up.
    for (const int ignored : { 0, 3, 5 })
    {
        toolbar.ApplyOversamplingChoice (ignored);
        EXPECT_EQ (core.OversamplingFactor, 3) << ignored;
    }
    // A valid choice still works after the ignored ones, so they have not blocked the menu.
    toolbar.ApplyOversamplingChoice (1);
    EXPECT_EQ (core.OversamplingFactor, 1);
    processor->releaseResources();
}

TEST_F (PSToolbarTest, PresetButtonsStepThroughTheCategoryAndTheDisplayFollows)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& toolbar = gui.GetToolbar();
    auto& presets = gui.GetPresetManager();
    PresetLists::FillNewCategory (presets, { "Alpha", "Beta", "Gamma" });
    // The new category holds Alpha, Beta and Gamma at 0, 1 and 2. Everything after this steps from
    // Alpha, so a failed load ends the test here.
    ASSERT_TRUE (presets.LoadPresetAtIndex (0));
    DeliverPostedMessages();
    auto& display = *dynamic_cast<ToolbarPresetDisplay*> (toolbar.FindItem (Id::PresetDisplay));
    EXPECT_EQ (display.GetShownText(), "Alpha");

    toolbar.HandleItemClick (toolbar.FindItem (Id::NextPreset));
    // The display is refreshed through posted messages, so the new name is read only after they
    // have been delivered.
    DeliverPostedMessages();
    EXPECT_EQ (display.GetShownText(), "Beta");
    toolbar.HandleItemClick (toolbar.FindItem (Id::PreviousPreset));
    DeliverPostedMessages();
    EXPECT_EQ (display.GetShownText(), "Alpha");
    EXPECT_EQ (display.getTooltip(), "Alpha");

    // A change marks the display; an edited factory preset carries a "*".
    EXPECT_FALSE (display.Modified);
    gui.SetDirty (true, false);
    // No messages are delivered in between, so the mark must be set within SetDirty itself.
    EXPECT_TRUE (display.Modified);
    presets.CurrentPreset.bIsEditedFactoryPreset = true;
    // The flag above is written directly into the preset, which tells nobody, so the display has
    // to be asked to read it again.
    toolbar.UpdatePresetDisplay();
    EXPECT_EQ (display.GetShownText(), "Alpha*");

    // The favourite star works only for a preset with a file.
    ASSERT_NE (toolbar.GetFavouriteButton(), nullptr);
    EXPECT_TRUE (toolbar.GetFavouriteButton()->isEnabled());
    EXPECT_EQ (toolbar.GetFavouriteButton()->getTooltip(), "Set As Favorite");
    // triggerClick() only posts the click. The tooltip changes from "Set As Favorite" to
    // "Unfavorite" once the message has been handled.
    toolbar.GetFavouriteButton()->triggerClick();
    DeliverPostedMessages();
    EXPECT_EQ (toolbar.GetFavouriteButton()->getTooltip(), "Unfavorite");

    // A new preset has no file yet, so it clears the modified mark and disables the star.
    gui.NewPreset (true);
    DeliverPostedMessages();
    EXPECT_FALSE (display.Modified);
    EXPECT_FALSE (toolbar.GetFavouriteButton()->isEnabled());
}

TEST_F (PSToolbarTest, ClicksSendTheItemsAction)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& toolbar = gui.GetToolbar();
    auto& probe = Probe (*processor);

    // Casting to a reference throws if the item is of another type, which fails the test at this
    // point.
    auto& panic = dynamic_cast<CustomToolbarButton&> (*toolbar.FindItem (Id::MidiPanic));
    // The button checks that the release lies inside its bounds, so it gets a known size that
    // contains the point (10, 10).
    panic.setBounds (0, 0, 38, 37);
    // Only the difference is compared later, so events that the probe already holds from the
    // instance's start do no harm.
    const int before = CountEvents (probe, ModuleEvent::MidiPanic);
    const auto at = juce::Point<float> (10.0f, 10.0f);
    // A hand-made left release whose press position is the same point, with one click and no drag,
    // so it counts as a plain click.
    juce::MouseEvent release (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                              0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &panic, &panic, juce::Time::getCurrentTime(), at,
                              juce::Time::getCurrentTime(), 1, false);
    panic.mouseUp (release);
    DeliverPostedMessages();
    EXPECT_EQ (CountEvents (probe, ModuleEvent::MidiPanic), before + 1);

    // The keyboard panel shows and hides.
    toolbar.HandleItemClick (toolbar.FindItem (Id::QwertyKeyboard));
    // Checked without delivering messages: the click must switch the panel before it returns.
    EXPECT_TRUE (gui.IsKeyboardShowing());
    toolbar.HandleItemClick (toolbar.FindItem (Id::QwertyKeyboard));
    EXPECT_FALSE (gui.IsKeyboardShowing());

    // Help's menu: its first item opens the maker's documentation while the catalogue
    // names no help page.
    juce::StringArray helpItems;
    const auto helpMenu = toolbar.BuildHelpMenu();
    for (juce::PopupMenu::MenuItemIterator item (helpMenu); item.next();)
        if (! item.getItem().isSeparator)
            helpItems.add (item.getItem().text);
    EXPECT_EQ (helpItems, juce::StringArray ("Help", "Reviews and Sounds...", "Publish Module Build..."));
    // Lives outside the recorder's scope, because the launcher writes to it by reference and the
    // checks read it after the launcher is gone.
    std::vector<juce::StringArray> launches;
    {
        // Stands in for the real launcher within this block, so no browser starts. Returning true
        // reports the launch as successful.
        const ExternalOpener::ScopedLauncher recorder { [&] (const juce::StringArray& arguments)
                                                        {
                                                            launches.push_back (arguments);
                                                            return true;
                                                        } };
        toolbar.ApplyHelpChoice (PSToolbar::HelpPageItem);
    }
    ASSERT_EQ (launches.size(), 1u);
    EXPECT_EQ (launches[0], juce::StringArray (juce::String ("xdg-open"), ExternalOpener::DocumentationAddress));

    // Settings opens the settings window over this editor.
    ASSERT_TRUE (toolbar.FindItem (Id::Settings)->isEnabled());
    toolbar.HandleItemClick (toolbar.FindItem (Id::Settings));
    ASSERT_NE (gui.FindPreferencePanel(), nullptr);
    auto* settings = gui.FindPreferencePanel()->GetDialog();
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->GetDialogName(), "Settings");
    EXPECT_TRUE (gui.isParentOf (settings));
    // Closes the settings window before the MIDI window is opened from the same GUI.
    settings->Close();

    // The MIDI item opens the MIDI window at its mapping tab.
    ASSERT_TRUE (toolbar.FindItem (Id::MidiLearn)->isEnabled());
    toolbar.HandleItemClick (toolbar.FindItem (Id::MidiLearn));
    EXPECT_TRUE (gui.HasTabWindow());
    EXPECT_EQ (gui.GetCurrentTab(), 0);

    toolbar.ShowUpdateItem (true);
    EXPECT_TRUE (toolbar.FindItem (Id::UpdateAvailable)->isEnabled());
}

TEST_F (PSToolbarTest, MpeAndUpdateItemsComeAndGoInTheirPlaces)
{
    auto processor = MakeProcessor();
    auto& toolbar = ToolbarOf (*processor);
    // Shown twice on purpose: the second call must not add another item, which the count of 1
    // below checks.
    toolbar.ShowMPEItem (true);
    toolbar.ShowMPEItem (true);
    toolbar.ShowUpdateItem (true);
    const auto ids = ItemIds (toolbar);
    // Cannot pass by accident when both items are missing: IndexOf would give -1 on the left and
    // -1 + 1 = 0 on the right.
    EXPECT_EQ (IndexOf (ids, Id::MPE), IndexOf (ids, Id::MidiLearn) + 1);
    // The update item goes after the flexible spacer that ends the default list, so it is the last
    // id.
    EXPECT_EQ (ids.back(), Id::UpdateAvailable);
    EXPECT_EQ (std::count (ids.begin(), ids.end(), (int) Id::MPE), 1);
    toolbar.ShowMPEItem (false);
    toolbar.ShowUpdateItem (false);
    EXPECT_EQ (toolbar.FindItem (Id::MPE), nullptr);
    EXPECT_EQ (toolbar.FindItem (Id::UpdateAvailable), nullptr);
}

TEST_F (PSToolbarTest, ModuleItemsFollowHelpNumberedFrom10000AndRestartAfterRemoval)
{
    auto processor = MakeProcessor();
    auto& toolbar = ToolbarOf (*processor);
    // Room for every item.
    toolbar.setBounds (0, 0, 3000, 37);
    // These live on the stack, so the toolbar may host them but must not delete them.
    juce::Component first, second;
    first.setSize (120, 30);
    toolbar.AddModuleComponent (&first);
    toolbar.AddModuleComponent (&second);
    // A null control still makes an item and uses up a number, here 10002.
    toolbar.AddModuleComponent (nullptr);

    const auto ids = ItemIds (toolbar);
    const int helpIndex = IndexOf (ids, Id::Help);
    // Must come before the cast to size_t, which would turn -1 into a huge index.
    ASSERT_GE (helpIndex, 0);
    // The checks below read up to index help + 3, so the list needs at least help + 4 entries.
    ASSERT_GE ((int) ids.size(), helpIndex + 4);
    const auto help = (size_t) helpIndex;
    EXPECT_EQ (ids[help + 1], 10000);
    EXPECT_EQ (ids[help + 2], 10001);
    EXPECT_EQ (ids[help + 3], 10002);

    // Hosted controls centre in an item of their own width; an empty item is 250 wide.
    auto* firstItem = dynamic_cast<CustomGenericToolbarItem*> (toolbar.FindItem (10000));
    ASSERT_NE (firstItem, nullptr);
    EXPECT_EQ (firstItem->GetComponent(), &first);
    EXPECT_EQ (firstItem->getWidth(), 120);
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (0, (firstItem->getHeight() - 30) / 2, 120, 30));
    EXPECT_EQ (toolbar.FindItem (10002)->getWidth(), 250);
    int preferred = 0, minimum = 0, maximum = 0;
    // The second argument says whether the toolbar is vertical. False as a result means that the
    // item has no place in a vertical toolbar.
    EXPECT_FALSE (firstItem->getToolbarItemSizes (37, true, preferred, minimum, maximum));
    EXPECT_TRUE (firstItem->getToolbarItemSizes (37, false, preferred, minimum, maximum));
    EXPECT_EQ (juce::Point<int> (preferred, maximum), juce::Point<int> (120, 120));
    // The control's width is both preferred and maximum, but the item may shrink to 5 when space
    // runs out.
    EXPECT_EQ (minimum, 5);

    // A reloaded module starts numbering again, however many items its last load made.
    toolbar.RemoveModuleItems();
    EXPECT_EQ (toolbar.FindItem (10000), nullptr);
    // Three items came before this loop, so a counter that ran on would use 10003 to 10602 here
    // and give the next item 10603. Finding 10000 afterwards proves that each removal resets it.
    for (int i = 0; i < 600; ++i)
    {
        toolbar.AddModuleComponent (nullptr);
        toolbar.RemoveModuleItems();
    }
    toolbar.AddModuleComponent (&first);
    EXPECT_NE (toolbar.FindItem (10000), nullptr);
}

TEST_F (PSToolbarTest, ABurstOfMidiFromTheAudioThreadFlashesTheShownLightThatThenGoesDark)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto* learn = dynamic_cast<MIDIButton*> (gui.GetToolbar().FindItem (Id::MidiLearn));
    ASSERT_NE (learn, nullptr);
    auto& light = learn->GetLight();
    EXPECT_EQ (light.getBounds(), juce::Rectangle<int> (5, 26, 27, 7));
    EXPECT_FALSE (light.IsFlashing());
    // Sends 20 signals from a thread of its own, as an audio callback would. The join ensures that
    // all of them have been made before the test looks at the light.
    const auto burst = [&gui]
    {
        std::thread audio ([&gui]
        {
            for (int i = 0; i < 20; ++i)
                gui.SignalMidiActivity();
        });
        audio.join();
    };

    // No editor shows the light: the audio thread leaves the message thread alone.
    burst();
    DeliverPostedMessages();
    EXPECT_FALSE (light.IsFlashing());

    auto editor = OpenEditorOnDesktop (*processor);
    burst();
    // Lit by the burst, then dark again by itself: a 30 ms flash, not a light left on. (Under
    // load the flash may be over before the test looks at its brightness.)
    EXPECT_TRUE (WaitUntil ([&] { return light.IsFlashing(); }));
    // Both conditions are needed: a brightness of zero with the timer still running could be a
    // dark moment within the flash.
    EXPECT_TRUE (WaitUntil ([&] { return light.GetBrightness() == 0.0 && ! light.IsBlinkTimerRunning(); }));
}

TEST_F (PSToolbarTest, ANewPluginInstanceOpensAtTheStoredZoom)
{
    // Must be stored before the instance is made, since the test is about what a new instance
    // reads.
    PSPrefs::GetInstance()->lastPluginZoom = 1.3;
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    gui.ShownInEditor = true;
    auto editor = OpenEditor (*processor);
    EXPECT_NEAR (gui.GetZoom(), 1.3, 1e-3);
    // At 1.3 an editor 800 pixels wide becomes 1040. Rounding absorbs the small error of the
    // product.
    EXPECT_EQ (editor->getWidth(), juce::roundToInt (800 * 1.3));
    // The preferences are one shared object, so the zoom goes back to 100% for tests that open an
    // editor later and measure its size.
    PSPrefs::GetInstance()->lastPluginZoom = 1.0;
}
