// The dialog registry: stacking of modal and non-modal frames inside an editor, the dimming
// backdrop, the announcements of modal frames, and the editors' own dimming switches.
#include "support/DesktopHelpers.h"
#include "support/DialogFixture.h"
#include "support/WaitUntil.h"

namespace
{
    // Collects the registry's action messages in the order they arrive. JUCE delivers them later,
    // through the message loop, so a test has to wait before it compares the list.
    struct RegistryMessageRecorder : juce::ActionListener
    {
        // Registering here and removing in the destructor ties listening to this object's scope.
        // Messages sent before it is made are missed, so tests create it ahead of the frames they
        // watch.
        explicit RegistryMessageRecorder (SafeDialogManager& registry) : source (registry) { source.addActionListener (this); }
        ~RegistryMessageRecorder() override { source.removeActionListener (this); }
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }

        // Held by reference and used again in the destructor, so the registry must outlive the
        // recorder.
        SafeDialogManager& source;
        juce::StringArray messages;
    };

    // A frame with its own content, shown over a host.
    struct ShownFrame
    {
        // Shows the frame at once, so the order in which a test declares these objects is the
        // stacking order. The name serves as both title and dialog name.
        ShownFrame (juce::Component& host, bool modal, const juce::String& name) : frame (modal, false, false)
        {
            content.setSize (200, 100);
            frame.Show (&host, &content, name, name);
        }

        // Declared before the frame, so it is destroyed after it: the frame can still let go of
        // living content when a ShownFrame leaves scope.
        juce::Component content;
        SafeDialog frame;
    };

    // JUCE paints children from index 0 upwards, so a higher index is nearer the front. Comparing
    // two results means something when both components share a parent; -1 stands for no parent.
    int IndexAmongSiblings (juce::Component& component)
    {
        auto* parent = component.getParentComponent();
        return parent != nullptr ? parent->getIndexOfChildComponent (&component) : -1;
    }
}

class SafeDialogManagerTest : public DialogFixture {};

// The inner scope is the trigger of the second half: leaving it destroys the modal frame without a
// call to Close, and the registry has to restore the editor from that alone.
TEST_F (SafeDialogManagerTest, ModalFrameDimsTheEditorAndHidesTheNonModalFrames)
{
    ShownFrame older (root, false, "older");
    ShownFrame newer (root, false, "newer");
    EXPECT_EQ (BackdropOver (root), nullptr);
    EXPECT_GT (IndexAmongSiblings (newer.frame), IndexAmongSiblings (older.frame));

    {
        ShownFrame modal (root, true, "modal");
        auto* backdrop = BackdropOver (root);
        ASSERT_NE (backdrop, nullptr);
        EXPECT_EQ (backdrop->getBounds(), root.getLocalBounds());
        EXPECT_FLOAT_EQ (backdrop->alpha, 0.6f);
        // The modal frame is a child of the backdrop and not of the editor, which keeps it above
        // the dimming and lets it go on taking clicks itself.
        EXPECT_EQ (modal.frame.getParentComponent(), backdrop);
        EXPECT_TRUE (modal.frame.isEnabled());
        // isVisible reads the component's own flag, so this proves that the frames were hidden,
        // not merely covered by the backdrop.
        EXPECT_FALSE (older.frame.isVisible());
        EXPECT_FALSE (newer.frame.isVisible());
        // The backdrop takes the clicks on the editor around the modal frame.
        EXPECT_EQ (root.getComponentAt (5, 5), backdrop);
    }

    // The modal frame went: the backdrop goes, the others come back, the newer on top.
    EXPECT_EQ (BackdropOver (root), nullptr);
    // Coming back must not reshuffle the frames: the index comparison below is the same as the one
    // made before the modal frame was shown.
    EXPECT_TRUE (older.frame.isVisible());
    EXPECT_TRUE (newer.frame.isVisible());
    EXPECT_GT (IndexAmongSiblings (newer.frame), IndexAmongSiblings (older.frame));
}

