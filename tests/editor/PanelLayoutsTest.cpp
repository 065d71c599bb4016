// Layouts and themes of the module panel through the host slots: a layout selected on any
// thread places its controls on the message thread and hides the rest, names select once,
// controls that go leave every layout, and a theme reaches every control before the module
// hears of it.
#include "controls/PSComponentContainer.h"
#include "controls/resources/ResourceManager.h"
#include "editor/PSLayout.h"
#include "support/ModuleFixture.h"
#include "support/ResourceFixtures.h"
#include "support/TestControls.h"
#include "support/WaitUntil.h"

using namespace ResourceFixtures;

namespace
{
    // A module that notes, for each theme event, the name it was given and which controls
    // had already taken the theme's skin then.
    class ThemeWatchingModule final : public InstrumentModule
    {
    public:
        void Initialize() override {}
        void Shutdown() override {}
        int HandleEvent (ModuleControl*, int event, double value, int, int, int, const void* data) override
        {
            // Every event is noted before the theme check, so events keeps the full order.
            // themeNames and readyAtEvent grow only on a theme change, one entry each, so their
            // last entries belong to the same event.
            events.push_back ({ event, value });
            if (event == ModuleEvent::ThemeChanged)
            {
                // For this event data points to a char pointer, not to the text itself, so it is
                // dereferenced once. The juce::String holds its own copy of the name, which can be
                // read after the call has returned.
                themeNames.push_back (juce::String::fromUTF8 (*static_cast<const char* const*> (data)));
                int ready = 0;
                // A control counts only if it has the expected skin's name and that skin is
                // loaded; the name alone would also pass for a skin still to be loaded. The count
                // is taken inside the event, because afterwards it could no longer show which came
                // first.
                for (auto* control : watched)
                    ready += control->GetCurrentSkinName() == expectedSkin && control->IsSkinLoaded() ? 1 : 0;
                readyAtEvent.push_back (ready);
            }
            return 0;
        }
        const char* GetValueText (ModuleControl*) override { return nullptr; }
        const void* GetState (int*) override { return nullptr; }
        void SetState (const void*, int) override {}
        void ProcessSample() override {}

        // Plain pointers that own nothing. PanelThemesTest fills the list with the three knobs it
        // makes, so a complete theme change gives a count of 3.
        std::vector<PSComponent*> watched;
        // Must be set before the theme is changed, since HandleEvent compares against it during
        // the call.
        juce::String expectedSkin;
        std::vector<std::pair<int, double>> events;
        std::vector<juce::String> themeNames;
        std::vector<int> readyAtEvent;
    };
}

class PanelLayoutsTest : public ControlFixture
{
protected:
    // Gives one digit per control in the order passed, so "101" means the second of three is
    // hidden. isVisible reads the control's own flag and not whether it is on screen, so no window
    // is needed.
    static juce::String Shown (std::initializer_list<TestControl*> controls)
    {
        juce::String shown;
        for (auto* control : controls)
            shown << (control->isVisible() ? "1" : "0");
        return shown;
    }

    // Reads the name the host has stored, not what is on the panel. The tests use it to tell a
    // selection that has been made from one that has been applied.
    juce::String Selected() const { return core.Host->LayoutName; }
};

