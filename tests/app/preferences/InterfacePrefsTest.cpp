// The Interface page: each setting written to the settings store, kept in the settings
// file, read back by the page, and taking effect on the demo's controls.
#include "support/DemoProcessorFixture.h"
#include "support/EditorAccess.h"
#include "support/WaitUntil.h"
#include "PageControls.h"
#include "app/preferences/InterfacePrefs.h"
#include "app/preferences/PSPreferencePanel.h"
#include "controls/PSKnob.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"

// Clicks and sets the controls of an InterfacePrefs page, then checks the outcome in the PSPrefs
// instance, in the settings file or in the demo's editor. SetUp builds the page from the core of a
// processor whose interface already has a size, and the tests reach its controls by component
// name. A triggered click is posted, so its effect can be checked after DeliverPostedMessages,
// while a value set with sendNotificationSync has acted when the call returns. PSPrefs is shared
// with extra pages built inside a test, which is how reopening the page is tried.
class InterfacePrefsTest : public DemoProcessorFixture
{
protected:
    void SetUp() override
    {
        DemoProcessorFixture::SetUp();
        GuiOf (*processor).setSize (1000, 700);
        page = std::make_unique<InterfacePrefs> (*processor->GetCore());
    }

    void TearDown() override
    {
        // The page was built from the processor's core, so it goes before the fixture takes the
        // processor down.
        page.reset();
        DemoProcessorFixture::TearDown();
    }

    template <typename ControlClass>
    ControlClass& PageControl (const juce::String& name) { return FindPageControl<ControlClass> (*page, name); }

    std::unique_ptr<InterfacePrefs> page;
};

TEST_F (InterfacePrefsTest, EveryToggleIsStoredSavedAndReadBack)
{
    auto* prefs = PSPrefs::GetInstance();
    // The member pointer lets one loop read and write six different flags; key is the name the
    // same flag has in the settings file.
    struct Row { const char* control; const char* key; bool PSPrefs::*member; };
    const Row rows[] = {
        { "Show Tooltips on Change", "bShowTooltipsWhenAdjustingAControl", &PSPrefs::bShowTooltipsWhenAdjustingAControl },
        { "Mouse Wheeel Moves Control Option", "bMouseWheelingOverControlsAdjustsValue", &PSPrefs::bMouseWheelingOverControlsAdjustsValue },
        { "ProgramChangesToPreset", "bProgramChangesChangePresets", &PSPrefs::bProgramChangesChangePresets },
        { "askToSavePresets", "bAskToSave", &PSPrefs::bAskToSave },
        { "Show Tooltips On Mouse Down", "bShowTooltipsOnMouseDown", &PSPrefs::bShowTooltipsOnMouseDown },
        { "saveLastMIDIForPlugins", "bRememberLastPluginControllerInfo", &PSPrefs::bRememberLastPluginControllerInfo },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.control);
        auto& toggle = PageControl<juce::ToggleButton> (row.control);
        // No default is assumed: the expectations compare with this value, so a row works from
        // either state.
        const bool before = prefs->*row.member;
        EXPECT_EQ (toggle.getToggleState(), before);

        toggle.triggerClick();
        DeliverPostedMessages();
        EXPECT_EQ (prefs->*row.member, ! before);

        prefs->Save();
        // Puts the old value back in memory only, so that the new one can come from nowhere but
        // the file. With before false, the click gives true, Save writes "1", this line sets false
        // and Load must bring back true.
        prefs->*row.member = before;
        prefs->Load();
        EXPECT_EQ (prefs->*row.member, ! before);
        const auto stored = TestHome::ReadSettings();
        EXPECT_NE (std::find (stored.begin(), stored.end(), std::make_pair (juce::String (row.key), juce::String (before ? "0" : "1"))),
                   stored.end());

        // A fresh refresh shows the stored value again after a change elsewhere.
        toggle.setToggleState (before, juce::dontSendNotification);
        // The toggle was turned back without a notification, so PSPrefs still holds the new value
        // and Refresh has to take it from there.
        page->Refresh();
        EXPECT_EQ (toggle.getToggleState(), ! before);
    }
}

