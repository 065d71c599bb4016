// The demo's readouts on the desktop: the editor captured in silence and again while a held
// note renders through the processor. Label, meters, lamp and counter are drawn from their
// skins, and the meters and the lamp show the sound. The captures land in the test binary's
// "screenshots" folder.
#include "controls/PSAnalogVUMeter.h"
#include "controls/PSDigitalCounter.h"
#include "controls/PSLabel.h"
#include "controls/PSLED.h"
#include "controls/PSVUMeter.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "support/ComponentCapture.h"
#include "support/ModuleFixture.h"
#include "support/PlaybackSettings.h"
#include "support/WaitUntil.h"

class DemoReadoutsCaptureTest : public ModuleFixture
{
protected:
    // Renders blocks as the audio thread would while the message loop runs the meters'
    // and the module's timers in between.
    void RenderWhileShowing (PspluginAudioProcessor& processor, juce::MidiBuffer midi, int milliseconds)
    {
        juce::AudioBuffer<float> block (2, PlaybackSettings::blockSize);
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
        {
            processor.processBlock (block, midi);
            midi.clear();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    }
};

TEST_F (DemoReadoutsCaptureTest, MetersAndLampShowTheSoundOfAHeldNote)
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

    auto& panel = gui.GetContainer();
    const auto find = [&panel] (const char* name) { return dynamic_cast<juce::Component*> (panel.FindComponentByName (name).get()); };
    const auto inEditor = [&] (const char* name) { return editor->getLocalArea (&panel, find (name)->getBounds()); };
    EXPECT_TRUE (dynamic_cast<PSVUMeter*> (find ("outputBarLeft"))->IsSkinLoaded());
    EXPECT_TRUE (dynamic_cast<PSAnalogVUMeter*> (find ("outputNeedleLeft"))->IsSkinLoaded());
    EXPECT_TRUE (dynamic_cast<PSDigitalCounter*> (find ("voices"))->IsSkinLoaded());
    EXPECT_TRUE (dynamic_cast<PSLED*> (find ("gate"))->IsSkinLoaded());
    EXPECT_FALSE (dynamic_cast<PSLED*> (find ("gate"))->IsDrawnLamp());
    ASSERT_NE (dynamic_cast<PSLabel*> (find ("title")), nullptr);

    RenderWhileShowing (*processor, {}, 300);
    const auto silence = CaptureComponent (*editor, "demo-readouts-silence.png");

    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    RenderWhileShowing (*processor, noteOn, 400);
    const auto sound = CaptureComponent (*editor, "demo-readouts-sound.png");

    for (const auto* name : { "outputBarLeft", "outputBarRight", "outputNeedleLeft", "outputNeedleRight", "gate", "voices" })
    {
        SCOPED_TRACE (name);
        EXPECT_GT (CountChangedPixels (silence, sound, inEditor (name)), 10);
    }

    // The title is drawn over the header in the module's font: many of its pixels are ink.
    const auto title = inEditor ("title");
    int inked = 0;
    for (int y = title.getY(); y < title.getBottom(); ++y)
        for (int x = title.getX(); x < title.getRight(); ++x)
            inked += sound.getPixelAt (x, y).getPerceivedBrightness() > 0.7f ? 1 : 0;
    EXPECT_GT (inked, 300);
    processor->releaseResources();
}
