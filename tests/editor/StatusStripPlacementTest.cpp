// Each editor's status strip: made hidden with the editor, along its bottom edge, shown by
// the online client's work.
#include "support/EditorAccess.h"
#include "support/ModuleFixture.h"
#include "support/WaitUntil.h"
#include "online/client/PSInternet.h"
#include "online/status/WebStatusNoticeWindow.h"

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
    EXPECT_EQ (gui.getIndexOfChildComponent (strip), gui.getNumChildComponents() - 1);

    PSInternet::GetInstance()->sendActionMessage ("downloading_image");
    ASSERT_TRUE (WaitUntil ([&] { return strip->isVisible(); }));
    EXPECT_EQ (strip->GetText(), "Downloading Images");
}
