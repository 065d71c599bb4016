// The editor with the demo module on the desktop, driven as a user would: a message box and
// a question opened through the editor root and answered by clicks through the window,
// then zoom to 150 % and back. Each step leaves a PNG picture of the editor in the test
// binary's "screenshots" folder.
#include "support/ComponentCapture.h"
#include "support/DesktopHelpers.h"
#include "support/EditorAccess.h"
#include "support/MessageBoxButtons.h"
#include "support/ModuleFixture.h"
#include "support/ScreenshotFolder.h"
#include "editor/GuiManager.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "support/WaitUntil.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

namespace
{
    juce::Image Screenshot (juce::Component& editor, const juce::String& step)
    {
        return CaptureComponent (editor, "editor-" + step + ".png");
    }

    // The share of pixels in the area that differ between two pictures of one size.
    double DifferingShare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        area = area.getIntersection (a.getBounds());
        if (area.isEmpty() || a.getBounds() != b.getBounds())
            return 1.0;
        int differing = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return differing / (double) (area.getWidth() * area.getHeight());
    }

    // The mean difference of the colour channels (0 to 255) between two pictures of one size.
    double MeanDifference (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return 255.0;
        double total = 0.0;
        int count = 0;
        for (int y = 0; y < a.getHeight(); y += 2)
            for (int x = 0; x < a.getWidth(); x += 2, ++count)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                total += (std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                          + std::abs (p.getBlue() - q.getBlue())) / 3.0;
            }
        return count > 0 ? total / count : 255.0;
    }

    bool HasContent (const juce::Image& picture)
    {
        if (! picture.isValid())
            return false;
        const auto first = picture.getPixelAt (0, 0);
        for (int y = 0; y < picture.getHeight(); y += 7)
            for (int x = 0; x < picture.getWidth(); x += 7)
                if (picture.getPixelAt (x, y) != first)
                    return true;
        return false;
    }

    struct ClickCounter : juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    };
}

class EditorScreenshotTest : public ModuleFixture {};

TEST_F (EditorScreenshotTest, DialogsAnsweredByClicksAndZoomOnTheDesktop)
{
    ASSERT_TRUE (ScreenshotFolder().createDirectory());
    auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    auto editor = OpenEditorOnDesktop (*processor, juce::ComponentPeer::windowAppearsOnTaskbar);
    auto& gui = *processor->GetCore()->Gui;
    ASSERT_TRUE (WaitUntil ([&] { return gui.isShowing() && editor->getPeer() != nullptr; }));
    const auto size = editor->getLocalBounds();

    const auto plain = Screenshot (*editor, "1-plain");
    ASSERT_TRUE (HasContent (plain));

    // A message box: shown over the panel, gone after a click on its button.
    auto& box = gui.GetMessageDialog();
    gui.ShowMessage ("ModuleMessage", "Sample Loaded", "The sample is ready to play.", SafeMsgDialog::informationIcon,
                     false, "tag", false, {});
    ASSERT_TRUE (WaitUntil ([&] { return box.isShowing(); }));
    const auto messageArea = editor->getLocalArea (box.GetFrame(), box.GetFrame()->getLocalBounds());
    const auto withMessage = Screenshot (*editor, "2-message");
    EXPECT_GT (DifferingShare (plain, withMessage, messageArea), 0.3);

    auto* ok = ShowingButtonFor (box, SafeMsgDialog::okResult);
    ASSERT_NE (ok, nullptr);
    ASSERT_TRUE (DesktopHelpers::Click (*ok));
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
    const auto messageAnswered = Screenshot (*editor, "3-message-answered");
    EXPECT_LT (DifferingShare (plain, messageAnswered, messageArea), 0.01);

    // A question, answered Yes.
    gui.ShowMessage ("ModuleQuestion", "Replace Sample?", "Replace the current sample?", SafeMsgDialog::questionIcon,
                     true, "replace", false, {});
    ASSERT_TRUE (WaitUntil ([&] { return box.isShowing(); }));
    const auto questionArea = editor->getLocalArea (box.GetFrame(), box.GetFrame()->getLocalBounds());
    const auto withQuestion = Screenshot (*editor, "4-question");
    EXPECT_GT (DifferingShare (plain, withQuestion, questionArea), 0.3);
    EXPECT_GT (DifferingShare (withMessage, withQuestion, questionArea.getUnion (messageArea)), 0.0);

    // The click goes through the window to the Yes button, which answers and closes the box.
    auto* yes = ShowingButtonFor (box, SafeMsgDialog::yesResult);
    ASSERT_NE (yes, nullptr);
    ClickCounter yesClicks;
    yes->addListener (&yesClicks);
    ASSERT_TRUE (DesktopHelpers::Click (*yes));
    yes->removeListener (&yesClicks);
    EXPECT_EQ (yesClicks.clicks, 1);
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
    const auto questionAnswered = Screenshot (*editor, "5-question-answered");
    EXPECT_LT (DifferingShare (plain, questionAnswered, questionArea), 0.01);

    // Zoom in step by step to 150 % and back to 100 %.
    auto& commands = gui.GetCommandManager();
    for (int step = 0; step < 6; ++step)
        ASSERT_TRUE (commands.invokeDirectly (GuiManager::ZoomInCommand, false));
    EXPECT_NEAR (gui.GetZoom(), 1.5, 1e-6);
    EXPECT_EQ (editor->getWidth(), juce::roundToInt (size.getWidth() * 1.5));
    EXPECT_EQ (editor->getHeight(), juce::roundToInt (size.getHeight() * 1.5));
    const auto zoomed = Screenshot (*editor, "6-zoom-150");
    EXPECT_EQ (zoomed.getWidth(), editor->getWidth());
    EXPECT_TRUE (HasContent (zoomed));
    // The same editor drawn larger: scaled back down it looks like the plain one, while the
    // corner of the plain size shows something else.
    const auto scaledBack = zoomed.rescaled (size.getWidth(), size.getHeight(), juce::Graphics::highResamplingQuality);
    const auto corner = zoomed.getClippedImage (size);
    EXPECT_LT (MeanDifference (plain, scaledBack), 0.5 * MeanDifference (plain, corner));

    ASSERT_TRUE (commands.invokeDirectly (GuiManager::ZoomDefaultCommand, false));
    EXPECT_NEAR (gui.GetZoom(), 1.0, 1e-6);
    EXPECT_EQ (editor->getLocalBounds(), size);
    const auto back = Screenshot (*editor, "7-zoom-100");
    EXPECT_LT (DifferingShare (plain, back, back.getBounds()), 0.01);

    editor->removeFromDesktop();
}
