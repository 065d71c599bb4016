// Each editor's status strip: made hidden with the editor, along its bottom edge, shown by
// the online client's work.
#include "support/EditorAccess.h"
#include "support/ModuleFixture.h"
#include "support/WaitUntil.h"
#include "online/client/PSInternet.h"
#include "online/status/WebStatusNoticeWindow.h"

// Checks the strip first through a message sent by the shared online client, then through direct
// calls to its callback. The first route ends on the message thread, so that test waits for the
// strip to show. The second starts the fade within the call, so the test can look at the animation
// straight away. Both resize the editor and expect the strip to keep its 16-pixel height at the
// new bottom edge.
class StatusStripPlacementTest : public ModuleFixture {};

TEST_F (StatusStripPlacementTest, EachEditorHasAHiddenStripAlongItsBottom)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto* strip = gui.GetStatusStrip();
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (gui.StatusStrip, strip);
    EXPECT_TRUE (gui.isParentOf (strip));
    EXPECT_FALSE (strip->isVisible());

    gui.setSize (800, 537);
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 521, 800, 16));
    // Last among the children means frontmost, so no sibling is painted over the strip.
    EXPECT_EQ (gui.getIndexOfChildComponent (strip), gui.getNumChildComponents() - 1);

    PSInternet::GetInstance()->sendActionMessage ("downloading_image");
    ASSERT_TRUE (WaitUntil ([&] { return strip->isVisible(); }));
    EXPECT_EQ (strip->GetText(), "Downloading Images");
}

TEST_F (StatusStripPlacementTest, AMoveOfTheStripFinishesItsFadeOnceThePanelHoldsAControl)
{
    struct Case { const char* name; bool withControl; bool fadeGoesOn; };
    const Case cases[] { { "empty panel", false, true }, { "panel with a control", true, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = MakeProcessor();
        auto& gui = GuiOf (*processor);
        auto* strip = gui.GetStatusStrip();
        ASSERT_NE (strip, nullptr);
        gui.setSize (800, 537);
        if (c.withControl)
            Host (*processor).CreateLED (nullptr);
        ASSERT_EQ (gui.GetContainer().GetRegisteredComponents().isEmpty(), ! c.withControl);

        // Called directly, so the fade is already running on the next line, with no message loop
        // in between.
        strip->actionListenerCallback ("downloading_image");
        ASSERT_TRUE (strip->IsAnimating());
        // The same bounds again leave the fade running.
        gui.resized();
        EXPECT_TRUE (strip->IsAnimating());

        gui.setSize (900, 600);
        // The top is 600 - 16 = 584.
        EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 584, 900, 16));
        EXPECT_EQ (strip->IsAnimating(), c.fadeGoesOn);
        if (! c.fadeGoesOn)
        {
            // A finished fade leaves the strip fully opaque, not at the alpha it had reached when
            // it moved.
            EXPECT_EQ (strip->getAlpha(), 1.0f);
        }
    }
}
