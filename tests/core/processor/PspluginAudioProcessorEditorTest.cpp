// The plug-in editor: its sizing rules, the size, scale, aspect ratio and limits it gives
// the editor root, and its answers to the editor messages.
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "core/processor/PspluginAudioProcessorEditor.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "support/WaitUntil.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

namespace
{
    using Size = juce::Point<int>;

    // Pairs both sides in one value, so a single EXPECT_EQ covers width and height.
    Size SizeOf (const juce::Component& component) { return { component.getWidth(), component.getHeight() }; }

    // The area the system leaves for windows, without task bars or menu bars. It is empty when no
    // primary display exists, so the tests assert on isEmpty() before they calculate with it; a
    // zero width would make their expected sizes meaningless.
    juce::Rectangle<int> UsableDisplayArea()
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return display != nullptr ? display->userArea : juce::Rectangle<int>();
    }

    // Searches from the newest event backwards, so of several events of one kind the latest wins.
    // The result points into probe.events and may dangle once that list grows or is cleared; it is
    // null when no such event was recorded.
    const ProbeEvent* LastEvent (const ProbeModule& probe, int event)
    {
        for (auto it = probe.events.rbegin(); it != probe.events.rend(); ++it)
            if (it->event == event)
                return &*it;
        return nullptr;
    }

    // Processors made while it lives are the standalone program's.
    struct ScopedStandaloneProcessors
    {
        // The AudioProcessor constructor picks this type up, so an instance has to be declared
        // before the MakeProcessor() call it is meant for. A processor that already exists keeps
        // the type it was built with.
        ScopedStandaloneProcessors() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone); }
        // The setting outlives the processors it was made for. Without the reset, tests that run
        // later in the same process could build standalone processors where they expect plug-ins.
        ~ScopedStandaloneProcessors() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
    };
}

