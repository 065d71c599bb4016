// The browser panel: showing and hiding with their announcements, fitting into the editor
// and growing back, hiding after a load unless pinned, the search header's words and
// collection reaching the lists, Return in the category list, and the type controls hidden.
#include "PresetBrowserFixture.h"
#include "core/PSPrefs.h"

namespace
{
    // It holds the broadcaster by reference and unregisters in its destructor, so the broadcaster
    // must outlive it. Action messages are posted, not called directly: `heard` fills only once
    // the message queue is delivered.
    struct HeardMessages : juce::ActionListener
    {
        explicit HeardMessages (juce::ActionBroadcaster& from) : source (from) { source.addActionListener (this); }
        ~HeardMessages() override { source.removeActionListener (this); }
        void actionListenerCallback (const juce::String& message) override { heard.add (message); }

        juce::ActionBroadcaster& source;
        juce::StringArray heard;
    };
}

class PresetDropListTest : public PresetBrowserFixture
{
protected:
    PresetDropList& Browser() { return Presets().GetDropList(); }
    // A bare component that is never put on the desktop; its size alone drives the browser's
    // layout.
    juce::Component parent;
};

TEST_F (PresetDropListTest, ShowAndHideAnnounceThemselvesOnceAndThePanelFitsItsParent)
{
    // The listener sits on the manager, not on the browser, so a message counts only if it is
    // passed on by the manager.
    HeardMessages relayed (Presets());
    parent.setSize (600, 400);

    Presets().ShowPresetDropList (&parent, { 100, 50 });
    // A second show while the browser is up must change nothing: no second message, and the bounds
    // below still start at (100, 50), not (10, 10).
    Presets().ShowPresetDropList (&parent, { 10, 10 });
    DeliverPostedMessages();
    EXPECT_EQ (relayed.heard, juce::StringArray ({ "preset-drop-showing" }));
    // The panel takes what is left of the parent less a margin of 1 across and 20 down: 600 - 100
    // - 1 = 499 and 400 - 50 - 20 = 330.
    EXPECT_EQ (Browser().getBounds(), juce::Rectangle<int> (100, 50, 499, 330));
    // Fitting must not lower the limit itself, or the panel could not grow back when the parent
    // does.
    EXPECT_EQ (Browser().maxWidth, 900);

    // It grows back with the parent, up to its largest size, and shrinks with it.
    parent.setSize (2000, 1500);
    // The room here is 1899 by 1430, so the largest size of 900 by 600 decides instead of the
    // parent.
    EXPECT_EQ (Browser().getBounds(), juce::Rectangle<int> (100, 50, 900, 600));
    parent.setSize (500, 300);
    EXPECT_EQ (Browser().getBounds(), juce::Rectangle<int> (100, 50, 399, 230));

    // Gives the hide something to clear; the second hide below must not announce itself again.
    Presets().SetSearchText ("kept");
    Presets().HidePresetDropList();
    Presets().HidePresetDropList();
    DeliverPostedMessages();
    EXPECT_FALSE (Browser().IsShowing());
    EXPECT_EQ (relayed.heard, juce::StringArray ({ "preset-drop-showing", "preset-drop-hiding" }));
    // The manager clears the search when it hears the browser hide.
    EXPECT_TRUE (Presets().GetSearchText().isEmpty());
}

TEST_F (PresetDropListTest, ALoadHidesTheBrowserUnlessItIsPinned)
{
    Add ("Alpha", "Keys", "One");
    Presets().SetCollection (PresetManager::AllCollections);
    Presets().SelectCategory ("Keys");
    parent.setSize (1200, 800);

    // The pinned round goes first and leaves the browser open, so the second round starts with it
    // already showing and the load has to hide it.
    for (const bool pinned : { true, false })
    {
        SCOPED_TRACE (pinned ? "pinned" : "not pinned");
        PSPrefs::GetInstance()->bPinPresetDrop = pinned;
        Presets().ShowPresetDropList (&parent, { 0, 30 });
        Presets().SetSearchText ("one");
        ASSERT_TRUE (Presets().LoadPresetAtIndex (0));
        // A load finishes some time after the call returns, and the hiding and the cleared search
        // follow through messages, so both waits must come before the checks.
        ASSERT_TRUE (WaitUntil ([this] { return ! Presets().IsLoadingPreset(); }));
        DeliverPostedMessages();
        EXPECT_EQ (Browser().IsShowing(), pinned);
        EXPECT_EQ (Presets().GetSearchText(), pinned ? "one" : "");
        // The loaded preset is the selected row.
        EXPECT_EQ (Browser().GetPresetModel().selectedRow, 0);
    }
    // The flag lives in the preferences singleton rather than in this fixture, so it is put back
    // by hand.
    PSPrefs::GetInstance()->bPinPresetDrop = false;
}

