// The settings window: its page buttons with the module's pages before or after the
// built-in ones, the page it opens, what closing it stores, and the copies of module pages.
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "support/WaitUntil.h"
#include "FakeModulePage.h"
#include "app/preferences/GeneralPrefs.h"
#include "app/preferences/InterfacePrefs.h"
#include "app/preferences/PSPreferencePanel.h"
#include "app/preferences/PluginPrefsPage.h"
#include "app/standalone/PSStandaloneFilterApp.h"
#include "editor/dialogs/SafeDialog.h"

namespace
{
    // Holds an application object for as long as it lives. Its existence is what makes the panel
    // offer the "Audio/MIDI" page; nothing is called on it.
    struct ScopedPrefsStandaloneApp
    {
        PSStandaloneFilterApp app;
    };
}

// Gives each test a processor with a sized interface and reaches the settings panel and the host
// through it. Neither is cached, so both helpers follow along when a test replaces the processor.
class PSPreferencePanelTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        processor = MakeProcessor();
        GuiOf (*processor).setSize (800, 600);
    }

    void TearDown() override
    {
        // The processor goes first, while the module set up by the base fixture is still there.
        processor.reset();
        ModuleFixture::TearDown();
    }

    // Looked up and dereferenced at each call, so it needs a living processor.
    PSPreferencePanel& Panel() { return *GuiOf (*processor).FindPreferencePanel(); }
    PSHost& H() { return Host (*processor); }

    // Closes the window as a user would, through the dialog's own button. The click is posted, so
    // the delivery here is what carries out the closing; the window must have been shown before.
    void CloseWindow()
    {
        Panel().GetDialog()->GetCloseButton().triggerClick();
        DeliverPostedMessages();
    }

    std::unique_ptr<PspluginAudioProcessor> processor;
};

TEST_F (PSPreferencePanelTest, ModulePagesComeBeforeOrAfterTheBuiltInPages)
{
    // These are declared outside the loop so that they outlive each processor they are added to.
    // The page without a title gets a button with an empty name.
    FakeModulePage first ("Voices"), second ("Tuning"), untitled (nullptr);
    struct Case { bool pagesFirst; bool standalone; bool cables; juce::StringArray buttons; };
    const Case cases[] = {
        { false, false, false, { "General", "Interface", "Account", "Voices", "", "Tuning" } },
        { true, false, false, { "Voices", "", "Tuning", "General", "Interface", "Account" } },
        { false, true, false, { "General", "Interface", "Account", "Audio/MIDI", "Voices", "", "Tuning" } },
        // A product with cables (this one has none) offers their page.
        { false, true, true, { "General", "Interface", "Account", "Cables", "Audio/MIDI", "Voices", "", "Tuning" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.buttons.joinIntoString (","));
        // The button list stays as it was first built, so each case needs a fresh processor.
        processor = MakeProcessor();
        GuiOf (*processor).setSize (800, 600);
        H().AddPrefPage (&first);
        H().AddPrefPage (&untitled);
        H().AddPrefPage (&second);
        H().SetPrefPagesFirst (c.pagesFirst);
        std::unique_ptr<ScopedPrefsStandaloneApp> app;
        if (c.standalone)
            app = std::make_unique<ScopedPrefsStandaloneApp>();
        auto& options = PSPrefs::GetInstance()->Options;
        // Options is shared by all processors. The old value is kept here and put back at the end
        // of the case.
        const bool offeredCables = std::exchange (options.OfferCables, c.cables);

        // The pages, their place, the application and the cables option are all set by now, as the
        // first showing settles the buttons. With pagesFirst the three module buttons come before
        // "General", in the order they were added.
        Panel().Show();
        EXPECT_EQ (Panel().GetPageButtonNames(), c.buttons);
        // The window shows "General" whatever page came first.
        EXPECT_NE (dynamic_cast<GeneralPrefs*> (Panel().GetCurrentPageComponent()), nullptr);

        // Pages added later get no button.
        FakeModulePage late ("Late");
        // Added while the window is open and then tried again after a close and a second Show, so
        // neither the open window nor a reopening may pick it up.
        H().AddPrefPage (&late);
        CloseWindow();
        Panel().Show();
        EXPECT_EQ (Panel().GetPageButtonNames(), c.buttons);
        CloseWindow();
        // The host is told to drop the page while the page still exists.
        H().RemovePrefPage (&late);
        options.OfferCables = offeredCables;
        processor.reset();
    }
}

TEST_F (PSPreferencePanelTest, TheStoredPageOpensOrFallsBackToGeneral)
{
    FakeModulePage modulePage ("Voices");
    H().AddPrefPage (&modulePage);
    auto* prefs = PSPrefs::GetInstance();

    // A null in shown means that no page component is expected at all, unlike "General", which is
    // the fallback.
    struct Case { const char* stored; const char* shown; };
    const Case cases[] = {
        { "", "General" },
        { "Interface", "Interface" },
        { "Audio/MIDI", "General" },    // a plug-in has no device page
        { "Cables", "General" },        // off in this product
        { "Voices", "Voices" },
        { "Gone", nullptr },            // a page of another module: nothing opens
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        // Set anew for each case, because closing the window overwrites it. After "Audio/MIDI",
        // for example, the name kept is "General", the page that was really shown.
        prefs->lastPrefPage = c.stored;
        Panel().Show();
        auto* page = Panel().GetCurrentPageComponent();
        if (c.shown == nullptr)
        {
            EXPECT_EQ (page, nullptr);
        }
        else
        {
            ASSERT_NE (page, nullptr);
            EXPECT_EQ (page->getName(), c.shown);
        }
        CloseWindow();
        // Closing keeps the page shown, or the first button's name while none shows.
        EXPECT_EQ (prefs->lastPrefPage, c.shown != nullptr ? c.shown : "General");
    }
    EXPECT_EQ (Panel().GetPageButtonNames().contains ("Cables"), false);
}

TEST_F (PSPreferencePanelTest, ClosingStoresThePageSavesAndBroadcasts)
{
    // Collects the messages PSPrefs sends to its action listeners.
    struct Listener : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    } listener;
    auto* prefs = PSPrefs::GetInstance();
    prefs->addActionListener (&listener);

    Panel().Show();
    // Kept from before the closing, as the test looks at the same dialog afterwards: closing takes
    // it out of its parent but doesn't delete it.
    auto* dialog = Panel().GetDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->GetTitle(), "Settings");
    EXPECT_TRUE (GuiOf (*processor).isParentOf (dialog));
    EXPECT_EQ (Panel().getWidth(), PSPreferencePanel::PanelWidth);
    Panel().setCurrentPage ("Interface");
    CloseWindow();

    EXPECT_EQ (dialog->getParentComponent(), nullptr);
    EXPECT_TRUE (listener.messages.contains ("Prefs_Changed"));
    // The test itself doesn't call Save, so a stored "Interface" shows that closing wrote the
    // file.
    const auto stored = TestHome::ReadSettings();
    EXPECT_NE (std::find (stored.begin(), stored.end(), std::make_pair (juce::String ("lastPrefPage"), juce::String ("Interface"))),
               stored.end());

    // The page stays alive between two showings and opens again.
    Panel().Show();
    EXPECT_NE (dynamic_cast<InterfacePrefs*> (Panel().GetCurrentPageComponent()), nullptr);
    // The listener is a local object and PSPrefs outlives it, so it has to be removed here.
    prefs->removeActionListener (&listener);
}