//==============================================================================
TEST (EditorSizing, FitToAreaKeepsTheRatioAndLeavesTheMargins)
{
    // One call of FitToArea and its result. The margins are what the window must leave free of the
    // area, and the ratio is width over height, passed separately instead of being taken from
    // size.
    struct Row
    {
        const char* what;
        Size size;
        juce::Rectangle<int> area;
        int widthMargin, heightMargin;
        double ratio;
        Size expected;
    };
    // The limits are inclusive: 2000 - 10 = 1990 by 1000 - 30 = 970 passes untouched. One row more
    // makes the height the bound, and 970 x 1000 / 971 = 998.97 is cut to 998. In the tab row 1700
    // + 390 = 2090 exceeds 2000, yet the result is 2000 - 10 = 1990 wide and 1990 / 3.4 = 585
    // high. A ratio of 0 or an empty area returns the size as it came.
    const Row rows[] {
        // 2000 x 1000 display, 1100 high, ratio 1.5: height bound, 970 x 1.5 wide.
        { "worked example", { 1650, 1100 }, { 0, 0, 2000, 1000 }, 0, 30, 1.5, { 1455, 970 } },
        { "fits", { 800, 500 }, { 0, 0, 2000, 1000 }, 0, 30, 1.6, { 800, 500 } },
        { "fits exactly", { 1990, 970 }, { 0, 0, 2000, 1000 }, 10, 30, 1.0, { 1990, 970 } },
        { "one pixel too tall", { 1000, 971 }, { 0, 0, 2000, 1000 }, 10, 30, 1000 / 971.0, { 998, 970 } },
        // Width bound: 1990 / 2 = 995 rows are fewer than the 1880 the height allows.
        { "too wide", { 4000, 2000 }, { 0, 0, 2000, 2000 }, 10, 120, 2.0, { 1990, 995 } },
        // The tab window's room counts in the test but not in the result.
        { "tab room", { 1700, 500 }, { 0, 0, 2000, 1000 }, 390, 30, 3.4, { 1990, 585 } },
        { "no ratio", { 3000, 3000 }, { 0, 0, 2000, 1000 }, 10, 30, 0.0, { 3000, 3000 } },
        { "no display", { 3000, 3000 }, {}, 10, 30, 1.0, { 3000, 3000 } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (EditorSizing::FitToArea (row.size, row.area, row.widthMargin, row.heightMargin, row.ratio), row.expected)
            << row.what;
}

// The order shows in the fourth case: 100 x 80 is raised to 200 x 200 and then zoomed by 1.25 to
// 250 x 250. Zooming first would give 125 x 100, and raising that would end at 200 x 200. The
// minimum is applied to each side by itself, so a small panel can lose its shape.
TEST (EditorSizing, OpeningSizeIsRaisedToTheMinimumThenZoomed)
{
    EXPECT_EQ (EditorSizing::OpeningSize ({ 800, 500 }, { 200, 200 }, 1.0), Size (800, 500));
    EXPECT_EQ (EditorSizing::OpeningSize ({ 800, 500 }, { 200, 200 }, 1.5), Size (1200, 750));
    EXPECT_EQ (EditorSizing::OpeningSize ({ 100, 80 }, { 200, 200 }, 1.0), Size (200, 200));
    EXPECT_EQ (EditorSizing::OpeningSize ({ 100, 80 }, { 200, 200 }, 1.25), Size (250, 250));
    // Truncated, not rounded.
    EXPECT_EQ (EditorSizing::OpeningSize ({ 801, 501 }, { 200, 200 }, 0.5), Size (400, 250));
}

//==============================================================================
class EditorTest : public ModuleFixture {};

// With no panel to take a size from, the editor falls back to a fixed one. A ratio of 0.0 is how
// the JUCE constrainer says that any shape is allowed.
TEST_F (EditorTest, WithoutAModuleTheEditorIs700By450AndFree)
{
    auto processor = MakeProcessor ("/nonexistent/module.so");
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);

    EXPECT_EQ (SizeOf (*editor), Size (700, 450));
    EXPECT_EQ (editor->getConstrainer()->getFixedAspectRatio(), 0.0);
    EXPECT_EQ (gui.getParentComponent(), editor.get());

    // 900 x 300 is far from the shape of 700 x 450. The root takes the new bounds as they are and
    // is not scaled, unlike a root with a loaded module, which keeps its default size and gets a
    // transform.
    editor->setSize (900, 300);
    EXPECT_EQ (gui.getBounds(), juce::Rectangle<int> (0, 0, 900, 300));
    EXPECT_TRUE (gui.getTransform().isIdentity());
    EXPECT_FALSE (gui.ShownInEditor);
}

// The ratio and the limits have to be those of the whole editor, not of the panel alone: 800 / 537
// and not 800 / 500. Otherwise dragging the window would squeeze the panel under the toolbar.
TEST_F (EditorTest, OpensAtTheDefaultSizeWithTheRatioAndLimitsOfThePanel)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);

    // The 800 x 500 panel with the toolbar's band of 37 above it.
    EXPECT_EQ (SizeOf (*editor), Size (800, 537));
    EXPECT_DOUBLE_EQ (editor->getConstrainer()->getFixedAspectRatio(), 800.0 / 537.0);
    EXPECT_EQ (editor->getConstrainer()->getMinimumWidth(), 200);
    EXPECT_EQ (editor->getConstrainer()->getMinimumHeight(), 200);
    // The maximum has room for the tab window (390) and the toolbar (37) even though no tab window
    // is open yet, while the minimum stays at the bare 200 x 200.
    EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 3000 + 390);
    EXPECT_EQ (editor->getConstrainer()->getMaximumHeight(), 3000 + 37);
    EXPECT_TRUE (gui.ShownInEditor);
    EXPECT_EQ (gui.getBounds(), juce::Rectangle<int> (0, 0, 800, 537));
    // IndexOf gives a negative number for a line that was not logged, so comparing with 0 asks
    // whether it is there.
    EXPECT_GE (log.IndexOf ("PspluginAudioProcessorEditor::PspluginAudioProcessorEditor() lastZoom = 1 adjusting width and height to (800,537)"), 0);

    // Closing the editor leaves the editor root alive and parentless.
    editor.reset();
    EXPECT_EQ (gui.getParentComponent(), nullptr);
    EXPECT_NE (processor->GetCore()->Gui, nullptr);
}

