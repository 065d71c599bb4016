// The demo's pictures on the desktop: the editor captured twice a few animation ticks apart
// while a note is held. The turning GIF and the level strip change; nothing else on the
// panel does. The captures land in the test binary's "screenshots" folder.
#include "support/DemoEditorFixture.h"

namespace
{
    juce::Image CaptureDemoEditor (juce::Component& editor, const juce::String& name)
    {
        return CaptureComponent (editor, "demo-pictures-" + name + ".png");
    }
}

class DemoPicturesCaptureTest : public DemoEditorFixture {};

TEST_F (DemoPicturesCaptureTest, OnlyTheAnimatedPicturesChangeBetweenTicks)
{
    // A key held down: one block carries the note-on and no more audio follows, so only the
    // output meters' fall and the animated pictures move.
    juce::AudioBuffer<float> block (2, PlaybackSettings::blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor->processBlock (block, midi);
    // The module shows the held note on its own timer: the first capture waits until the
    // voice counter and the gate lamp show it, however slow the machine.
    const auto shown = [this] (const char* name) { return Panel().FindComponentByName (name)->GetValue(); };
    ASSERT_TRUE (WaitUntil ([&] { return shown ("voices") == 1.0 && shown ("gate") > 0.0 && Gui().GetUpdateQueue().GetNumPending() == 0; }));
    DeliverPostedMessages();

    const auto levels = InEditor ({ 728, 440, 72, 80 });
    const auto orbit = InEditor ({ 804, 440, 72, 80 });
    const auto panelArea = InEditor (Panel().getLocalBounds());

    // The second capture is taken once the animations have moved on, however long their
    // ticks take to come.
    const auto first = CaptureDemoEditor (*editor, "1");
    juce::Image second;
    WaitUntil ([&]
    {
        second = CaptureDemoEditor (*editor, "2");
        return CountChangedPixels (first, second, orbit) > 50 && CountChangedPixels (first, second, levels) > 50;
    });

    EXPECT_GT (CountChangedPixels (first, second, orbit), 50);
    EXPECT_GT (CountChangedPixels (first, second, levels), 50);
    // The output meters fall back from the block's sound at their own pace.
    juce::Rectangle<int> meterArea;
    for (const auto* name : { "outputBarLeft", "outputBarRight", "outputNeedleLeft", "outputNeedleRight" })
        meterArea = meterArea.getUnion (dynamic_cast<juce::Component*> (Panel().FindComponentByName (name).get())->getBounds());
    const auto meters = InEditor (meterArea);
    EXPECT_EQ (CountChangedPixels (first, second, panelArea, { levels.expanded (1), orbit.expanded (1), meters.expanded (1) }), 0);

    // The logo is drawn in the header.
    const auto logo = InEditor ({ 284, 6, 136, 38 });
    EXPECT_GT (CountChangedPixels (first, first.rescaled (1, 1).rescaled (first.getWidth(), first.getHeight()), logo), 100);

    // Released, the level strip stops; the GIF turns on.
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    processor->processBlock (block, midi);
    // The strip stops on one of the module's next ticks after the release: pairs of
    // captures an orbit step apart are taken until the strip stands still within one.
    auto third = CaptureDemoEditor (*editor, "3-released");
    juce::Image fourth;
    WaitUntil ([&]
    {
        fourth = CaptureDemoEditor (*editor, "4-released");
        if (CountChangedPixels (third, fourth, orbit) <= 50)
            return false;
        if (CountChangedPixels (third, fourth, levels) == 0)
            return true;
        third = fourth;
        return false;
    });
    EXPECT_EQ (CountChangedPixels (third, fourth, levels), 0);
    EXPECT_GT (CountChangedPixels (third, fourth, orbit), 50);
}