TEST_F (PSPreferencePanelTest, AModulePageIsCopiedAndEveryEditReportedOnceByName)
{
    FakeModulePage page ("Voices");
    // Differs from the title on purpose, to tell which of the two names the copy takes.
    page.setName ("voicesComponent");
    auto& poly = page.Add<juce::ToggleButton> ("poly", { 10, 10, 100, 24 }, "Poly");
    auto& mono = page.Add<juce::ToggleButton> ("mono", { 10, 40, 100, 24 }, "Mono");
    poly.setRadioGroupId (7);
    mono.setRadioGroupId (7);
    poly.setToggleState (true, juce::dontSendNotification);
    auto& mode = page.Add<juce::ComboBox> ("mode", { 10, 70, 120, 24 });
    // Two of the four items can't be offered: id 0 means no selection in a ComboBox, and the item
    // with id 2 has no text. The copy is left with "Soft" and "Hard", which keep their ids 1 and
    // 3.
    mode.addItem ("Zero", 0);
    mode.addItem ("Soft", 1);
    mode.addItem ("", 2);
    mode.addItem ("Hard", 3);
    mode.setSelectedId (3, juce::dontSendNotification);
    auto& password = page.Add<juce::TextEditor> ("key", { 10, 100, 120, 24 }, juce::String(), (juce::juce_wchar) '*');
    auto& depth = page.Add<juce::Slider> ("depth", { 10, 130, 200, 24 });
    depth.setRange (0.0, 10.0, 1.0);
    depth.setValue (4.0, juce::dontSendNotification);
    page.Add<juce::Label> ("caption", { 10, 160, 100, 24 }, "caption", "Voicing");
    page.Add<juce::ImageComponent> ("picture", { 200, 10, 50, 50 });
    page.Add<juce::TextButton> ("", { 200, 70, 80, 24 }, "Unnamed");
    // A second slider with the same name, to show which of the two an edit on the copy reaches.
    auto& duplicate = page.Add<juce::Slider> ("depth", { 10, 190, 200, 24 });
    H().AddPrefPage (&page);

    PSPrefs::GetInstance()->lastPrefPage = "Voices";
    Panel().Show();
    // The window shows a PluginPrefsPage made from the module's page, not the module's component
    // itself.
    auto* copy = dynamic_cast<PluginPrefsPage*> (Panel().GetCurrentPageComponent());
    ASSERT_NE (copy, nullptr);
    // Named by its title, so that the stored page finds it again.
    EXPECT_EQ (copy->getName(), "Voices");

    // Returns the first child with the name, so for "depth" it gives the copy of the first slider.
    const auto find = [copy] (const juce::String& name) -> juce::Component*
    {
        for (auto* child : copy->getChildren())
            if (child->getName() == name)
                return child;
        return nullptr;
    };
    // An image is not among the kinds of control that are copied.
    EXPECT_EQ (find ("picture"), nullptr);
    ASSERT_NE (find ("caption"), nullptr);
    auto* copyPoly = dynamic_cast<juce::ToggleButton*> (find ("poly"));
    auto* copyMode = dynamic_cast<juce::ComboBox*> (find ("mode"));
    auto* copyKey = dynamic_cast<juce::TextEditor*> (find ("key"));
    auto* copyDepth = dynamic_cast<juce::Slider*> (find ("depth"));
    ASSERT_TRUE (copyPoly != nullptr && copyMode != nullptr && copyKey != nullptr && copyDepth != nullptr);
    EXPECT_TRUE (copyPoly->getToggleState());
    EXPECT_EQ (copyPoly->getRadioGroupId(), 7);
    EXPECT_EQ (copyPoly->getBounds(), poly.getBounds());
    EXPECT_EQ (copyKey->getPasswordCharacter(), (juce::juce_wchar) '*');
    EXPECT_EQ (copyDepth->getValue(), 4.0);
    ASSERT_EQ (copyMode->getNumItems(), 2);
    EXPECT_EQ (copyMode->getItemId (0), 1);
    EXPECT_EQ (copyMode->getItemId (1), 3);

    // The list box reports its choice once, unasked.
    DeliverPostedMessages();
    EXPECT_EQ (page.reports, std::vector<std::string> ({ "combo mode=3" }));
    // Cleared so that the list below holds just the four edits made by the test.
    page.reports.clear();

    auto* copyMono = dynamic_cast<juce::ToggleButton*> (find ("mono"));
    ASSERT_NE (copyMono, nullptr);
    // Both toggles are in radio group 7, so this also switches "poly" off. Only the clicked button
    // is reported, hence a single "click mono".
    copyMono->triggerClick();
    DeliverPostedMessages();
    EXPECT_TRUE (copyMono->getToggleState());
    EXPECT_FALSE (copyPoly->getToggleState());
    copyMode->setSelectedId (1, juce::sendNotificationSync);
    // A text editor posts its change message, while the list box and the slider are told to notify
    // at once. Delivering before the slider moves keeps the reports in the order of the edits.
    copyKey->setText ("secret", true);
    DeliverPostedMessages();
    copyDepth->setValue (9.0, juce::sendNotificationSync);
    EXPECT_EQ (page.reports, std::vector<std::string> ({ "click mono", "combo mode=1", "text key=secret", "slider depth=9" }));

    // The module's own controls followed; of two of one name, the first.
    EXPECT_TRUE (mono.getToggleState());
    EXPECT_FALSE (poly.getToggleState());
    EXPECT_EQ (mode.getSelectedId(), 1);
    EXPECT_EQ (password.getText(), "secret");
    EXPECT_EQ (depth.getValue(), 9.0);
    EXPECT_EQ (duplicate.getValue(), 0.0);

    // A control of another kind, or a missing one, changes nothing.
    page.PrefPage::SetComboBoxId ("depth", 3);
    // Both values differ from the 9 that "depth" has now, so a call that reached the slider by
    // mistake would show.
    page.PrefPage::SetSliderValue ("nothing", 3.0);
    DeliverPostedMessages();
    EXPECT_EQ (depth.getValue(), 9.0);

    // Reopened after closing, the copy is of the page's state now.
    CloseWindow();
    EXPECT_EQ (PSPrefs::GetInstance()->lastPrefPage, "Voices");
    // Moves the closed panel to another page. Show goes by lastPrefPage, which is still "Voices",
    // and has to bring the module's page back.
    Panel().setCurrentPage ("General");
    Panel().Show();
    auto* again = dynamic_cast<PluginPrefsPage*> (Panel().GetCurrentPageComponent());
    ASSERT_NE (again, nullptr);
}