// Here the toolbar is already a child of the root, and the root already counts as shown, before
// the editor opens. The size must still be 500 + 37 = 537: the band is counted once, whoever added
// the toolbar.
TEST_F (EditorTest, TheToolbarAddsItsHeightToTheDefaultSize)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    gui.addChildComponent (gui.GetToolbar());
    gui.ShownInEditor = true;
    auto editor = OpenEditor (*processor);

    EXPECT_EQ (SizeOf (*editor), Size (800, 537));
    EXPECT_DOUBLE_EQ (editor->getConstrainer()->getFixedAspectRatio(), 800.0 / 537.0);
    EXPECT_TRUE (gui.getTransform().isIdentity());
}

// The factor is the editor's size over its default size, 1600 / 800 = 2 and 1074 / 537 = 2.
// Component bounds are given before the transform, so the root must be laid out at 800 x 537 to
// cover 1600 x 1074 on screen.
TEST_F (EditorTest, ResizingScalesTheEditorRootAndTellsTheModule)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);

    // Twice the 800 x 537 editor: the panel and the toolbar's band.
    editor->setSize (1600, 1074);
    EXPECT_FLOAT_EQ (gui.getTransform().mat00, 2.0f);
    EXPECT_FLOAT_EQ (gui.getTransform().mat11, 2.0f);
    EXPECT_DOUBLE_EQ (gui.GetZoom(), 2.0);
    // Mapped back through the scale, the root keeps the editor's default size.
    EXPECT_EQ (gui.getBounds(), juce::Rectangle<int> (0, 0, 800, 537));

    // The module hears the editor's real size in pixels, not the unscaled size of the root. The
    // assertion on null comes first because the next lines read through the pointer.
    const auto* resized = LastEvent (Probe (*processor), ModuleEvent::EditorResized);
    ASSERT_NE (resized, nullptr);
    EXPECT_EQ (resized->b, 1600);
    EXPECT_EQ (resized->c, 1074);

    // A zoom command scales both ways alike whatever the window's shape.
    editor->ApplyZoom (0.5);
    EXPECT_FLOAT_EQ (gui.getTransform().mat00, 0.5f);
    EXPECT_FLOAT_EQ (gui.getTransform().mat11, 0.5f);
    EXPECT_EQ (gui.getBounds(), juce::Rectangle<int> (0, 0, 3200, 2148));
}

// ShowTabWindow reaches the editor through an action message, which JUCE delivers later on the
// message thread. Each step therefore waits until the width leaves its old value before it checks
// the new one.
TEST_F (EditorTest, TheTabWindowWidensAndNarrowsTheEditorBy390)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);
    ASSERT_EQ (SizeOf (*editor), Size (800, 537));

    gui.ShowTabWindow (true, 0, true);
    ASSERT_TRUE (WaitUntil ([&] { return editor->getWidth() != 800; }));
    // Only the width grows, 800 + 390 = 1190. The fixed ratio has to follow, or the constrainer
    // would push the window back towards the old shape.
    EXPECT_EQ (SizeOf (*editor), Size (1190, 537));
    EXPECT_DOUBLE_EQ (editor->getConstrainer()->getFixedAspectRatio(), 1190.0 / 537.0);
    EXPECT_TRUE (gui.getTransform().isIdentity());
    EXPECT_GE (log.IndexOf ("PspluginAudioProcessorEditor::actionListenerCallback message=TAB_PANEL_SHOWN"), 0);
    EXPECT_GE (log.IndexOf ("PspluginAudioProcessorEditor::actionListenerCallback horizScale:1 vertScale: 1 to new size of (1190,537)"), 0);

    gui.ShowTabWindow (false, 0, true);
    ASSERT_TRUE (WaitUntil ([&] { return editor->getWidth() != 1190; }));
    EXPECT_EQ (SizeOf (*editor), Size (800, 537));

    // At a zoom of 1.5 the tab window takes 390 x 1.5 pixels; 537 x 1.5 rounds to 806.
    editor->setSize (1200, 806);
    // 806 / 537 would be 1.5009, so an exact 1.5 means that the rounded height must not leak into
    // the zoom. If it did, each opening and closing of the tab window could shift the scale a
    // little.
    EXPECT_DOUBLE_EQ (gui.GetZoom(), 1.5);
    gui.ShowTabWindow (true, 0, true);
    ASSERT_TRUE (WaitUntil ([&] { return editor->getWidth() != 1200; }));
    // (800 + 390) x 1.5 = 1785, with the height left at 806.
    EXPECT_EQ (SizeOf (*editor), Size (1785, 806));
    EXPECT_NEAR (gui.GetZoom(), 1.5, 1e-6);

    // The editor remembers the tab window for the next start.
    editor.reset();
    EXPECT_TRUE (PSPrefs::GetInstance()->bShowingTab);
}

