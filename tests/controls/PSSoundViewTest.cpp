// The waveform view: what it draws, where a click seeks, and the keys of its thumbnails.
#include "controls/PSSoundManager.h"
#include "controls/PSSoundView.h"
#include "support/SoundFiles.h"
#include "support/TestControls.h"
#include "support/WaitUntil.h"

class PSSoundViewTest : public ControlFixture
{
protected:
    // The host runs at the rate of the test sounds, so positions can be given in their own
    // samples.
    PSSoundViewTest() { Host().SampleRate = 48000.0; }

    PSSoundView& MakeView (bool interactive = true, ModuleControl* control = nullptr)
    {
        const int handle = Host().CreateSoundView (control, interactive, 10);
        auto* view = dynamic_cast<PSSoundView*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (view, nullptr);
        view->setBounds (0, 0, 200, 40);
        return *view;
    }

    // A square wave at half level, read plainly: 48000 samples.
    static void LoadSquare (PSSoundView& view)
    {
        // The sign flips every 50 samples and a pixel of the 200-pixel view spans 48000 / 200 =
        // 240, so each column holds both levels and the drawn wave is equally high everywhere.
        juce::AudioBuffer<float> square (2, 48000);
        for (int i = 0; i < square.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                square.setSample (c, i, (i / 50) % 2 == 0 ? 0.5f : -0.5f);
        ASSERT_TRUE (view.LoadFromBuffer (std::move (square), 48000, 48000));
        view.SetTargetSampleRate (48000.0);
    }

    // Calls paint directly on a cleared image, so no window or repaint is needed and each call
    // shows the view's current state.
    static juce::Image Render (PSSoundView& view)
    {
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        view.paint (g);
        return image;
    }

    static void Click (PSSoundView& view, float x)
    {
        const juce::Point<float> at (x, 10.0f);
        const auto time = juce::Time::getCurrentTime();
        juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                &view, &view, time, at, time, 1, false);
        view.mouseDown (event);
    }
};

TEST_F (PSSoundViewTest, AClickSeeksToItsFractionAndNearTheStartToZero)
{
    auto& view = MakeView();
    LoadSquare (view);
    // The position is x / 200 * 48000: 100 gives 24000 and 5 gives 1200. Below 5 pixels the click
    // goes to the start, so 4.9 gives 0 and not 1176.
    const struct { float x; juce::int64 position; } clicks[] {
        { 100.0f, 24000 }, { 4.9f, 0 }, { 150.0f, 36000 }, { 5.0f, 1200 }, { 0.0f, 0 },
    };
    for (const auto& click : clicks)
    {
        // A position that no click can produce shows that the click really moved it, which matters
        // most for the rows that expect 0.
        view.SetPosition (12345);
        Click (view, click.x);
        EXPECT_EQ (view.GetPosition(), click.position) << click.x;
    }
}

TEST_F (PSSoundViewTest, ANonInteractiveViewLetsClicksThrough)
{
    auto& quiet = MakeView (false);
    auto& interactive = MakeView (true);
    // Both views are made at the same place. Moved down, the second no longer covers the first,
    // and each can be probed alone.
    interactive.setTopLeftPosition (0, 100);
    EXPECT_EQ (Panel().getComponentAt (10, 10), &Panel());
    EXPECT_EQ (Panel().getComponentAt (10, 110), &interactive);
    EXPECT_FALSE (quiet.IsInteractive());
}

TEST_F (PSSoundViewTest, ThePlayedPartAndThePositionLine)
{
    auto& view = MakeView();
    LoadSquare (view);
    const auto played = juce::Colour (view.GetPlayedColor());
    const auto waveform = juce::Colour (view.GetWaveformColor());
    // Each of the two channels has half the height; this is the first one's middle.
    const int middle = view.getHeight() / 4;

    // At position 0 nothing has been played, so both halves have the plain waveform colour.
    auto image = Render (view);
    EXPECT_EQ (image.getPixelAt (50, middle), waveform);
    EXPECT_EQ (image.getPixelAt (150, middle), waveform);

    // 24000 of 48000 samples is x = 100, so the probes at 50 and 150 lie on either side of the
    // boundary.
    ASSERT_TRUE (view.SetPosition (24000));
    image = Render (view);
    EXPECT_EQ (image.getPixelAt (50, middle), played);
    EXPECT_EQ (image.getPixelAt (150, middle), waveform);

    // The line stands at the position only while the sound plays.
    EXPECT_EQ (image.getPixelAt (100, 1), juce::Colours::black);
    // The wave at half level doesn't reach the row y = 1, so only the position line can colour a
    // pixel there. 36000 samples put it at x = 150.
    view.Play (false);
    ASSERT_TRUE (view.SetPosition (36000));
    image = Render (view);
    EXPECT_EQ (image.getPixelAt (150, 1), played);
    // Stopping removes the line but keeps the position: x = 120 is sample 28800, still before
    // 36000, and stays in the played colour.
    view.Stop();
    image = Render (view);
    EXPECT_EQ (image.getPixelAt (150, 1), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (120, middle), played);

    // Emptied, the view shows its background only.
    EXPECT_FALSE (Host().LoadSoundFromMemory (view.GetHandle(), "", 0));
    // The load of zero bytes reports false and still drops the old sound, so no waveform remains.
    image = Render (view);
    EXPECT_EQ (image.getPixelAt (50, middle), juce::Colours::black);
}