// Both toggles show the single flag DoubleClickToEdit: choosing one must clear the other, and the
// flag is true for "Edit Value".
TEST_F (InterfacePrefsTest, DoubleClickChoiceIsOneOfTwo)
{
    auto* prefs = PSPrefs::GetInstance();
    auto& edit = PageControl<juce::ToggleButton> ("Edit Value");
    auto& centre = PageControl<juce::ToggleButton> ("Center Value");
    EXPECT_TRUE (edit.getToggleState());
    centre.triggerClick();
    DeliverPostedMessages();
    EXPECT_FALSE (prefs->DoubleClickToEdit);
    EXPECT_FALSE (edit.getToggleState());

    InterfacePrefs reopened (*processor->GetCore());
    // PageControl searches the fixture's own page, so the second page's children are walked here.
    for (auto* child : reopened.getChildren())
        if (child->getName() == "Center Value")
        {
            EXPECT_TRUE (dynamic_cast<juce::ToggleButton*> (child)->getToggleState());
        }
    edit.triggerClick();
    DeliverPostedMessages();
    EXPECT_TRUE (prefs->DoubleClickToEdit);
}

TEST_F (InterfacePrefsTest, TheKnobStyleReachesTheDemoKnobsWhenTheWindowCloses)
{
    auto* prefs = PSPrefs::GetInstance();
    auto& list = PageControl<juce::ComboBox> ("Knob Style");
    auto& knob = Control<PSKnob> ("cutoff");
    struct Case { int id; juce::Slider::SliderStyle style; int stored; };
    // The list ids start at 1, as a ComboBox keeps 0 for no selection, and the file holds the id
    // less one: id 3 is Rotary, stored as "2". That number is the settings file's own, not the
    // value of the JUCE enum. Each id differs from the one before it, so each step is a real
    // change.
    const Case cases[] = {
        { 2, juce::Slider::RotaryHorizontalDrag, 1 },
        { 3, juce::Slider::Rotary, 2 },
        { 1, juce::Slider::RotaryVerticalDrag, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        list.setSelectedId (c.id, juce::sendNotificationSync);
        EXPECT_EQ (prefs->KnobStyle, c.style);
        // Does what closing the settings window does: the demo's knob takes the new style from the
        // broadcast, which arrives as a posted message.
        prefs->BroadcastChange();
        DeliverPostedMessages();
        EXPECT_EQ (knob.getSliderStyle(), c.style);

        prefs->Save();
        const auto stored = TestHome::ReadSettings();
        EXPECT_NE (std::find (stored.begin(), stored.end(), std::make_pair (juce::String ("KnobStyle"), juce::String (c.stored))),
                   stored.end());
        InterfacePrefs reopened (*processor->GetCore());
        DeliverPostedMessages();
        for (auto* child : reopened.getChildren())
            if (child->getName() == "Knob Style")
            {
                EXPECT_EQ (dynamic_cast<juce::ComboBox*> (child)->getSelectedId(), c.id);
            }
    }
}

TEST_F (InterfacePrefsTest, TheWheelAndTheTooltipDelayActOnTheEditor)
{
    auto& knob = Control<PSKnob> ("cutoff");
    auto& wheel = PageControl<juce::ToggleButton> ("Mouse Wheeel Moves Control Option");
    ASSERT_FALSE (wheel.getToggleState());
    // Calls the knob's wheel handler directly with a made-up event, half a unit upwards, so the
    // result doesn't depend on the real mouse position or on which window has the focus.
    const auto turn = [&knob]
    {
        const auto at = juce::Point<float> (5.0f, 5.0f);
        juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                &knob, &knob, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 0, false);
        juce::MouseWheelDetails details { 0.0f, 0.5f, false, false, false };
        knob.mouseWheelMove (event, details);
    };
    const double start = knob.getValue();
    turn();
    EXPECT_EQ (knob.getValue(), start);
    wheel.triggerClick();
    DeliverPostedMessages();
    turn();
    EXPECT_NE (knob.getValue(), start);

    auto& delay = PageControl<juce::Slider> ("Tooltip delay time");
    EXPECT_EQ (delay.getValue(), 700.0);
    // The delay is held between 10 and 2000: 5 becomes 10, 3000 becomes 2000, and 1250 is kept as
    // typed.
    for (const auto& [typed, kept] : { std::pair { 10.0, 10 }, { 5.0, 10 }, { 1250.0, 1250 }, { 3000.0, 2000 } })
    {
        delay.setValue (typed, juce::sendNotificationSync);
        EXPECT_EQ (PSPrefs::GetInstance()->tooltipDelayMils, kept) << typed;
        // No message is delivered in between, so the tooltip manager must have the new delay as
        // soon as the slider's call returns.
        EXPECT_EQ (GuiOf (*processor).GetToolTipManager().hoverDelayMs, kept) << typed;
    }
}