// PendingZoom has to be set before OpenEditor, because the constructor works out the opening size
// from it: 800 x 1.5 = 1200 by 537 x 1.5.
TEST_F (EditorTest, APendingZoomOpensTheEditorZoomed)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    gui.PendingZoom = 1.5;
    gui.ShownInEditor = true;
    auto editor = OpenEditor (*processor);

    // 537 x 1.5 = 805.5 opens truncated and the window's fixed ratio rounds it back up;
    // either way the zoom reads back as exactly 1.5.
    EXPECT_EQ (SizeOf (*editor), Size (1200, 806));
    EXPECT_DOUBLE_EQ (gui.GetZoom(), 1.5);
    EXPECT_GE (log.IndexOf ("PspluginAudioProcessorEditor::PspluginAudioProcessorEditor() lastZoom = 1.5 adjusting width and height to (1200,805)"), 0);
}

TEST_F (EditorTest, OnlyTheFirstEditorIsFittedToTheScreen)
{
    const auto area = UsableDisplayArea();
    ASSERT_FALSE (area.isEmpty());

    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    // Twice the display in both directions, so the panel cannot fit on any screen. The maximum is
    // raised with it; the panel's usual limit of 3000 could otherwise cut the second editor's size
    // and hide what is checked at the end.
    gui.GetContainer().ContentSize = { 0, 0, area.getWidth() * 2, area.getHeight() * 2 };
    gui.GetContainer().MaximumSize = gui.GetContainer().ContentSize;

    auto first = OpenEditor (*processor);
    const auto fitted = SizeOf (*first);
    // A plug-in window leaves 120 pixels for the host's frame and 10 across.
    EXPECT_LE (fitted.x, area.getWidth() - 10);
    EXPECT_LE (fitted.y, area.getHeight() - 120);
    // One side meets its margin; the other may lose a pixel to the window's fixed ratio.
    EXPECT_TRUE (fitted.x >= area.getWidth() - 11 || fitted.y >= area.getHeight() - 121)
        << fitted.x << " x " << fitted.y << " in " << area.toString();
    // The editor's shape: the panel with the toolbar's band above it.
    EXPECT_NEAR (fitted.x / (double) fitted.y, gui.GetAspectRatio(), 0.01);
    // The search text ends before the height, since the window's fixed ratio may have moved that
    // side by a pixel after the line was written.
    EXPECT_GE (log.IndexOf ("PspluginAudioProcessorEditor::PspluginAudioProcessorEditor() Initial show and fx window was bigger than screen -> resizing to "
                            + juce::String (fitted.x) + " x "), 0);
    // The root can have one parent at a time, so the first editor is closed before the second
    // opens. The processor and its root live on, and with them the knowledge that the first
    // fitting is done.
    first.reset();

    auto second = OpenEditor (*processor);
    EXPECT_EQ (SizeOf (*second), Size (area.getWidth() * 2, area.getHeight() * 2 + 37));
}