TEST_F (PanelLayoutsTest, ALayoutSelectedOnAnotherThreadIsAppliedOnTheMessageThread)
{
    auto& listed = MakeControl();
    auto& alsoListed = MakeControl();
    auto& unlisted = MakeControl();
    auto& container = *dynamic_cast<PSComponentContainer*> (Panel().FindComponentByHandle (Host().CreateContainer (nullptr)).get());
    auto& contained = MakeControl();
    Host().AddControlToContainer (container.GetHandle(), contained.GetHandle());
    // Placed after joining the container, at a point that differs from the 99, 99 given to the
    // layout below. A layout that moved contained controls would therefore show.
    contained.setTopLeftPosition (5, 6);

    Host().AddLayout ("Wide", 640, 300);
    EXPECT_TRUE (Host().AddControlToLayout ("Wide", listed.GetHandle(), 10, 20));
    EXPECT_TRUE (Host().AddControlToLayout ("Wide", alsoListed.GetHandle(), 300, 40));
    EXPECT_TRUE (Host().AddControlToLayout ("Wide", container.GetHandle(), 0, 100));
    // A control inside a container is the container's to place.
    EXPECT_TRUE (Host().AddControlToLayout ("Wide", contained.GetHandle(), 99, 99));
    // Four calls returned true but only three controls are listed. The result of
    // AddControlToLayout says that the layout was found, not that the control was added.
    EXPECT_EQ (Panel().FindLayout ("Wide")->GetNumControls(), 3);

    // Hiding one listed control and leaving the unlisted one visible gives the layout work in both
    // directions: the row must go from "101" to "110".
    Host().SetVisible (alsoListed.GetHandle(), false);
    OffMessageThread ([this] { Host().SelectLayout ("Wide"); });
    // The name changes within the call on the other thread, while visibility and positions keep
    // their old values until the message thread has run.
    EXPECT_EQ (Selected(), "Wide");
    EXPECT_EQ (Shown ({ &listed, &alsoListed, &unlisted }), "101");
    EXPECT_EQ (listed.getPosition(), juce::Point<int> (0, 0));

    DeliverPostedMessages();
    Tick();
    EXPECT_EQ (Shown ({ &listed, &alsoListed, &unlisted }), "110");
    EXPECT_EQ (listed.getPosition(), juce::Point<int> (10, 20));
    EXPECT_EQ (alsoListed.getPosition(), juce::Point<int> (300, 40));
    EXPECT_EQ (container.getPosition(), juce::Point<int> (0, 100));
    EXPECT_TRUE (container.isVisible());
    EXPECT_EQ (contained.getPosition(), juce::Point<int> (5, 6));
    // The content takes its size from the layout's own width and height, not from the positions of
    // the controls in it.
    EXPECT_EQ (Panel().ContentSize, juce::Rectangle<int> (0, 0, 640, 300));
}

TEST_F (PanelLayoutsTest, ANameIsSelectedOnceAndStaysSelectedWhateverHappensToItsLayout)
{
    auto& control = MakeControl();
    Host().AddLayout ("A", 400, 300);
    Host().AddLayout ("B", 500, 300);
    Host().AddControlToLayout ("A", control.GetHandle(), 1, 1);
    Host().AddControlToLayout ("B", control.GetHandle(), 2, 2);

    Host().SelectLayout ("A");
    // No messages are delivered here, unlike in the test above: a selection made on the message
    // thread places its controls before the call returns.
    EXPECT_EQ (control.getPosition(), juce::Point<int> (1, 1));
    // The same name again does nothing, even after the control moved.
    control.setTopLeftPosition (7, 7);
    Host().SelectLayout ("A");
    EXPECT_EQ (control.getPosition(), juce::Point<int> (7, 7));
    // Selecting B in between makes "A" a different name from the current one again, so the control
    // goes from 7, 7 to B's 2, 2 and then back to A's 1, 1.
    Host().SelectLayout ("B");
    Host().SelectLayout ("A");
    EXPECT_EQ (control.getPosition(), juce::Point<int> (1, 1));

    // Nothing, an empty name and one too long for the host's field are ignored; the
    // longest that fits is taken.
    const std::string tooLong (1024, 'x'), longest (1023, 'y');
    for (const char* ignored : { (const char*) nullptr, "", tooLong.c_str() })
    {
        Host().SelectLayout (ignored);
        EXPECT_EQ (Selected(), "A");
    }
    // The two lengths lie on either side of the limit: 1023 characters and the ending zero fill
    // 1024 bytes, and one more character is refused. No layout has this name either, but it is
    // still stored whole.
    Host().SelectLayout (longest.c_str());
    EXPECT_EQ (Selected().length(), 1023);

    // A name no layout has is still selected; adding its layout later applies nothing.
    const ScopedShellLog shellLog;
    const LogCapture log;
    Host().SelectLayout ("C");
    EXPECT_EQ (Selected(), "C");
    EXPECT_GE (log.IndexOf ("PSHost::SelectLayout: no layout named \"C\""), 0);
    Host().AddLayout ("C", 300, 300);
    Host().AddControlToLayout ("C", control.GetHandle(), 3, 3);
    Host().SelectLayout ("C");
    // The control is still where A put it. "C" was already the selected name when its layout was
    // added, so the second selection counts as a repeat and 3, 3 is not applied.
    EXPECT_EQ (control.getPosition(), juce::Point<int> (1, 1));

    // Removing the selected layout leaves the name selected.
    Host().RemoveLayout ("C");
    EXPECT_EQ (Panel().FindLayout ("C"), nullptr);
    EXPECT_EQ (Selected(), "C");
}

