// The demo's sounds through the host's slots: the click in every note's attack, and the
// user's sample shown in the waveform view, where a click moves the play position. The
// desktop test leaves a picture of the editor with the view in the screenshots folder.
#include "controls/PSSoundView.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "support/DesktopHelpers.h"
#include "support/EditorAccess.h"
#include "support/ModuleFixture.h"
#include "support/ScreenshotFolder.h"
#include "support/SoundFiles.h"
#include "support/WaitUntil.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

namespace
{
    constexpr double demoSoundRate = 48000.0;
    constexpr int demoSoundBlock = 256;

    // Middle C from the first sample, the left channel.
    juce::AudioBuffer<float> DemoSoundNote (PspluginAudioProcessor& processor, int length)
    {
        juce::AudioBuffer<float> out (1, length), block (2, demoSoundBlock);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        for (int start = 0; start < length; start += demoSoundBlock)
        {
            block.clear();
            processor.processBlock (block, midi);
            midi.clear();
            out.copyFrom (0, start, block, 0, 0, juce::jmin (demoSoundBlock, length - start));
        }
        return out;
    }

    // The panel's sounds: the click (a plain sound) or the sample's view.
    template <typename SoundClass>
    SoundClass* DemoSoundOfKind (PspluginAudioProcessor& processor, bool view)
    {
        for (auto* control : processor.GetCore()->Gui->GetContainer().GetRegisteredComponents())
            if (auto* sound = dynamic_cast<SoundClass*> (control); sound != nullptr && (dynamic_cast<PSSoundView*> (control) != nullptr) == view)
                return sound;
        return nullptr;
    }
}

class DemoSoundLayerTest : public ModuleFixture
{
protected:
    std::unique_ptr<PspluginAudioProcessor> MakeDemo()
    {
        auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
        processor->prepareToPlay (demoSoundRate, demoSoundBlock);
        return processor;
    }

    static void Drop (PspluginAudioProcessor& processor, const juce::File& file)
    {
        processor.GetCore()->Module->HandleEvent (nullptr, ModuleEvent::FileDropped, 0.0, 0, 0, 0,
                                                  file.getFullPathName().toRawUTF8());
    }

    // A decaying 220 Hz tone of one second: a shape anyone recognises in the view.
    juce::File WriteTone()
    {
        juce::AudioBuffer<float> tone (1, (int) demoSoundRate);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, (float) (0.8 * std::exp (-3.0 * i / demoSoundRate)
                                           * std::sin (juce::MathConstants<double>::twoPi * 220.0 * i / demoSoundRate)));
        return SoundFiles::WriteFile (temporary.getFile(), SoundFiles::WavBytes (tone, demoSoundRate));
    }

    juce::TemporaryFile temporary { ".wav" };
};

TEST_F (DemoSoundLayerTest, TheClickFromTheResourcesSoundsOnlyInTheAttack)
{
    auto withClick = MakeDemo();
    auto withoutClick = MakeDemo();
    auto* click = DemoSoundOfKind<PSSound> (*withClick, false);
    ASSERT_NE (click, nullptr);
    EXPECT_EQ (click->GetLength(), 1920);   // 40 ms at the host's rate
    auto* silenced = DemoSoundOfKind<PSSound> (*withoutClick, false);
    ASSERT_NE (silenced, nullptr);
    withoutClick->GetCore()->Host->LoadSoundFromMemory (silenced->GetHandle(), "", 0);

    const auto a = DemoSoundNote (*withClick, 4096);
    const auto b = DemoSoundNote (*withoutClick, 4096);
    float attack = 0.0f, later = 0.0f;
    for (int i = 0; i < 4096; ++i)
        (i < 1920 ? attack : later) = juce::jmax (i < 1920 ? attack : later, std::abs (a.getSample (0, i) - b.getSample (0, i)));
    EXPECT_GT (attack, 0.01f);
    EXPECT_LT (later, 1.0e-6f);
}

TEST_F (DemoSoundLayerTest, TheViewShowsTheDroppedSampleAndItsPlayPositionAndAClickSeeks)
{
    ASSERT_TRUE (ScreenshotFolder().createDirectory());
    auto processor = MakeDemo();
    auto* view = DemoSoundOfKind<PSSoundView> (*processor, true);
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (460, 444, 240, 80));

    Drop (*processor, WriteTone());
    ASSERT_NE (view->GetThumbnail(), nullptr);
    ASSERT_TRUE (WaitUntil ([&] { return view->GetThumbnail()->isFullyLoaded(); }));
    EXPECT_EQ (view->GetLength(), 48000);

    auto editor = OpenEditorOnDesktop (*processor, juce::ComponentPeer::windowAppearsOnTaskbar);
    ASSERT_TRUE (WaitUntil ([&] { return view->isShowing() && editor->getPeer() != nullptr; }));

    // A click at a quarter of the width, through the window.
    ASSERT_TRUE (DesktopHelpers::ClickAt (*view, { 60, 48 }));
    EXPECT_NEAR ((double) view->GetPosition(), 12000.0, 48000.0 / 240.0);

    // A note plays the sample from its start; the view shows it playing.
    DemoSoundNote (*processor, 12288);
    ASSERT_TRUE (WaitUntil ([&] { return view->IsPlaying(); }));
    EXPECT_NEAR ((double) view->GetPosition(), 12288.0, (double) demoSoundBlock);
    view->repaint();
    DeliverPostedMessages();

    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto file = ScreenshotFolder().getChildFile ("demo-sample-view.png");
    file.deleteFile();
    if (juce::FileOutputStream out (file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream (picture, out);
    EXPECT_GT (file.getSize(), 0);

    // The played quarter in the accent colour, the rest in the waveform's, along the middle line.
    const auto area = editor->getLocalArea (view, view->getLocalBounds());
    const auto scale = picture.getWidth() / (double) editor->getWidth();
    const auto pixelAt = [&] (int x, int y)
    {
        return picture.getPixelAt ((int) ((area.getX() + x) * scale), (int) ((area.getY() + y) * scale));
    };
    int playedPixels = 0, waveformPixels = 0;
    for (int y = 0; y < 96; ++y)
    {
        playedPixels += pixelAt (20, y) == view->GetPlayedColor() ? 1 : 0;
        waveformPixels += pixelAt (200, y) == view->GetWaveformColor() ? 1 : 0;
    }
    EXPECT_GT (playedPixels, 0);
    EXPECT_GT (waveformPixels, 0);
    editor.reset();
}
