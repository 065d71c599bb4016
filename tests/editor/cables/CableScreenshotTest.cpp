// Pictures of a panel with patch cables for a person to look at: hanging cables, a cable
// being dragged and an open multi-jack platter, each checked for the cable colour it shows.
#include "support/CableFixture.h"
#include "support/ScreenshotFolder.h"

// Builds three scenes on one panel, paints each into an image, saves it as a PNG and searches it
// for the expected cable colour. The search wants an exact match, so the constructor makes cables
// fully opaque and stops their animation. The scenes build on each other: earlier cables stay
// plugged in, so each scene looks for a colour of its own.
class CableScreenshotTest : public CableFixture
{
protected:
    CableScreenshotTest()
    {
        Cables().GetCablePrefs().AnimateCables = false;
        Cables().SetTransparency (1.0f);
    }

    // The panel as painted, saved under the name; true when the colour shows in it.
    bool CaptureShows (const juce::String& name, juce::Colour colour)
    {
        auto image = Panel().createComponentSnapshot (Panel().getLocalBounds(), true, 1.0f);
        auto folder = ScreenshotFolder();
        folder.createDirectory();
        auto file = folder.getChildFile (name + ".png");
        // JUCE's file stream appends to an existing file, so an old picture has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);

        // Every second pixel in each direction is enough to hit a cable several pixels wide.
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                if (image.getPixelAt (x, y) == colour)
                    return true;
        return false;
    }
};

TEST_F (CableScreenshotTest, HangingDraggedAndPlatter)
{
    auto& osc = MakeJack ("osc out", 0, { 80, 80, 40, 40 });
    auto& filter = MakeJack ("filter in", 1, { 480, 120, 40, 40 });
    auto& lfo = MakeJack ("lfo out", 4, { 120, 300, 40, 40 });
    auto& pitch = MakeJack ("pitch in", 5, { 620, 360, 40, 40 });
    Cables().ConnectCable (osc.GetHandle(), filter.GetHandle(), false, nullptr)->SetColor (juce::Colour (0xffe03030));
    Cables().ConnectCable (lfo.GetHandle(), pitch.GetHandle(), false, nullptr)->SetColor (juce::Colour (0xff30a0e0));
    EXPECT_TRUE (CaptureShows ("cables-hanging", juce::Colour (0xffe03030)));

    auto& spare = MakeJack ("env out", 0, { 300, 60, 40, 40 });
    // The colour is fixed before the drag begins, because the dragged cable takes the colour for
    // new cables.
    Cables().SetCableColor (false, juce::Colour (0xff40d040));
    Cables().BeginCableDrag (&spare, { 320.0f, 80.0f }, false);
    Cables().GetDraggedCable()->SetLooseEnd ({ 420.0f, 260.0f });
    EXPECT_TRUE (CaptureShows ("cable-dragged", juce::Colour (0xff40d040)));
    // This point lies on none of the jacks above.
    Cables().EndCableDrag ({ 700.0f, 20.0f });

    auto& mixer = MakeMultiJack ("mixer in", 1, 6, { 360, 380, 40, 40 });
    auto& noise = MakeJack ("noise out", 0, { 200, 440, 40, 40 });
    auto& sub = MakeJack ("sub out", 0, { 700, 440, 40, 40 });
    for (auto* jack : { &noise, &sub })
        Cables().ConnectCable (jack->GetHandle(), mixer.GetFreeJack()->GetHandle(), false, nullptr)
            ->SetColor (juce::Colour (0xffe0c020));
    // Without the animation the platter is fully open when the picture is taken right after the
    // call.
    Cables().GetCablePrefs().bDoJackPlatterAnimations = false;
    mixer.OpenPlatter (false);
    EXPECT_TRUE (mixer.IsOpen());
    EXPECT_TRUE (CaptureShows ("multijack-platter", juce::Colour (0xffe0c020)));
}