TEST_F (PanelLayoutsTest, AddingControlsToLayouts)
{
    auto& control = MakeControl();
    auto& later = MakeControl();
    Host().AddLayout ("L", 300, 200);
    Host().AddLayout ("L", 500, 400);   // a second of the same name is reached by nothing
    // The lookup gives the layout added first, recognised by its width of 300. The rows below
    // count the controls of this one only.
    auto* first = Panel().FindLayout ("L");
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->Width, 300);

    // The count is that of the first layout after the row has run. The rows build on each other,
    // so changing their order changes the expected counts.
    struct Case { const char* layout; int handle; int x; bool result; int count; };
    const Case cases[] {
        { "L", control.GetHandle(), 10, true, 1 },
        { "L", control.GetHandle(), 20, true, 1 },    // the first position stays
        { "L", 0, 30, true, 1 },                      // no control: true, nothing added
        { "M", later.GetHandle(), 40, false, 1 },     // no such layout
        { "", later.GetHandle(), 40, false, 1 },
        { nullptr, later.GetHandle(), 40, false, 1 },
        { "L", later.GetHandle(), 50, true, 2 },
    };
    for (const auto& row : cases)
    {
        // A null name is written out as "(null)", because the rows with a null and an empty name
        // share the x of 40 and would otherwise have the same trace.
        SCOPED_TRACE (juce::String (row.layout == nullptr ? "(null)" : row.layout) + " " + juce::String (row.x));
        EXPECT_EQ (Host().AddControlToLayout (row.layout, row.handle, row.x, 0), row.result);
        EXPECT_EQ (first->GetNumControls(), row.count);
    }
    EXPECT_EQ (first->GetPosition (&control), juce::Point<int> (10, 0));

    // A control moved into a container after it was listed leaves the layout when placed.
    auto& container = *dynamic_cast<PSComponentContainer*> (Panel().FindComponentByHandle (Host().CreateContainer (nullptr)).get());
    // The layout still lists the control at 50, 0 from the last row. Had PlaceControls used that
    // entry, the control would have left 4, 4.
    Host().AddControlToContainer (container.GetHandle(), later.GetHandle());
    later.setTopLeftPosition (4, 4);
    first->PlaceControls (true);
    EXPECT_FALSE (first->Contains (&later));
    EXPECT_EQ (later.getPosition(), juce::Point<int> (4, 4));

    // Two layouts of one name: removing reaches the first only.
    Host().RemoveLayout ("L");
    // The width tells the two apart: 500 means that the 300 wide layout went and the second is now
    // the one found by name.
    ASSERT_NE (Panel().FindLayout ("L"), nullptr);
    EXPECT_EQ (Panel().FindLayout ("L")->Width, 500);
    for (const char* nothing : { (const char*) nullptr, "", "none" })
        Host().RemoveLayout (nothing);
    EXPECT_EQ (Panel().GetNumLayouts(), 1);
}

TEST_F (PanelLayoutsTest, ADeletedControlLeavesEveryLayoutAndTheOthersAreStillPlaced)
{
    auto& kept = MakeControl();
    // Only the handle is kept, as a reference to the control would dangle once DeleteControl has
    // run.
    const int deleted = MakeControl().GetHandle();
    for (const char* name : { "A", "B" })
    {
        Host().AddLayout (name, 300, 200);
        Host().AddControlToLayout (name, deleted, 5, 5);
        // The control that stays has a different x in each layout, 10 in A and 20 in B, so its
        // final position shows which layout placed it.
        Host().AddControlToLayout (name, kept.GetHandle(), name[0] == 'A' ? 10 : 20, 0);
    }
    Host().DeleteControl (deleted);
    for (const char* name : { "A", "B" })
        EXPECT_EQ (Panel().FindLayout (name)->GetNumControls(), 1) << name;

    // Selecting a layout after the deletion checks that the remaining entry is still usable,
    // beyond the count being right.
    Host().SelectLayout ("B");
    EXPECT_EQ (kept.getPosition(), juce::Point<int> (20, 0));
    EXPECT_TRUE (kept.isVisible());
}