TEST_F (PresetDropListTest, TheSearchHeaderFiltersByWordsAndByCollection)
{
    // "Glass" can match only through its keywords and "Warm Pad Too" through its name, while
    // "Organ" matches neither. The third preset sits in another collection for the narrowing step.
    Add ("Alpha", "Keys", "Glass", PresetInfo::InstrumentPreset, "warm pad");
    Add ("Alpha", "Keys", "Organ");
    Add ("Beta", "Keys", "Warm Pad Too");
    Presets().SetCollection (PresetManager::AllCollections);
    parent.setSize (1200, 800);
    Presets().ShowPresetDropList (&parent, { 0, 30 });
    auto& header = Browser().GetHeader();

    // Mixed case, a double space and a trailing space must not matter: the text counts as the two
    // words "warm" and "pad". The `true` makes the editor announce the change, as typing would.
    header.GetSearchField().GetEditor().setText ("warm  PAD ", true);
    DeliverPostedMessages();
    EXPECT_EQ (ShownIn ("Keys"), juce::StringArray ({ "Glass", "Warm Pad Too" }));
    EXPECT_FALSE (header.GetSearchField().GetPlaceholder().isVisible());
    EXPECT_TRUE (header.GetSearchField().GetClearButton().isVisible());

    // Choosing a collection narrows the same search to it.
    auto& box = header.GetCollectionBox();
    int beta = 0;
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText (i) == "Beta")
            beta = box.getItemId (i);
    // Id 1 is the entry for all collections and 0 means that no item was found, so only a larger
    // id is a real collection.
    ASSERT_GT (beta, 1);
    // The synchronous notification runs the box's listeners before the call returns; what they
    // post is delivered on the next line.
    box.setSelectedId (beta, juce::sendNotificationSync);
    DeliverPostedMessages();
    EXPECT_EQ (Presets().GetCurrentCollection(), "Beta");
    EXPECT_EQ (ShownIn ("Keys"), juce::StringArray ({ "Warm Pad Too" }));

    // The clear button empties the search, and every preset of the collection is back.
    header.GetSearchField().GetClearButton().triggerClick();
    DeliverPostedMessages();
    EXPECT_TRUE (Presets().GetSearchText().isEmpty());
    EXPECT_TRUE (header.GetSearchField().GetPlaceholder().isVisible());
    box.setSelectedId (1, juce::sendNotificationSync);
    DeliverPostedMessages();
    EXPECT_EQ (ShownIn ("Keys"), juce::StringArray ({ "Glass", "Organ", "Warm Pad Too" }));
}

TEST_F (PresetDropListTest, TheCollectionBoxKeepsItsChoiceWhileTheCollectionLasts)
{
    PresetSearchHeader header;
    header.SetCollections ({ "Alpha", "", "Gamma" });
    auto& box = header.GetCollectionBox();
    EXPECT_EQ (box.getItemText (0), "<All Collections>");
    // The empty name takes id 3 without an item.
    EXPECT_EQ (box.getNumItems(), 3);
    // Ids follow the position in the given list, starting at 2: "Alpha" is 2, the empty name uses
    // up 3, and "Gamma" is 4 although it is the third item.
    EXPECT_EQ (box.getItemId (2), 4);
    EXPECT_EQ (box.getSelectedId(), 1);

    box.setSelectedId (4, juce::dontSendNotification);
    // "Gamma" moves from id 4 to id 2 in this list, so the choice has to be kept by name; keeping
    // the id would lose it.
    header.SetCollections ({ "Gamma", "Zeta" });
    EXPECT_EQ (box.getText(), "Gamma");
    EXPECT_EQ (header.currentCollection, "Gamma");

    header.SetCollections ({ "Zeta" });
    // With its collection gone the choice falls back to the first entry, which the header records
    // as an empty collection name.
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_TRUE (header.currentCollection.isEmpty());
}

TEST_F (PresetDropListTest, ReturnInTheCategoryListChoosesTheCategoryAndLoadsNothing)
{
    Add ("Alpha", "Bass", "Low");
    Add ("Alpha", "Keys", "High");
    Presets().SetCollection (PresetManager::AllCollections);
    // A load would replace this made-up name, and the unsaved state set next would be cleared or
    // asked about, so finding both unchanged shows that nothing was loaded.
    Presets().CurrentPreset.name = "Untouched";
    Gui().SetDirty (true, false);

    const int keys = Presets().GetCategoryNames().indexOf ("Keys");
    // `indexOf` gives -1 for a missing category, which must not be passed on as a row.
    ASSERT_GE (keys, 0);
    Browser().GetCategoryModel().returnKeyPressed (keys);
    DeliverPostedMessages();

    EXPECT_EQ (Presets().GetCurrentCategoryName (false), "Keys");
    EXPECT_EQ (Presets().CurrentPreset.name, "Untouched");
    EXPECT_FALSE (Presets().GetMessageDialog().IsShowing());
    EXPECT_TRUE (Gui().IsDirty());
}