// The message uses the smaller height margin of 30, not the 120 of a plug-in's first opening. On
// an area of 1920 x 1040 the panel is 5760 x 3840 and the editor 3877 high, a ratio of 1.4857; the
// height binds at 1010 and the width becomes 1500.
TEST_F (EditorTest, InitialResizeFitsAPanelTooLargeForTheDisplay)
{
    const auto area = UsableDisplayArea();
    ASSERT_FALSE (area.isEmpty());

    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);

    // A panel that fits keeps its default size.
    editor->sendActionMessage ("Plugin_Initial_Resize");
    // The size does not change here, so the log line is the sign that the message has arrived.
    // Checking at once would pass even if the message were still waiting.
    ASSERT_TRUE (WaitUntil ([&] { return log.IndexOf ("PspluginAudioProcessorEditor::actionListenerCallback message=Plugin_Initial_Resize") >= 0; }));
    EXPECT_EQ (SizeOf (*editor), Size (800, 537));

    // A panel three times the display's width, at a ratio of 1.5; the editor adds the band.
    const int width = area.getWidth() * 3;
    gui.GetContainer().ContentSize = { 0, 0, width, width * 2 / 3 };
    gui.GetContainer().MaximumSize = gui.GetContainer().ContentSize;
    editor->sendActionMessage ("Plugin_Initial_Resize");
    // The log already holds this message from the first round, so waiting for the line again would
    // return immediately. The width is what changes now.
    ASSERT_TRUE (WaitUntil ([&] { return editor->getWidth() != 800; }));

    const auto fitted = SizeOf (*editor);
    EXPECT_LE (fitted.x, area.getWidth() - 10);
    EXPECT_LE (fitted.y, area.getHeight() - 30);
    EXPECT_TRUE (fitted.x == area.getWidth() - 10 || fitted.y == area.getHeight() - 30);
    // Repeats the integer division used for ContentSize, so that the comparison with the
    // constrainer's ratio can be exact.
    const double ratio = width / (double) (width * 2 / 3 + 37);
    EXPECT_NEAR (fitted.x / (double) fitted.y, ratio, 0.01);
    EXPECT_DOUBLE_EQ (editor->getConstrainer()->getFixedAspectRatio(), ratio);
    EXPECT_GE (log.IndexOf ("PspluginAudioProcessorEditor::actionListenerCallback message == PLUGIN_INITIAL_RESIZE Initial show and fx window was bigger than screen -> resizing to "
                            + juce::String (fitted.x) + " x " + juce::String (fitted.y)), 0);
}

// Changing the container's sizes alone does not reach the open editor. SetEditorSize reads them
// again, and since 1000 x 437 is then also the default size, the scale stays at 1.
TEST_F (EditorTest, SetEditorSizeRenewsTheRatioAndLimits)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);

    gui.GetContainer().ContentSize = { 0, 0, 1000, 400 };
    gui.GetContainer().MinimumSize = { 0, 0, 450, 180 };
    gui.GetContainer().MaximumSize = { 0, 0, 1700, 680 };
    editor->SetEditorSize (1000, 400 + 37);

    EXPECT_EQ (SizeOf (*editor), Size (1000, 437));
    EXPECT_DOUBLE_EQ (editor->getConstrainer()->getFixedAspectRatio(), 1000.0 / 437.0);
    EXPECT_EQ (editor->getConstrainer()->getMinimumWidth(), 450);
    EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 1700 + 390);
    EXPECT_EQ (editor->getConstrainer()->getMaximumHeight(), 680 + 37);
    EXPECT_TRUE (gui.getTransform().isIdentity());
}

TEST_F (EditorTest, EveryOtherMessageIsOnlyLogged)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    // Taken after the editor has opened, because laying it out can itself send events to the
    // module. The later comparison then covers the message alone.
    const auto eventsBefore = Probe (*processor).events.size();

    editor->sendActionMessage ("Something_Else");
    ASSERT_TRUE (WaitUntil ([&] { return log.IndexOf ("PspluginAudioProcessorEditor::actionListenerCallback message=Something_Else") >= 0; }));
    EXPECT_EQ (SizeOf (*editor), Size (800, 537));
    EXPECT_EQ (Probe (*processor).events.size(), eventsBefore);
}

