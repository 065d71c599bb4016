// The demo panel's envelope editors and velocity curve: made in their well with their node
// pictures, following the settings, kept through a saved state, and heard: a drag of the
// amplitude envelope's decay node changes both the picture and the sound of a held note.
#include "controls/PSCurveControl.h"
#include "controls/PSGuiADSREnvelope.h"
#include "controls/PSSlider.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "support/DesktopHelpers.h"
#include "support/DemoProcessorFixture.h"
#include "support/EditorAccess.h"
#include "support/PlaybackSettings.h"
#include "support/ScreenshotFolder.h"
#include "support/WaitUntil.h"

using namespace PlaybackSettings;

namespace
{
    class DemoEnvelopesTest : public DemoProcessorFixture
    {
    protected:
        // One tick of the module's GUI timer: the panel follows the settings and the notes.
        void Tick() { processor->GetCore()->Module->TimerCallback (0); }

        // Drags a node by a movement in the envelope's pixels, pressing on its centre.
        static void DragNode (SegmentNode& node, juce::Point<int> movement)
        {
            const auto origin = node.getPosition();
            const auto pressedAt = node.getLocalBounds().getCentre();
            node.mouseDown (DesktopHelpers::MouseEventAt (node, pressedAt, pressedAt));
            node.mouseDrag (DesktopHelpers::MouseEventAt (node, pressedAt + movement, pressedAt, true));
            // The node followed the pointer: the release is measured from where it is now.
            const auto shift = node.getPosition() - origin;
            node.mouseUp (DesktopHelpers::MouseEventAt (node, pressedAt + movement - shift, pressedAt - shift, true));
        }

        // The mean level of the left channel between 0.3 s and 0.5 s of a held note, which
        // then ends and dies away.
        double HeldNoteLevel (int note)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
            double sum = 0.0;
            int counted = 0;
            for (int start = 0; start < (int) (0.5 * rate); start += blockSize)
            {
                processor->processBlock (block, midi);
                midi.clear();
                if (start >= (int) (0.3 * rate))
                {
                    sum += block.getRMSLevel (0, 0, blockSize);
                    ++counted;
                }
            }
            juce::MidiBuffer off;
            off.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            processor->processBlock (block, off);
            for (int i = 0; i < 400; ++i)
                processor->processBlock (block, midi);
            return sum / counted;
        }

    };
}

TEST_F (DemoEnvelopesTest, EditorsAndCurveSitInTheirWellShowingTheSettings)
{
    auto& amp = Control<PSGuiADSREnvelope> ("ampEnvelope");
    auto& filter = Control<PSGuiADSREnvelope> ("filterEnvelope");
    auto& curve = Control<PSCurveControl> ("velocityCurve");
    const juce::Rectangle<int> well (20, 432, 420, 96);
    for (auto* component : std::initializer_list<juce::Component*> { &amp, &filter, &curve })
    {
        EXPECT_TRUE (well.contains (component->getBounds())) << component->getBounds().toString();
        EXPECT_TRUE (component->isVisible());
    }
    EXPECT_FALSE (amp.getBounds().intersects (filter.getBounds()));
    EXPECT_FALSE (filter.getBounds().intersects (curve.getBounds()));

    // The skin's node pictures are in place and the nodes shown.
    ASSERT_EQ (amp.GetNumNodes(), 3);
    EXPECT_EQ (amp.GetNode (1)->getWidth(), 12);
    EXPECT_TRUE (amp.GetNode (1)->isVisible());
    EXPECT_EQ (amp.GetMarker().getWidth(), 8);

    EXPECT_DOUBLE_EQ (amp.GetSegmentTime (1), 1.2);
    EXPECT_DOUBLE_EQ (amp.GetSustainLevel(), 0.7);
    EXPECT_DOUBLE_EQ (filter.GetSegmentTime (1), 0.9);

    // A fader moved elsewhere shows on the editor at the next tick.
    Control<PSSlider> ("decay").SetValue (0.5, true, true, false);
    Tick();
    EXPECT_DOUBLE_EQ (amp.GetSegmentTime (1), 0.5);

    // A sounding note moves the marker; silence hides it.
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor->processBlock (block, midi);
    Tick();
    EXPECT_TRUE (amp.GetMarker().isVisible());
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    processor->processBlock (block, midi);
    midi.clear();
    for (int i = 0; i < 2000; ++i)
        processor->processBlock (block, midi);
    Tick();
    EXPECT_FALSE (amp.GetMarker().isVisible());
}