TEST_F (InterfacePrefsTest, OpenGLAndMpeTogglesFollowTheProductOptions)
{
    auto& openGL = PageControl<juce::ToggleButton> ("useOpenGL");
    auto& mpe = PageControl<juce::ToggleButton> ("useMPE");
    EXPECT_FALSE (openGL.isVisible());
    EXPECT_FALSE (mpe.isVisible());
    EXPECT_EQ (PageControl<juce::ToggleButton> ("saveLastMIDIForPlugins").getPosition(), juce::Point<int> (16, 246));

    // A product with OpenGL and without MPE shows the OpenGL row in the MPE row's place.
    auto& options = PSPrefs::GetInstance()->Options;
    const auto saved = options;
    options.OfferOpenGL = true;
    InterfacePrefs withOpenGL (*processor->GetCore());
    // The page has read the options while being built, so they can go back at once. Doing it
    // before the first ASSERT keeps a failure from leaving the changed options to later tests.
    options = saved;
    juce::ToggleButton* toggle = nullptr;
    for (auto* child : withOpenGL.getChildren())
        if (child->getName() == "useOpenGL")
            toggle = dynamic_cast<juce::ToggleButton*> (child);
    ASSERT_NE (toggle, nullptr);
    EXPECT_TRUE (toggle->isVisible());
    // One row of 25 pixels below "saveLastMIDIForPlugins": 246 + 25 = 271.
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (16, 271, 368, 24));

    // The restart notice comes for a change from the value the page opened with, with the
    // warning when switching on.
    auto& box = GuiOf (*processor).GetMessageDialog();
    toggle->triggerClick();
    DeliverPostedMessages();
    ASSERT_TRUE (box.IsShowing());
    EXPECT_EQ (box.GetFrame()->GetTitle(), "Restart of Zentha Required");
    EXPECT_TRUE (box.GetBody().getText().contains ("Warning: If your computer"));
    // Closed before the second click, or the box would still be showing from the first one. That
    // click returns to the value the page opened with, so no new notice is due.
    box.GetFrame()->Close();
    toggle->triggerClick();
    DeliverPostedMessages();
    EXPECT_FALSE (box.IsShowing());
    EXPECT_FALSE (PSPrefs::GetInstance()->UseOpenGL);
}

TEST_F (InterfacePrefsTest, ResetToDefaultWindowSizeSizesTheEditorOrTheWindow)
{
    auto& gui = GuiOf (*processor);
    const auto content = gui.GetContentSize();
    // The default height covers the content plus the toolbar when there is one; it is worked out
    // before either resize below.
    const int expectedHeight = content.getHeight() + (gui.IsToolbarAdded() ? GuiManager::ToolbarHeight : 0);

    {
        auto editor = OpenEditor (*processor);
        ASSERT_EQ (gui.GetEditor(), editor.get());
        // Moves the size off the default, so a button that did nothing would fail the two checks.
        editor->setSize (editor->getWidth() + 77, editor->getHeight() + 55);
        PageControl<juce::TextButton> ("SetDefaultWindowSize").triggerClick();
        DeliverPostedMessages();
        EXPECT_EQ (editor->getWidth(), gui.GetDefaultWidth());
        EXPECT_EQ (editor->getHeight(), expectedHeight);
    }

    juce::DocumentWindow window ("Zentha", juce::Colours::black, juce::DocumentWindow::closeButton);
    // The window doesn't own the interface, which belongs to the processor, and it isn't resized
    // to fit it.
    window.setContentNonOwned (&gui, false);
    window.setSize (300, 200);
    // The editor went with the block above. Without one, the button has to size the document
    // window instead.
    ASSERT_EQ (gui.GetEditor(), nullptr);
    ASSERT_EQ (gui.GetDocumentWindow(), &window);
    PageControl<juce::TextButton> ("SetDefaultWindowSize").triggerClick();
    DeliverPostedMessages();
    EXPECT_EQ (window.getWidth(), gui.GetDefaultWidth());
    EXPECT_EQ (window.getHeight(), expectedHeight);
    // Takes the interface out again before the window goes out of scope.
    window.clearContentComponent();
}