TEST_F (PanelLayoutsTest, APlacementAfterAnotherLayoutWasSelectedWaitsForItsOwnSelection)
{
    auto& control = MakeControl();
    Host().AddLayout ("A", 300, 200);
    Host().AddControlToLayout ("A", control.GetHandle(), 10, 10);
    // The callback is called directly on the layout, so the test decides when the placement
    // message arrives in relation to the selection.
    auto& layout = *Panel().FindLayout ("A");

    // The second placement of a plug-in format that places twice runs only for the
    // current layout.
    layout.actionListenerCallback (PSLayout::UpdateControlsForAAXMessage);
    EXPECT_EQ (control.getPosition(), juce::Point<int> (0, 0));
    Host().SelectLayout ("A");
    // Moves the control off the place that the selection gave it. Without this the check for 10,
    // 10 would pass even if the second placement did nothing.
    control.setTopLeftPosition (0, 0);
    layout.actionListenerCallback (PSLayout::UpdateControlsForAAXMessage);
    EXPECT_EQ (control.getPosition(), juce::Point<int> (10, 10));
}

//==============================================================================
class PanelThemesTest : public ControlFixture
{
protected:
    PanelThemesTest()
    {
        // Each skin names its picture by the ID of an image resource: skin 80 uses image 81 and
        // skin 82 uses image 83. The skins and images must be registered together for a skin to
        // load completely.
        const auto dark = Skin (IdText (80, 0x3b), { Section ("face", { PictureEntry ("normal", IdText (81, 0x3b)) }) });
        const auto light = Skin (IdText (82, 0x3b), { Section ("face", { PictureEntry ("normal", IdText (83, 0x3b)) }) });
        ResourceManager::GetInstance()->AddResources (
            Resources ({ Entry (IdText (80, 0x3b), ResourceType::Skin, TreeBytes (dark)),
                         Entry (IdText (81, 0x3b), ResourceType::Image, PngBytes (juce::Colours::black)),
                         Entry (IdText (82, 0x3b), ResourceType::Skin, TreeBytes (light)),
                         Entry (IdText (83, 0x3b), ResourceType::Image, PngBytes (juce::Colours::white)) }),
            {});
        // Ties the skin names used in the theme table to the resource IDs. Without these entries
        // "KnobNight" and "KnobDay" would be names with no resource behind them.
        Panel().AddResourceLookup (IdText (80, 0x3b), "KnobNight", "knob");
        Panel().AddResourceLookup (IdText (82, 0x3b), "KnobDay", "knob");

        juce::ValueTree info ("info"), names ("themeNames"), themes ("controlThemes");
        names.setProperty ("name0", "Night", nullptr);
        names.setProperty ("name1", "Day", nullptr);
        names.setProperty ("default_theme", "Night", nullptr);
        // One child per module control, named after it, with one property per theme: the theme's
        // name is the key and the skin's name the value. The names must match those given to the
        // module controls below.
        for (const char* control : { "k0", "k1", "k2" })
            themes.appendChild (juce::ValueTree (control, { { "Night", "KnobNight" }, { "Day", "KnobDay" } }), nullptr);
        info.appendChild (names, nullptr);
        info.appendChild (themes, nullptr);

        for (const char* name : { "k0", "k1", "k2" })
        {
            // Each module control has its own allocation, so the pointer handed to MakeControl
            // stays valid when the vector grows.
            moduleControls.push_back (std::make_unique<TestModuleControl> (name));
            module.watched.push_back (&MakeControl (moduleControls.back().get(), false, "knob"));
        }
        Panel().ReadThemeInfo (info);
        Panel().ApplyControlThemes();
        // The module is attached last, after the themes have been read and applied, so its lists
        // start empty and the tests can count events from zero.
        core.Module = &module;
    }

    // Takes the module out of the core before the members are destroyed. The base class is torn
    // down after them and must not find a pointer to a module that is gone.
    ~PanelThemesTest() override { core.Module = nullptr; }

    std::vector<std::unique_ptr<TestModuleControl>> moduleControls;
    ThemeWatchingModule module;
};

TEST_F (PanelThemesTest, EveryControlTakesTheThemeBeforeTheModuleHearsOfIt)
{
    for (const char* theme : { "Day", "Night" })
    {
        SCOPED_TRACE (theme);
        // Set ahead of SetTheme, because the module counts the ready controls while that call is
        // running.
        module.expectedSkin = juce::String (theme) == "Day" ? "KnobDay" : "KnobNight";
        Host().SetTheme (theme);
        EXPECT_EQ (Panel().GetActiveTheme(), theme);
        // An assertion and not an expectation, since back() on an empty vector is undefined.
        ASSERT_FALSE (module.themeNames.empty());
        EXPECT_EQ (module.themeNames.back(), theme);
        EXPECT_EQ (module.readyAtEvent.back(), 3);
        EXPECT_EQ (module.events.back(), std::make_pair ((int) ModuleEvent::ThemeChanged, 0.0));
    }
    // Two changes, two names: each SetTheme tells the module once, not once per control.
    EXPECT_EQ (module.themeNames.size(), 2u);
}