// Modal frames of one editor share a backdrop and form a stack. When the top one goes, the one
// below is enabled again, and the backdrop stays until the last has left.
TEST_F (SafeDialogManagerTest, OnlyTheNewestModalFrameReacts)
{
    ShownFrame first (root, true, "first");
    // On the heap so that the test can destroy it while the first frame is still shown.
    auto second = std::make_unique<ShownFrame> (root, true, "second");
    auto* backdrop = BackdropOver (root);
    ASSERT_NE (backdrop, nullptr);
    EXPECT_FALSE (first.frame.isEnabled());
    EXPECT_TRUE (second->frame.isEnabled());
    EXPECT_GT (IndexAmongSiblings (second->frame), IndexAmongSiblings (first.frame));

    second.reset();
    EXPECT_TRUE (first.frame.isEnabled());
    EXPECT_EQ (first.frame.getParentComponent(), backdrop);
    // Compares with the pointer taken earlier: the same backdrop is kept, not removed and built
    // anew between two modal frames.
    EXPECT_EQ (BackdropOver (root), backdrop);

    first.frame.Close();
    EXPECT_EQ (BackdropOver (root), nullptr);
}

TEST_F (SafeDialogManagerTest, ClickingANonModalFrameBringsItToTheFront)
{
    ShownFrame older (root, false, "older");
    ShownFrame newer (root, false, "newer");

    // Calls the handler directly, without a real mouse. The point (20, 10) lies in the title bar;
    // the two frames' order is then the reverse of the order they were shown in.
    older.frame.mouseDown (DesktopHelpers::MouseEventAt (older.frame, { 20, 10 }, { 20, 10 }));
    EXPECT_GT (IndexAmongSiblings (older.frame), IndexAmongSiblings (newer.frame));
}

// The expected list has three showings, from the first frame, the second frame and the click, then
// two closings, from the unknown frame and the second frame. The non-modal frame adds nothing.
TEST_F (SafeDialogManagerTest, ModalFramesAreAnnouncedAtEveryShowClickAndClose)
{
    RegistryMessageRecorder recorder (Registry());
    ShownFrame nonModal (root, false, "nonModal");
    ShownFrame first (root, true, "first");
    ShownFrame second (root, true, "second");
    auto* backdrop = BackdropOver (root);

    // A click on the shown modal frame is announced again and changes nothing.
    second.frame.mouseDown (DesktopHelpers::MouseEventAt (second.frame, { 20, 10 }, { 20, 10 }));
    EXPECT_EQ (second.frame.getParentComponent(), backdrop);
    EXPECT_FALSE (first.frame.isEnabled());
    EXPECT_TRUE (second.frame.isEnabled());

    // A frame that was never shown is not known; closing it is announced all the same.
    SafeDialog neverShown (true, false, false);
    // Goes straight to the registry with a frame it does not hold. The frames that are registered
    // must stay as they are, so the backdrop is still there afterwards.
    Registry().Unregister (&neverShown);
    EXPECT_EQ (BackdropOver (root), backdrop);

    second.frame.Close();
    const juce::StringArray expected { "Showing_Modal_Dialog", "Showing_Modal_Dialog", "Showing_Modal_Dialog",
                                       "Closing Modal Dialog", "Closing Modal Dialog" };
    // Waits for at least five messages. The full comparison below then also fails if extra ones
    // have arrived by that time or the order differs.
    ASSERT_TRUE (WaitUntil ([&] { return recorder.messages.size() >= expected.size(); }));
    EXPECT_EQ (recorder.messages, expected);
}

TEST_F (SafeDialogManagerTest, ModalFrameShownAgainGoesBackOntoTheBackdrop)
{
    ShownFrame modal (root, true, "modal");
    // The second Show comes without a Close in between and uses the same content, so the registry
    // meets a frame it already holds.
    modal.frame.Show (&root, &modal.content, "modal", "modal");
    auto* backdrop = BackdropOver (root);
    ASSERT_NE (backdrop, nullptr);
    EXPECT_EQ (modal.frame.getParentComponent(), backdrop);
    EXPECT_TRUE (modal.frame.isEnabled());

    // Registered once: one close lifts the dimming.
    modal.frame.Close();
    EXPECT_EQ (BackdropOver (root), nullptr);
}