TEST_F (PSPreferencePanelTest, ARemovedModulePageIsNoLongerShownOrTouched)
{
    // Held by pointer so that the page can be destroyed while the window is still open on its
    // copy.
    auto page = std::make_unique<FakeModulePage> ("Voices");
    auto& depth = page->Add<juce::Slider> ("depth", { 10, 10, 200, 24 });
    depth.setRange (0.0, 10.0, 1.0);
    H().AddPrefPage (page.get());
    PSPrefs::GetInstance()->lastPrefPage = "Voices";
    Panel().Show();
    ASSERT_NE (dynamic_cast<PluginPrefsPage*> (Panel().GetCurrentPageComponent()), nullptr);

    // Removal comes before the destruction, as the host was given a plain pointer. The open window
    // must leave the copy and turn to "General".
    H().RemovePrefPage (page.get());
    page.reset();

    auto* shown = Panel().GetCurrentPageComponent();
    EXPECT_NE (dynamic_cast<GeneralPrefs*> (shown), nullptr);
    // Its button stays, but choosing it shows nothing.
    Panel().setCurrentPage ("Voices");
    // The name still has a button but no page behind it, so the panel ends up with no component
    // instead of falling back.
    EXPECT_EQ (Panel().GetCurrentPageComponent(), nullptr);
    CloseWindow();
}