TEST_F (PanelThemesTest, AnEmptyOrUnknownThemeChangesNothing)
{
    module.expectedSkin = "KnobDay";
    Host().SetTheme ("Day");
    const ScopedShellLog shellLog;
    const LogCapture log;
    // "day" is in the list because theme names are matched with their case. The count stays at 1,
    // from the "Day" set above, so ignored names do not reach the module at all.
    for (const char* ignored : { (const char*) nullptr, "", "Dusk", "day" })
    {
        Host().SetTheme (ignored);
        EXPECT_EQ (Panel().GetActiveTheme(), "Day");
        EXPECT_EQ (module.themeNames.size(), 1u);
        EXPECT_EQ (module.watched.front()->GetCurrentSkinName(), "KnobDay");
    }
    EXPECT_GE (log.IndexOf ("PSContainer::SetTheme: the module offers no theme named \"Dusk\""), 0);
}

TEST_F (PanelThemesTest, ThemeNamesByIndexAndTheStoredTheme)
{
    // An index on either side of the two names gives an empty string, so a caller can count up
    // until it meets one.
    const std::pair<int, const char*> names[] { { 0, "Night" }, { 1, "Day" }, { 2, "" }, { -1, "" } };
    for (const auto& [index, name] : names)
        EXPECT_EQ (Panel().GetThemeName (index), name) << index;

    // The theme of the preferences when the module offers it, else the module's default.
    const ScopedShellLog shellLog;
    // The first row leaves Day active, so the second, with no stored theme, has to change back to
    // Night and cannot pass by standing still.
    const std::pair<const char*, const char*> stored[] { { "Day", "Day" }, { "", "Night" }, { "Dusk", "Night" } };
    for (const auto& [preference, applied] : stored)
    {
        PSPrefs::GetInstance()->activeTheme = preference;
        Panel().ApplyStoredTheme();
        EXPECT_EQ (Panel().GetActiveTheme(), applied) << preference;
    }
    // The preferences are one object shared by all tests, so the stored theme is cleared for those
    // that follow.
    PSPrefs::GetInstance()->activeTheme = {};
}

TEST_F (PanelThemesTest, AChangeOfTheMPEModeTellsTheModuleTwice)
{
    for (const bool on : { true, false })
    {
        // Cleared on each pass so that the whole list can be compared: an additional event, or the
        // two in the other order, would fail. The first carries the mode as 1.0 or 0.0, the second
        // 0.0 both times.
        module.events.clear();
        Panel().NotifyMPEModeChanged (on);
        const std::vector<std::pair<int, double>> expected {
            { ModuleEvent::MPEModeChanged, on ? 1.0 : 0.0 }, { ModuleEvent::MPEAssignmentsChanged, 0.0 } };
        EXPECT_EQ (module.events, expected) << on;
    }
}

TEST_F (PanelThemesTest, ThePanelsOwnSkinIsGivenBackWithTheModulesResources)
{
    auto& manager = *ResourceManager::GetInstance();
    ASSERT_TRUE (Panel().UpdateSkin (Id (80, 0x3b)));
    // The count is taken as a starting point and not compared with a fixed number, since the
    // registration in the fixture and the panel's own skin both bear on it.
    const int held = ReferenceCount (manager, Id (80, 0x3b));

    // The module's file does not list the panel's skin: it is taken once more and given
    // back once with the file's own resources.
    Panel().RegisterResources (Resources ({ Entry (IdText (90, 0x3b), ResourceType::Image, PngBytes (juce::Colours::red)) }));
    EXPECT_EQ (ReferenceCount (manager, Id (80, 0x3b)), held + 1);
    Panel().UnregisterResources();
    EXPECT_EQ (ReferenceCount (manager, Id (80, 0x3b)), held);
    // Image 90 came only from the module's file and goes with it, while skin 80 is back at its
    // earlier count and stays.
    EXPECT_EQ (manager.FindResource (Id (90, 0x3b), false), nullptr);
}