TEST_F (EditorTest, LogsItsComingAndGoing)
{
    auto processor = MakeProcessor();
    const auto label = processor->GetCore()->GetInstanceLabel();
    // Opens and destroys the editor in one statement, so all four lines are in the log before the
    // search starts.
    OpenEditor (*processor).reset();

    const juce::StringArray expected {
        "PspluginAudioProcessorEditor::PspluginAudioProcessorEditor() ENTER instance (" + label + ")",
        "PspluginAudioProcessorEditor::PspluginAudioProcessorEditor() EXIT instance (" + label + ")",
        "PspluginAudioProcessorEditor::~PspluginAudioProcessorEditor() ENTER instance (" + label + ")",
        "PspluginAudioProcessorEditor::~PspluginAudioProcessorEditor() EXIT instance (" + label + ")",
    };
    // Starting at -1 makes a missing first line fail as well, since its index is not greater. Each
    // later line must stand after the one before it, which checks presence and order in one
    // comparison.
    int previous = -1;
    for (const auto& line : expected)
    {
        const int index = log.IndexOf (line);
        EXPECT_GT (index, previous) << line;
        previous = index;
    }
}

//==============================================================================
TEST_F (EditorTest, StandaloneWithoutAStoredWindowOpensAtZoomOne)
{
    // Declared before the processor so that the type is in force when the processor is
    // constructed.
    const ScopedStandaloneProcessors standalone;
    auto processor = MakeProcessor();
    auto& prefs = *PSPrefs::GetInstance();
    // A width of -1 stands for no stored window, and the stored zoom of 1.5 must then be ignored:
    // the editor opens at 800 x 537, not at 1200 x 806.
    prefs.WindowWidth = -1;
    prefs.WindowZoom = 1.5;
    GuiOf (*processor).ShownInEditor = true;

    auto editor = OpenEditor (*processor);
    EXPECT_EQ (SizeOf (*editor), Size (800, 537));
    // The layout keeps the zoom the window shows for the next start.
    EXPECT_EQ (prefs.WindowZoom, 1.0);

    // The window size and tab state are kept for the next start.
    editor->setSize (1000, 671);
    editor.reset();
    EXPECT_EQ (prefs.WindowWidth, 1000);
    EXPECT_EQ (prefs.WindowHeight, 671);
    EXPECT_FALSE (prefs.bLastStandaloneShowTab);
}

TEST_F (EditorTest, StandaloneWithAStoredWindowOpensAtTheStoredZoom)
{
    const ScopedStandaloneProcessors standalone;
    auto processor = MakeProcessor();
    auto& prefs = *PSPrefs::GetInstance();
    // The stored 900 x 600 is not the size that comes back. The editor takes the zoom and the tab
    // state and works out (800 + 390) x 1.5 = 1785 by 537 x 1.5, rounded to 806.
    prefs.WindowWidth = 900;
    prefs.WindowHeight = 600;
    prefs.WindowZoom = 1.5;
    prefs.bLastStandaloneShowTab = true;
    GuiOf (*processor).ShownInEditor = true;

    auto editor = OpenEditor (*processor);
    EXPECT_TRUE (GuiOf (*processor).HasTabWindow());
    EXPECT_EQ (SizeOf (*editor), Size ((int) ((800 + 390) * 1.5), 806));
    EXPECT_DOUBLE_EQ (GuiOf (*processor).GetZoom(), 1.5);
    EXPECT_DOUBLE_EQ (prefs.WindowZoom, 1.5);

    editor.reset();
    EXPECT_TRUE (prefs.bLastStandaloneShowTab);
    EXPECT_TRUE (prefs.bShowingTab);
}

