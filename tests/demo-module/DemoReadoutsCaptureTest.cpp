// The demo's readouts on the desktop: the editor captured in silence and again while a held
// note renders through the processor. Label, meters, lamp and counter are drawn from their
// skins, and the meters and the lamp show the sound. The captures land in the test binary's
// "screenshots" folder.
#include "controls/PSAnalogVUMeter.h"
#include "controls/PSDigitalCounter.h"
#include "controls/PSLabel.h"
#include "controls/PSLED.h"
#include "controls/PSVUMeter.h"
#include "support/DemoEditorFixture.h"

class DemoReadoutsCaptureTest : public DemoEditorFixture
{
protected:
    // Renders blocks as the audio thread would while the message loop runs the meters'
    // and the module's timers in between.
    void RenderWhileShowing (juce::MidiBuffer midi, int milliseconds)
    {
        juce::AudioBuffer<float> block (2, PlaybackSettings::blockSize);
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
        {
            processor->processBlock (block, midi);
            midi.clear();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    }
};

TEST_F (DemoReadoutsCaptureTest, MetersAndLampShowTheSoundOfAHeldNote)
{
    const auto find = [this] (const char* name) { return dynamic_cast<juce::Component*> (Panel().FindComponentByName (name).get()); };
    const auto inEditor = [&] (const char* name) { return InEditor (find (name)->getBounds()); };
    EXPECT_TRUE (dynamic_cast<PSVUMeter*> (find ("outputBarLeft"))->IsSkinLoaded());
    EXPECT_TRUE (dynamic_cast<PSAnalogVUMeter*> (find ("outputNeedleLeft"))->IsSkinLoaded());
    EXPECT_TRUE (dynamic_cast<PSDigitalCounter*> (find ("voices"))->IsSkinLoaded());
    EXPECT_TRUE (dynamic_cast<PSLED*> (find ("gate"))->IsSkinLoaded());
    EXPECT_FALSE (dynamic_cast<PSLED*> (find ("gate"))->IsDrawnLamp());
    ASSERT_NE (dynamic_cast<PSLabel*> (find ("title")), nullptr);

    RenderWhileShowing ({}, 300);
    const auto silence = CaptureComponent (*editor, "demo-readouts-silence.png");

    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    RenderWhileShowing (noteOn, 400);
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
}