TEST_F (DemoEnvelopesTest, ACurveBentTowardsHardMakesSoftNotesQuieter)
{
    const double straight = HeldNoteLevel (60);
    auto& curve = Control<PSCurveControl> ("velocityCurve");
    // Symmetric curve: dragging right bends it below the diagonal.
    const juce::Point<int> centre (curve.getWidth() / 2, curve.getHeight() / 2);
    curve.mouseEnter (DesktopHelpers::MouseEventAt (curve, centre, centre));
    curve.mouseDown (DesktopHelpers::MouseEventAt (curve, centre, centre));
    curve.mouseDrag (DesktopHelpers::MouseEventAt (curve, centre + juce::Point<int> (60, 0), centre, true));
    curve.mouseUp (DesktopHelpers::MouseEventAt (curve, centre + juce::Point<int> (60, 0), centre, true));
    Tick();
    EXPECT_LT (HeldNoteLevel (60), straight * 0.8);
}

TEST_F (DemoEnvelopesTest, EnvelopesAndTheCurveSurviveASavedState)
{
    auto& amp = Control<PSGuiADSREnvelope> ("ampEnvelope");
    auto& curve = Control<PSCurveControl> ("velocityCurve");
    DragNode (*amp.GetNode (1), { -20, 15 });
    curve.SetControlPoint1 (0.8f, 0.2f);
    const double decay = amp.GetSegmentTime (1), sustain = amp.GetSustainLevel();
    ASSERT_NE (decay, 1.2);
    ASSERT_NE (sustain, 0.7);
    EXPECT_DOUBLE_EQ (Control<PSSlider> ("decay").getValue(), decay) << "the fader follows the editor";

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    DragNode (*amp.GetNode (1), { 30, -10 });
    curve.SetControlPoint1 (0.5f, 0.5f);
    ASSERT_NE (amp.GetSegmentTime (1), decay);

    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    DeliverPostedMessages();
    Tick();
    EXPECT_NEAR (amp.GetSegmentTime (1), decay, 1.0e-9);
    EXPECT_NEAR (amp.GetSustainLevel(), sustain, 1.0e-9);
    EXPECT_EQ (curve.GetControlPoint1(), juce::Point<float> (0.8f, 0.2f));
}

// Under Xvfb: the editor on the desktop, pictured with a note sounding, then the decay node
// dragged: the envelope's picture and a held note's sound both change.
TEST_F (DemoEnvelopesTest, DraggingTheDecayNodeChangesPictureAndSound)
{
    ASSERT_TRUE (ScreenshotFolder().createDirectory());
    auto editor = OpenEditorOnDesktop (*processor, juce::ComponentPeer::windowAppearsOnTaskbar);
    auto& gui = *processor->GetCore()->Gui;
    ASSERT_TRUE (WaitUntil ([&] { return gui.isShowing() && editor->getPeer() != nullptr; }));

    auto& amp = Control<PSGuiADSREnvelope> ("ampEnvelope");
    const double before = HeldNoteLevel (57);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    for (int i = 0; i < 20; ++i, midi.clear())
        processor->processBlock (block, midi);
    Tick();
    const auto area = editor->getLocalArea (&amp, amp.getLocalBounds());
    const auto first = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto file = ScreenshotFolder().getChildFile ("demo-envelopes.png");
    file.deleteFile();
    if (juce::FileOutputStream out (file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream (first, out);
    EXPECT_GT (file.getSize(), 0);

    // Left and down: a shorter decay to a lower sustain.
    DragNode (*amp.GetNode (1), { -25, 20 });
    EXPECT_LT (amp.GetSegmentTime (1), 1.2);
    EXPECT_LT (amp.GetSustainLevel(), 0.7);
    const auto second = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    int differing = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            differing += first.getPixelAt (x, y) != second.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 50);

    midi.addEvent (juce::MidiMessage::noteOff (1, 64), 0);
    processor->processBlock (block, midi);
    midi.clear();
    for (int i = 0; i < 400; ++i)
        processor->processBlock (block, midi);
    EXPECT_LT (HeldNoteLevel (57), before * 0.9);
    editor.reset();
}