TEST_F (PresetDropListTest, WithoutPresetTypesTheTypeControlsAreHiddenAndTheSearchMovesUp)
{
    auto& header = Browser().GetHeader();
    // One call on the manager has to reach both the browser's header and the save window, so both
    // are checked.
    Presets().HideTypeFilterControls();

    EXPECT_FALSE (header.GetAllButton().isVisible());
    EXPECT_FALSE (header.GetEffectsButton().isVisible());
    EXPECT_FALSE (header.GetInstrumentsButton().isVisible());
    EXPECT_EQ (header.GetSearchField().getY(), 22);
    EXPECT_EQ (header.GetPinToggle().getY(), 22);
    EXPECT_EQ (header.GetHeaderHeight(), 43);
    EXPECT_FALSE (Presets().GetSaveWindow().GetEffectToggle().isVisible());
    EXPECT_FALSE (Presets().GetSaveWindow().GetInstrumentToggle().isVisible());

    parent.setSize (1200, 800);
    Presets().ShowPresetDropList (&parent, { 0, 30 });
    // The list starts exactly where the shortened header ends, at 43, leaving no gap where the
    // type controls were.
    EXPECT_EQ (Browser().GetCategoryList().getY(), 43);
    Presets().HidePresetDropList();
}

TEST_F (PresetDropListTest, ARightClickOnAPresetOpensItsMenuWithoutLoadingIt)
{
    Add ("Alpha", "Keys", "Target");
    Presets().SetCollection (PresetManager::AllCollections);
    Presets().SelectCategory ("Keys");
    auto& list = Browser().GetPresetList();
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent rightClick (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::rightButtonModifier,
                                       juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                       juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                       juce::MouseInputSource::defaultTiltY, &list, &list, now, {}, now, 1, false);

    // The model is called directly with a hand-made event, so no window or real mouse is needed;
    // the right button modifier is what marks it as a menu click.
    Browser().GetPresetModel().listBoxItemClicked (0, rightClick);
    EXPECT_TRUE (Presets().menuShowing);
    EXPECT_EQ (Browser().GetPresetList().hoverIndex, 0);
    EXPECT_TRUE (Presets().CurrentPreset.name.isEmpty());

    juce::PopupMenu::dismissAllActiveMenus();
    // The menu closes asynchronously, so the flag drops only after messages have run. Dismissing
    // it chooses nothing and must load nothing either.
    EXPECT_TRUE (WaitUntil ([this] { return ! Presets().menuShowing; }));
    EXPECT_TRUE (Presets().CurrentPreset.name.isEmpty());
}

TEST_F (PresetDropListTest, TheCollectionBoxFollowsTheDatabaseAndNotTheSearch)
{
    Add ("Alpha", "Keys", "Glass");
    Presets().SetCollection (PresetManager::AllCollections);
    parent.setSize (1200, 800);
    Presets().ShowPresetDropList (&parent, { 0, 30 });
    auto& box = Browser().GetHeader().GetCollectionBox();
    const auto offered = [&box]
    {
        juce::StringArray names;
        for (int i = 0; i < box.getNumItems(); ++i)
            names.add (box.getItemText (i));
        return names;
    };
    ASSERT_TRUE (offered().contains ("Alpha"));
    ASSERT_FALSE (offered().contains ("Gamma"));

    // A collection entered while the browser shows is offered once the lists are rebuilt.
    Add ("Gamma", "Pads", "Wide");
    Presets().SetCollection (PresetManager::AllCollections);
    EXPECT_TRUE (offered().contains ("Gamma"));

    // A search step keeps what is offered, and the lists it filters still hold every record.
    const auto before = offered();
    // Only "Wide" from "Gamma" matches, yet the box must go on offering "Alpha" too, or the user
    // could not switch to it during a search.
    Presets().SetSearchText ("wide");
    EXPECT_EQ (offered(), before);
    EXPECT_EQ (ShownIn (PresetManager::AllPresetsCategory), juce::StringArray ({ "Wide" }));
    Presets().SetSearchText ({});
    EXPECT_EQ (ShownIn (PresetManager::AllPresetsCategory), juce::StringArray ({ "Glass", "Wide" }));
}
