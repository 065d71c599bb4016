// The demo's pictures on the desktop: the editor captured twice a few animation ticks apart
// while a note is held. The turning GIF and the level strip change; nothing else on the
// panel does. The captures land in the test binary's "screenshots" folder.
#include "support/ComponentCapture.h"
#include "support/ModuleFixture.h"
#include "support/PlaybackSettings.h"
#include "support/WaitUntil.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

namespace
{
    juce::Image CaptureDemoEditor (juce::Component& editor, const juce::String& name)
    {
        return CaptureComponent (editor, "demo-pictures-" + name + ".png");
    }
}

class DemoPicturesCaptureTest : public ModuleFixture {};

TEST_F (DemoPicturesCaptureTest, OnlyTheAnimatedPicturesChangeBetweenTicks)
{
    ASSERT_TRUE (ScreenshotFolder().createDirectory());
    auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    processor->prepareToPlay (PlaybackSettings::rate, PlaybackSettings::blockSize);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    auto& gui = *processor->GetCore()->Gui;
    editor->setVisible (true);
    editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    ASSERT_TRUE (WaitUntil ([&] { return gui.isShowing() && editor->getPeer() != nullptr; }));

    // A key held down: one block carries the note-on; no more audio, so the output (and the
    // volume knob's glow) stays still.
    juce::AudioBuffer<float> block (2, PlaybackSettings::blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor->processBlock (block, midi);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    auto& panel = gui.GetContainer();
    const auto inEditor = [&] (juce::Rectangle<int> r) { return editor->getLocalArea (&panel, r); };
    const auto levels = inEditor ({ 728, 440, 72, 80 });
    const auto orbit = inEditor ({ 804, 440, 72, 80 });
    const auto panelArea = inEditor (panel.getLocalBounds());

    const auto first = CaptureDemoEditor (*editor, "1");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
    const auto second = CaptureDemoEditor (*editor, "2");

    EXPECT_GT (CountChangedPixels (first, second, orbit), 50);
    EXPECT_GT (CountChangedPixels (first, second, levels), 50);
    EXPECT_EQ (CountChangedPixels (first, second, panelArea, { levels.expanded (1), orbit.expanded (1) }), 0);

    // The logo is drawn in the header.
    const auto logo = inEditor ({ 284, 6, 136, 38 });
    EXPECT_GT (CountChangedPixels (first, first.rescaled (1, 1).rescaled (first.getWidth(), first.getHeight()), logo), 100);

    // Released, the level strip stops; the GIF turns on.
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    processor->processBlock (block, midi);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    const auto third = CaptureDemoEditor (*editor, "3-released");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (250);
    const auto fourth = CaptureDemoEditor (*editor, "4-released");
    EXPECT_EQ (CountChangedPixels (third, fourth, levels), 0);
    EXPECT_GT (CountChangedPixels (third, fourth, orbit), 50);
    processor->releaseResources();
}
