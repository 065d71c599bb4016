// Dialogs of an editor on the desktop, answered by clicks that go through the window: a
// modal question keeps clicks away from the panel behind it, also in an editor whose
// neighbour of the same process has shut down.
#include "support/DesktopHelpers.h"
#include "support/EditorAccess.h"
#include "support/MessageBoxButtons.h"
#include "support/ModuleFixture.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "support/WaitUntil.h"

namespace
{
    struct MouseDownCounter : juce::MouseListener
    {
        void mouseDown (const juce::MouseEvent&) override { ++downs; }
        int downs = 0;
    };

    // Returns the earliest answer, or null while there is none, which is what the tests wait on.
    // The pointer leads into the probe's own list, so it is fetched anew for each check.
    const ProbeEvent* Answer (const ProbeModule& probe)
    {
        for (const auto& event : probe.events)
            if (event.event == ModuleEvent::QuestionAnswered)
                return &event;
        return nullptr;
    }
}

class DialogsOnDesktopTest : public ModuleFixture {};

TEST_F (DialogsOnDesktopTest, ClickOnYesAnswersAndTheBackdropKeepsClicksFromThePanelMeanwhile)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditorOnDesktop (*processor);
    auto& gui = *processor->GetCore()->Gui;
    ASSERT_TRUE (WaitUntil ([&] { return gui.isShowing(); }));

    MouseDownCounter panelClicks;
    // With true the listener also hears clicks on the panel's children, so a click that lands on a
    // control is counted too.
    gui.GetContainer().addMouseListener (&panelClicks, true);

    gui.ShowMessage ("ModuleQuestion", "Replace?", "Replace the sample?", 1, true, "replace", false, {});
    auto& box = gui.GetMessageDialog();
    ASSERT_TRUE (box.isShowing());
    // The click goes to a corner of the panel, away from the buttons. It must be delivered, yet
    // the panel must not hear it.
    ASSERT_TRUE (DesktopHelpers::ClickAt (gui.GetContainer(), { 3, 3 }));
    EXPECT_EQ (panelClicks.downs, 0);

    auto* yes = ShowingButtonFor (box, SafeMsgDialog::yesResult);
    ASSERT_NE (yes, nullptr);
    ASSERT_TRUE (DesktopHelpers::Click (*yes));
    ASSERT_TRUE (WaitUntil ([&] { return Answer (Probe (*processor)) != nullptr; }));
    // Yes arrives as 1.0 and No as 0.0, together with the tag given to ShowMessage, by which a
    // module can tell its questions apart.
    EXPECT_EQ (Answer (Probe (*processor))->value, 1.0);
    EXPECT_EQ (Answer (Probe (*processor))->tag, "replace");
    EXPECT_FALSE (box.IsShowing());

    // The dialog gone, clicks reach the panel again.
    ASSERT_TRUE (DesktopHelpers::ClickAt (gui.GetContainer(), { 3, 3 }));
    // Exactly one: the click made while the question was open must not arrive late.
    EXPECT_EQ (panelClicks.downs, 1);
    // The counter is a local object and the panel outlives it, so it must be taken off before the
    // test ends.
    gui.GetContainer().removeMouseListener (&panelClicks);
}

TEST_F (DialogsOnDesktopTest, AfterAnotherEditorShutsDownAModalQuestionStillBlocksThePanel)
{
    auto first = MakeProcessor();
    auto second = MakeProcessor();
    auto firstEditor = OpenEditor (*first);
    auto secondEditor = OpenEditorOnDesktop (*second);
    auto& gui = *second->GetCore()->Gui;
    ASSERT_TRUE (WaitUntil ([&] { return gui.isShowing(); }));

    // The editor goes before its processor, as JUCE requires. The question is asked only after
    // both are gone, so it depends on nothing the first instance held.
    firstEditor.reset();
    first.reset();

    MouseDownCounter panelClicks;
    gui.GetContainer().addMouseListener (&panelClicks, true);
    gui.ShowMessage ("ModuleQuestion", "Keep?", "Keep the sample?", 1, true, "keep", false, {});
    auto& box = gui.GetMessageDialog();
    ASSERT_TRUE (DesktopHelpers::ClickAt (gui.GetContainer(), { 3, 3 }));
    EXPECT_EQ (panelClicks.downs, 0);

    auto* no = ShowingButtonFor (box, SafeMsgDialog::noResult);
    ASSERT_NE (no, nullptr);
    ASSERT_TRUE (DesktopHelpers::Click (*no));
    ASSERT_TRUE (WaitUntil ([&] { return Answer (Probe (*second)) != nullptr; }));
    EXPECT_EQ (Answer (Probe (*second))->value, 0.0);
    gui.GetContainer().removeMouseListener (&panelClicks);
}