//==============================================================================
TEST_F (EditorTest, SetZoomResizesTheActiveEditor)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);
    auto& prefs = *PSPrefs::GetInstance();

    struct Row { double zoom; Size size; };
    // 537 x 1.2 = 644.4 gives 644, and 537 x 0.5 = 268.5 gives 269. A zoom of 1.005 is close
    // enough to 1 to be shown as 1, since 800 x 1.005 would be 804, yet the preference keeps 1.005
    // as it was asked for.
    for (const auto& row : { Row { 1.2, { 960, 644 } }, Row { 1.005, { 800, 537 } }, Row { 0.5, { 400, 269 } } })
    {
        gui.SetZoom (row.zoom, true);
        EXPECT_EQ (SizeOf (*editor), row.size) << row.zoom;
        EXPECT_DOUBLE_EQ (editor->getConstrainer()->getFixedAspectRatio(), 800.0 / 537.0) << row.zoom;
        EXPECT_DOUBLE_EQ (prefs.lastPluginZoom, row.zoom);
    }

    // Not stored by the command, but the layout keeps the zoom it shows for the next editor.
    gui.SetZoom (1.3, false);
    // Compared with a tolerance because the value is read back from the layout and not copied from
    // the argument.
    EXPECT_NEAR (prefs.lastPluginZoom, 1.3, 1e-6);
    EXPECT_GE (log.IndexOf ("GuiManager::SetZoom(1.3,false)"), 0);
}

// No editor is open, so these sizes come from the root and its container alone. The width follows
// the tab window, 800 or 1190, whereas the maximum of 3000 + 390 is the one the constrainer also
// gets without a tab window.
TEST_F (EditorTest, DefaultWidthCountsTheTabWindowAndSaysSo)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    EXPECT_EQ (gui.GetDefaultWidth(), 800);
    EXPECT_LT (log.IndexOf ("GuiManager::GetDefaultWidth() has control tab"), 0);

    gui.ShowTabWindow (true, 2, false);
    EXPECT_EQ (gui.GetDefaultWidth(), 1190);
    EXPECT_DOUBLE_EQ (gui.GetAspectRatio(), 1190.0 / 537.0);
    EXPECT_GE (log.IndexOf ("GuiManager::GetDefaultWidth() has control tab so adding CONTROLLER_WINDOW_WIDTH"), 0);
    EXPECT_EQ (gui.GetMaximumSize(), juce::Rectangle<int> (0, 0, 3390, 3037));
}

//==============================================================================
TEST_F (EditorTest, TheDemoInstrumentsEditorOpensOnTheDisplay)
{
    const auto area = UsableDisplayArea();
    ASSERT_FALSE (area.isEmpty());

    auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    auto editor = OpenEditor (*processor);

    // The earlier tests work on an editor without a window of its own. Here it gets a native one,
    // and isShowing() turns true only once that window and the editor are both visible, hence the
    // wait.
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    ASSERT_TRUE (WaitUntil ([&] { return editor->isShowing(); }));

    // The panel's default size with the toolbar's band when the display holds it with a
    // plug-in's margins; else the largest size of the same shape that it does hold.
    const bool fits = area.getWidth() >= 900 + 10 && area.getHeight() >= 640 + 37 + 120;
    if (fits)
    {
        EXPECT_EQ (SizeOf (*editor), Size (900, 640 + 37));
    }
    else
    {
        EXPECT_LE (editor->getWidth(), area.getWidth() - 10);
        EXPECT_LE (editor->getHeight(), area.getHeight() - 120);
        EXPECT_NEAR (editor->getWidth() / (double) editor->getHeight(), 900.0 / 677.0, 0.01);
    }
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    // The native window's content must be as large as the editor; a difference would mean that the
    // window system or the constrainer had changed the size after opening.
    EXPECT_EQ (peer->getBounds().getWidth(), editor->getWidth());
    EXPECT_EQ (peer->getBounds().getHeight(), editor->getHeight());
    EXPECT_EQ (GuiOf (*processor).getParentComponent(), editor.get());
    EXPECT_EQ (GuiOf (*processor).getBounds(), editor->getLocalBounds());
}