TEST_F (SafeDialogManagerTest, BackdropTakesTheEditorsNewSizeFromItsLayout)
{
    ShownFrame modal (root, true, "modal");
    auto* backdrop = BackdropOver (root);
    ASSERT_NE (backdrop, nullptr);

    // Resizing the editor does not resize the backdrop, which still has the old 800 x 500 here.
    // Whoever lays out the editor has to pass the new size on with SetBackgroundSize.
    root.setSize (1000, 700);
    EXPECT_EQ (backdrop->getBounds(), juce::Rectangle<int> (0, 0, 800, 500));
    Registry().SetBackgroundSize (root, root.getWidth(), root.getHeight());
    EXPECT_EQ (backdrop->getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));

    // Another editor's layout leaves this backdrop alone.
    juce::Component otherRoot;
    // This editor has no modal frame and so no backdrop. The call names its editor, and the size
    // must not reach the backdrop of another one.
    Registry().SetBackgroundSize (otherRoot, 10, 10);
    EXPECT_EQ (backdrop->getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
}

TEST_F (SafeDialogManagerTest, EachEditorKeepsItsOwnModalFramesAndBackdrop)
{
    // Declared before the frames so that this second host outlives the frame shown over it.
    juce::Component otherRoot;
    otherRoot.setSize (600, 400);
    ShownFrame here (root, true, "here");
    ShownFrame there (otherRoot, true, "there");

    auto* backdropHere = BackdropOver (root);
    auto* backdropThere = BackdropOver (otherRoot);
    ASSERT_NE (backdropHere, nullptr);
    ASSERT_NE (backdropThere, nullptr);
    EXPECT_NE (backdropHere, backdropThere);
    EXPECT_EQ (backdropThere->getBounds(), otherRoot.getLocalBounds());
    EXPECT_EQ (here.frame.getParentComponent(), backdropHere);
    EXPECT_EQ (there.frame.getParentComponent(), backdropThere);
    // Each is the newest of its own editor.
    EXPECT_TRUE (here.frame.isEnabled());
    EXPECT_TRUE (there.frame.isEnabled());

    there.frame.Close();
    EXPECT_EQ (BackdropOver (otherRoot), nullptr);
    EXPECT_EQ (BackdropOver (root), backdropHere);
}

TEST_F (SafeDialogManagerTest, AnEditorThatShutsDownStopsDimmingOnlyForItself)
{
    juce::Component otherRoot;
    otherRoot.setSize (600, 400);
    RegistryMessageRecorder recorder (Registry());

    // The switch is kept per editor and is set before any frame is shown, so the frame below meets
    // an editor whose dimming is already off.
    Registry().DisableDimming (root);
    EXPECT_FALSE (Registry().IsDimmingEnabled (&root));
    EXPECT_TRUE (Registry().IsDimmingEnabled (&otherRoot));

    // Over the editor that shut down, frames are no longer rearranged but still announced.
    ShownFrame down (root, true, "down");
    EXPECT_EQ (BackdropOver (root), nullptr);
    // Without dimming the modal frame stays a direct child of the editor, since there is no
    // backdrop to move it onto.
    EXPECT_EQ (down.frame.getParentComponent(), &root);

    // The other editor dims as before.
    ShownFrame alive (otherRoot, true, "alive");
    ASSERT_NE (BackdropOver (otherRoot), nullptr);
    EXPECT_EQ (alive.frame.getParentComponent(), BackdropOver (otherRoot));

    alive.frame.Close();
    EXPECT_EQ (BackdropOver (otherRoot), nullptr);
    // Three messages are due: the showing over each of the two editors and the closing of the
    // second frame. The first frame is still open at this point.
    ASSERT_TRUE (WaitUntil ([&] { return recorder.messages.size() >= 3; }));
    EXPECT_EQ (recorder.messages,
               juce::StringArray ({ "Showing_Modal_Dialog", "Showing_Modal_Dialog", "Closing Modal Dialog" }));
}