TEST_F (PSSoundViewTest, ColourSlotsTakeTheLowEightBitsAndTheSetOfFourIsOpaque)
{
    auto& view = MakeView();
    const int handle = view.GetHandle();
    // 300 is 256 + 44, so the red part becomes 44. The twelve numbers are three each for played,
    // waveform, background and fourth colour.
    Host().SetSoundViewColors (handle, 300, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ (view.GetPlayedColor(), juce::Colour (44, 2, 3));
    EXPECT_EQ (view.GetWaveformColor(), juce::Colour (4, 5, 6));
    EXPECT_EQ (view.GetBackgroundColor(), juce::Colour (7, 8, 9));
    EXPECT_EQ (view.GetFourthColor(), juce::Colour (10, 11, 12));

    Host().SetSoundViewPlayedColor (handle, 1, 2, 3, 128);
    Host().SetSoundViewWaveformColor (handle, 4, 5, 6, 129);
    Host().SetSoundViewBackgroundColor (handle, 7, 8, 9, 130);
    Host().SetSoundViewColor4 (handle, 10, 11, 12, 131);
    // The casts choose the JUCE constructor whose alpha is a byte; another overload takes it as a
    // float from 0 to 1.
    EXPECT_EQ (view.GetPlayedColor(), juce::Colour ((juce::uint8) 1, 2, 3, (juce::uint8) 128));
    EXPECT_EQ (view.GetWaveformColor(), juce::Colour ((juce::uint8) 4, 5, 6, (juce::uint8) 129));
    EXPECT_EQ (view.GetBackgroundColor(), juce::Colour ((juce::uint8) 7, 8, 9, (juce::uint8) 130));
    EXPECT_EQ (view.GetFourthColor(), juce::Colour ((juce::uint8) 10, 11, 12, (juce::uint8) 131));
}

TEST_F (PSSoundViewTest, ThumbnailKeysFollowTheFileTheResourceOrTheBytes)
{
    const auto file = SoundFiles::WriteFile (juce::File::createTempFile ("view.wav"), SoundFiles::RampWav (1, 4800, 48000.0));
    auto& first = MakeView();
    auto& second = MakeView();
    ASSERT_TRUE (first.LoadFromFile (file));
    ASSERT_TRUE (second.LoadFromFile (file));
    ASSERT_NE (first.GetThumbnail(), nullptr);
    EXPECT_EQ (first.GetThumbnail()->getHashCode(), PSSoundView::KeyForFile (file));
    // Two views of one file get the same key, so they can share one entry of the thumbnail cache.
    EXPECT_EQ (second.GetThumbnail()->getHashCode(), first.GetThumbnail()->getHashCode());
    // The thumbnail of a file is filled in the background, so the test waits for it to finish.
    EXPECT_TRUE (WaitUntil ([&] { return first.GetThumbnail()->isFullyLoaded(); }));
    EXPECT_EQ (first.GetThumbnail()->getNumChannels(), 1);

    // Bytes without a name: keyed by their content.
    const auto a = SoundFiles::RampWav (1, 100, 48000.0);
    // The two sounds differ in length, 100 against 200 samples, so their bytes and therefore their
    // keys differ.
    const auto b = SoundFiles::RampWav (1, 200, 48000.0);
    ASSERT_TRUE (first.LoadFromMemory (a.getData(), a.getSize()));
    ASSERT_TRUE (second.LoadFromMemory (b.getData(), b.getSize()));
    EXPECT_NE (first.GetThumbnail()->getHashCode(), second.GetThumbnail()->getHashCode());
    EXPECT_EQ (first.GetThumbnail()->getHashCode(), PSSoundView::KeyForData (a.getData(), a.getSize()));

    // A resource id as 32 lower-case hexadecimal digits.
    const auto id = ResourceId::FromText ("0123456789ABCDEF0123456789abcdef");
    // The hash is a signed 32-bit number. Going through uint32 makes it non-negative before the
    // remainder: a hash of -1 would become 4294967295 and give the key 1.
    EXPECT_EQ (PSSoundView::KeyForResource (id),
               (juce::int64) (juce::uint32) juce::String ("0123456789abcdef0123456789abcdef").hashCode() % 2147483647);
    file.deleteFile();
}

TEST_F (PSSoundViewTest, TheStopIsReportedOnceTheThumbnailIsCompleteAndTheListLeft)
{
    struct StopCounter final : ModuleControl
    {
        // The comparison adds 1 for a stop and 0 for any other event.
        void HandleEvent (int event, double, int, int, int, const void*) override { stops += event == ControlEvent::SoundStopped; }
        int stops = 0;
    } control;

    auto& view = MakeView (true, &control);
    LoadSquare (view);
    view.Play (false);
    core.SoundManager->RemovePlaying (view);   // left the list without a stop of its own
    // Leaving the list reports nothing by itself. The view's timer notices it, so the timer must
    // still be running here.
    EXPECT_TRUE (view.isTimerRunning());
    // Called by hand, so the test doesn't depend on a message loop or on the timer's interval.
    view.timerCallback();
    EXPECT_EQ (control.stops, 1);
    EXPECT_FALSE (view.isTimerRunning());
    // A late callback after the timer has stopped must not report the stop again.
    view.timerCallback();
    EXPECT_EQ (control.stops, 1);
}
