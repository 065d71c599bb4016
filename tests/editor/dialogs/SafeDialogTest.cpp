// The in-editor dialog frame: its geometry around the content, where it places itself, the
// zones of its edges, how far it can be moved and resized, its close button and its painting.
#include "support/DesktopHelpers.h"
#include "support/DialogFixture.h"
#include "support/WaitUntil.h"

namespace
{
    using DesktopHelpers::MouseEventAt;

    // A listener that records what the frame tells it and sets the limits a test wants.
    struct RecordingListener : SafeDialogListener
    {
        // The limits are used as sizes: they sit at 0, 0, while the content a test gets back keeps
        // its own place, such as 57, 80.
        juce::Rectangle<int> GetMaximumSize() const override { return maximum; }
        juce::Rectangle<int> GetMinimumSize() const override { return minimum; }
        bool CanResizeVertically() override { return vertical; }
        bool CanResizeHorizontally() override { return horizontal; }
        // Keeps every report, so a test can check both the bounds and how often the frame
        // reported.
        void OnContentResized (const juce::Rectangle<int>& bounds) override { resizes.add (bounds); }
        bool OnCloseButton (juce::String name) override
        {
            // Noted before the answer is given, so refused attempts are counted too.
            closeAsks.add (name);
            return allowClose;
        }
        void OnDialogShown() override { ++shown; }

        // These limits have the same height of 100, which pins the content's height even while
        // vertical resizing is allowed. A test of the bottom edge has to widen them first.
        juce::Rectangle<int> minimum { 0, 0, 400, 100 };
        juce::Rectangle<int> maximum { 0, 0, 1530, 100 };
        bool vertical = true;
        bool horizontal = true;
        bool allowClose = true;
        juce::Array<juce::Rectangle<int>> resizes;
        juce::StringArray closeAsks;
        int shown = 0;
    };

    // Presses on the frame at one point and drags by an offset.
    void Drag (SafeDialog& frame, juce::Point<int> from, juce::Point<int> by)
    {
        // The press chooses the zone and the starting bounds, so it has to come before the drag.
        // Both points are in the frame's own coordinates.
        frame.mouseDown (MouseEventAt (frame, from, from));
        // The position is the start plus the offset, while the press position stays the start.
        // There is one drag step and no release, so a call stands for a single movement.
        frame.mouseDrag (MouseEventAt (frame, from + by, from, true));
    }
}

class SafeDialogTest : public DialogFixture {};

// The size passed to ShowAt is the content plus the title bar, 300 x 229; the frame adds the rest.
// Fixed: 300 + 2 = 302 and 229 + 2 = 231. Resizable: 302 + 12 = 314 and 231 + 6 = 237.
TEST_F (SafeDialogTest, FrameSurroundsTheContentWithTitleBarOutlineAndBorder)
{
    struct Row
    {
        bool resizable;
        juce::Point<int> contentPosition;
        int width, height;
        // Measured from the right edge inwards: past the border if there is one, past the 1-pixel
        // outline, then the button's own 29 pixels. That gives 272 for the fixed frame and 278 for
        // the resizable one.
        int closeButtonX;
    };
    const Row rows[] {
        // 300 x 200 content: 1-pixel outline, 29-pixel title bar; a resizable frame adds a
        // 6-pixel border left, right and below.
        { false, { 1, 30 }, 302, 231, 302 - 29 - 1 },
        { true, { 7, 30 }, 314, 237, 314 - 6 - 29 - 1 },
    };

    for (const auto& row : rows)
    {
        Content content (300, 200);
        SafeDialog frame (false, false, row.resizable);
        frame.ShowAt (&root, &content, "Title", { 100, 50, 300, 229 }, "id");

        EXPECT_EQ (content.getParentComponent(), &frame);
        // In the frame's coordinates, whereas the bounds on the next line are in the editor's. The
        // place given to ShowAt is that of the outer frame, border included.
        EXPECT_EQ (content.getPosition(), row.contentPosition) << row.resizable;
        EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (100, 50, row.width, row.height)) << row.resizable;
        EXPECT_EQ (frame.GetCloseButton().getBounds(), juce::Rectangle<int> (row.closeButtonX, 0, 29, 29));
        EXPECT_EQ (frame.GetCloseButton().getName(), "Go Away");
        EXPECT_EQ (frame.getParentComponent(), &root);
        EXPECT_TRUE (frame.isAlwaysOnTop());
        EXPECT_EQ (frame.GetDialogName(), "id");
    }
}

TEST_F (SafeDialogTest, ShowCentresTheFrameInsideTheEditorAlsoWhenTheEditorIsZoomed)
{
    for (const float zoom : { 1.0f, 1.5f, 0.5f })
    {
        // A transform on the editor leaves the coordinates inside it alone, so the frame must come
        // out at the same bounds for each zoom. Centring by screen size would shift it at 1.5 and
        // 0.5.
        root.setTransform (juce::AffineTransform::scale (zoom));
        Content content (300, 200);
        SafeDialog frame (true, false, false);
        frame.Show (&root, &content, "Title", "id");

        // Centred in the editor's own coordinates, lifted by half a title bar:
        // x = 400 - 302 / 2, y = 250 - (29 + 231) / 2.
        EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (249, 120, 302, 231)) << zoom;
        frame.Close();
    }
}

// The frame keeps its real size and is shrunk by a transform. Here 300 / 431 is about 0.696 and
// 400 / 602 about 0.664; the smaller wins, so the width just fits and the height comes to about
// 286 of 300.
TEST_F (SafeDialogTest, FrameTooBigForItsHostIsShrunkToFitAndGrowsBackOnALargerOne)
{
    Content content (600, 400);
    SafeDialog frame (true, false, false);
    frame.scaleToFitHost = true;

    root.setSize (400, 300);
    frame.Show (&root, &content, "Settings", "prefs");
    // Converts through the frame's transform, so this is the area the frame really covers in the
    // editor. Its plain bounds would still be unscaled.
    const auto shown = root.getLocalArea (&frame, frame.getLocalBounds());
    // 602 x 431 scaled by min (300 / 431, 400 / 602), from the top.
    EXPECT_NEAR (SafeDialog::ScaleFactorOf (frame), 400.0f / 602.0f, 0.001f);
    EXPECT_LE (shown.getRight(), 400);
    EXPECT_LE (shown.getBottom(), 300);
    EXPECT_EQ (frame.getY(), 0);
    frame.Close();

    root.setSize (800, 500);
    frame.Show (&root, &content, "Settings", "prefs");
    // The scale of the earlier showing must not linger: 602 x 431 fits into 800 x 500, so it is
    // centred at full size, at x = 400 - 301 and y = 250 - (29 + 431) / 2.
    EXPECT_TRUE (frame.getTransform().isIdentity());
    EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (99, 20, 602, 431));
}

TEST_F (SafeDialogTest, FollowingFrameTakesTheContentsSizeWhenItChanges)
{
    Content content (300, 200);
    // The second flag makes the frame follow its content; the other tests of this class leave it
    // off.
    SafeDialog frame (false, true, false);
    frame.Show (&root, &content, "Title", "id");
    EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (249, 120, 302, 231));

    // The frame takes the new size, 400 + 2 by 100 + 31, around an unchanged top left corner.
    // Centring it again would have put it at 199, 170.
    content.setSize (400, 100);
    EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (249, 120, 402, 131));

    // Shown at a place, it keeps the place but takes the content's size, not the one given.
    frame.Close();
    frame.ShowAt (&root, &content, "Title", { 10, 20, 1, 1 }, "id");
    EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (10, 20, 402, 131));
}

// Zones are tested at the pixels on both sides of their borders. The left zone covers x 0 to 6,
// the right one starts at 314 - 6 = 308 and the bottom one at 237 - 6 = 231. A fixed frame has the
// title bar zone alone.
TEST_F (SafeDialogTest, ZonesOfTheTitleBarEdgesAndCorner)
{
    Content content (300, 200);
    RecordingListener listener;
    SafeDialog fixed (false, false, false);
    SafeDialog resizable (false, false, true);
    fixed.ShowAt (&root, &content, "Fixed", { 0, 0, 300, 229 }, "fixed");
    Content otherContent (300, 200);
    resizable.ShowAt (&root, &otherContent, "Resizable", { 0, 0, 300, 229 }, "resizable");
    // The points in the table are worked out from this 314 x 237 frame, so a wrong size stops the
    // test here instead of failing row after row.
    ASSERT_EQ (resizable.getBounds().getWidth(), 314);
    ASSERT_EQ (resizable.getBounds().getHeight(), 237);

    struct Row
    {
        SafeDialog* frame;
        juce::Point<int> point;
        bool horizontal;
        SafeDialog::DragZone zone;
    };
    const Row rows[] {
        { &fixed, { 10, 29 }, true, SafeDialog::titleBar },
        { &fixed, { 10, 30 }, true, SafeDialog::none },
        { &fixed, { 0, 100 }, true, SafeDialog::none },
        { &resizable, { 300, 29 }, true, SafeDialog::titleBar },
        { &resizable, { 0, 100 }, true, SafeDialog::leftEdge },
        { &resizable, { 6, 100 }, true, SafeDialog::leftEdge },
        { &resizable, { 7, 100 }, true, SafeDialog::none },
        { &resizable, { 308, 100 }, true, SafeDialog::rightEdge },
        { &resizable, { 307, 100 }, true, SafeDialog::none },
        { &resizable, { 100, 231 }, true, SafeDialog::bottomEdge },
        { &resizable, { 100, 230 }, true, SafeDialog::none },
        { &resizable, { 313, 236 }, true, SafeDialog::bottomRightCorner },
        // Without horizontal resizing only the bottom edge is left.
        { &resizable, { 0, 100 }, false, SafeDialog::none },
        { &resizable, { 313, 100 }, false, SafeDialog::none },
        { &resizable, { 313, 236 }, false, SafeDialog::bottomEdge },
    };

    for (const auto& row : rows)
    {
        // The frame asks its listener when the zone is looked up, so changing the flag between
        // rows is enough and the frame need not be shown again.
        listener.horizontal = row.horizontal;
        row.frame->listener = &listener;
        EXPECT_EQ (row.frame->GetZoneAt (row.point), row.zone)
            << row.frame->GetDialogName() << " at " << row.point.toString() << (row.horizontal ? "" : " vertical only");
    }
}

// The limits apply to the frame's top left corner: x from 40 - 302 = -262 to 760 and y from 0 to
// 471, so part of the title bar can still be grabbed to pull the frame back.
TEST_F (SafeDialogTest, TitleBarDragKeepsTheTitleBarWithinReach)
{
    Content content (300, 200);
    SafeDialog frame (false, false, false);
    frame.ShowAt (&root, &content, "Title", { 100, 100, 300, 229 }, "id");

    struct Row
    {
        juce::Point<int> by;
        juce::Point<int> expected;
    };
    const Row rows[] {
        { { 50, 20 }, { 150, 120 } },
        // 40 pixels of the 302-pixel frame stay inside on the left, 40 on the right.
        { { -1000, 0 }, { 40 - 302, 100 } },
        { { 1000, 0 }, { 800 - 40, 100 } },
        // The top edge stays inside, and at most a title bar's height above the bottom.
        { { 0, -1000 }, { 100, 0 } },
        { { 0, 1000 }, { 100, 500 - 29 } },
    };

    for (const auto& row : rows)
    {
        // Puts the frame back for each row, since an offset counts from where the drag began and
        // the previous row may have left it at a limit.
        frame.setTopLeftPosition (100, 100);
        // The point (150, 10) is inside the title bar zone, so the drag moves the frame. The width
        // check below makes sure that it did not resize it.
        Drag (frame, { 150, 10 }, row.by);
        EXPECT_EQ (frame.getPosition(), row.expected) << row.by.toString();
        EXPECT_EQ (frame.getWidth(), 302);
    }

    // A disabled frame does not move.
    frame.setTopLeftPosition (100, 100);
    frame.setEnabled (false);
    // The handlers are called directly, so it is the frame's own handling that has to ignore a
    // disabled state. A modal frame beneath a newer one is in that state.
    Drag (frame, { 150, 10 }, { 50, 50 });
    EXPECT_EQ (frame.getPosition(), juce::Point<int> (100, 100));
}

// A drag resizes the content first and the frame is fitted around it. With content at 57, 80 and a
// frame at 50, 50 the frame is always 14 wider and 37 higher: 500 x 100 gives 514 x 137.
TEST_F (SafeDialogTest, EdgeDragsResizeWithinTheListenersLimits)
{
    // The keyboard panel's limits: 400 to 1530 wide, its height fixed.
    RecordingListener listener;
    listener.vertical = false;
    Content content (500, 100);
    SafeDialog frame (false, false, true);
    frame.listener = &listener;
    frame.ShowAt (&root, &content, "QWERTY Keyboard", { 50, 50, 500, 129 }, "MTK");
    const auto start = frame.getBounds();
    ASSERT_EQ (start, juce::Rectangle<int> (50, 50, 514, 137));

    struct Row
    {
        juce::Point<int> from, by;
        // Both rectangles are in the editor's coordinates: what the listener should be told, then
        // where the frame should end up.
        juce::Rectangle<int> content, frame;
    };
    // A left edge drag keeps the right edge in place. Moving it by 60 gives x = 117 and width 440,
    // and by 5000 it stops at the 400 minimum with x = 157; both end at 557, as at the start. The
    // listener's limits decide, not the editor's: 1544 is wider than the 800-pixel host.
    const Row rows[] {
        // Right edge: wider up to the maximum.
        { { 510, 80 }, { 100, 30 }, { 57, 80, 600, 100 }, { 50, 50, 614, 137 } },
        { { 510, 80 }, { 5000, 0 }, { 57, 80, 1530, 100 }, { 50, 50, 1544, 137 } },
        { { 510, 80 }, { -5000, 0 }, { 57, 80, 400, 100 }, { 50, 50, 414, 137 } },
        // Left edge: the content and the frame move with the edge, down to the minimum.
        { { 2, 80 }, { 60, 0 }, { 117, 80, 440, 100 }, { 110, 50, 454, 137 } },
        { { 2, 80 }, { 5000, 0 }, { 157, 80, 400, 100 }, { 150, 50, 414, 137 } },
        { { 2, 80 }, { -20, 0 }, { 37, 80, 520, 100 }, { 30, 50, 534, 137 } },
    };

    for (const auto& row : rows)
    {
        frame.setBounds (start);
        // Cleared after the bounds are reset, so that a report caused by the reset would not be
        // taken for one from the drag.
        listener.resizes.clear();
        Drag (frame, row.from, row.by);
        ASSERT_EQ (listener.resizes.size(), 1) << row.by.toString();
        EXPECT_EQ (listener.resizes[0], row.content) << row.by.toString();
        EXPECT_EQ (frame.getBounds(), row.frame) << row.by.toString();
    }

    // With vertical resizing the bottom edge gives the height, within the limits.
    listener.vertical = true;
    listener.minimum = { 0, 0, 400, 60 };
    listener.maximum = { 0, 0, 1530, 300 };
    // From a height of 100, dragging by 40 gives 140, while 5000 and -5000 stop at the limits 300
    // and 60. The press at y = 134 is in the bottom zone, which starts at 137 - 6 = 131, and the
    // sideways 30 must not change the width.
    for (const auto& [by, height] : { std::pair { 40, 140 }, std::pair { 5000, 300 }, std::pair { -5000, 60 } })
    {
        frame.setBounds (start);
        listener.resizes.clear();
        Drag (frame, { 200, 134 }, { 30, by });
        ASSERT_EQ (listener.resizes.size(), 1);
        EXPECT_EQ (listener.resizes[0], juce::Rectangle<int> (57, 80, 500, height)) << by;
        EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (50, 50, 514, height + 37)) << by;
    }
}

// The frames adjust themselves when the editor's size changes; the test calls nothing on them. A
// frame remembers whether it was shown at a place or centred, and that decides how it is put back.
TEST_F (SafeDialogTest, ShrinkingEditorPushesFramesBackInside)
{
    Content content (300, 200);
    SafeDialog placed (false, false, false);
    // At x = 700 the frame runs past the right edge of the 800-pixel editor from the start. That
    // is accepted, because 100 pixels of it are inside.
    placed.ShowAt (&root, &content, "Placed", { 700, 300, 300, 229 }, "placed");
    Content otherContent (300, 200);
    SafeDialog resizable (false, false, true);
    resizable.ShowAt (&root, &otherContent, "Resizable", { 700, 300, 300, 229 }, "resizable");
    Content modalContent (300, 200);
    SafeDialog modal (true, false, false);
    modal.Show (&root, &modalContent, "Modal", "modal");

    root.setSize (600, 400);

    // Frames shown at a place keep 40 pixels inside (46 for a resizable one) and their top
    // 40 pixels above the bottom; the modal frame shown centred is centred again.
    EXPECT_EQ (placed.getPosition(), juce::Point<int> (560, 300));
    EXPECT_EQ (resizable.getPosition(), juce::Point<int> (554, 300));
    EXPECT_EQ (modal.getPosition(), juce::Point<int> (300 - 151, 200 - 130));

    root.setSize (600, 320);
    // Now y is limited to 320 - 40 = 280. This margin is larger than the 29 pixels that a title
    // bar drag leaves above the bottom.
    EXPECT_EQ (placed.getPosition(), juce::Point<int> (560, 280));
}

TEST_F (SafeDialogTest, CloseButtonAsksTheListenerAndCloseLetsTheContentGo)
{
    RecordingListener listener;
    Content content (300, 200);
    SafeDialog frame (true, false, false);
    frame.listener = &listener;
    frame.Show (&root, &content, "Title", "question");
    ASSERT_NE (BackdropOver (root), nullptr);
    // Escape is a shortcut of the close button, so the key takes the same path as a click and the
    // listener is asked as well. The button takes no focus, which leaves the keyboard to the
    // content.
    EXPECT_TRUE (frame.GetCloseButton().isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (frame.GetCloseButton().getWantsKeyboardFocus());

    // Refused: the frame stays, on its backdrop.
    listener.allowClose = false;
    // Calls the click handler directly, so the refusal has been dealt with when the call returns
    // and nothing has to be waited for.
    frame.buttonClicked (&frame.GetCloseButton());
    EXPECT_EQ (listener.closeAsks, juce::StringArray ("question"));
    EXPECT_EQ (frame.getParentComponent(), BackdropOver (root));
    EXPECT_EQ (content.getParentComponent(), &frame);

    listener.allowClose = true;
    frame.GetCloseButton().triggerClick();
    // triggerClick posts the click to the message loop, so the frame is still shown right after
    // the call and goes while waiting.
    ASSERT_TRUE (WaitUntil ([&] { return frame.getParentComponent() == nullptr; }));
    EXPECT_EQ (listener.closeAsks.size(), 2);
    // The frame lets the content go without deleting it: the content belongs to the caller, which
    // shows it again below.
    EXPECT_EQ (content.getParentComponent(), nullptr);
    EXPECT_EQ (BackdropOver (root), nullptr);

    // Closed frames show again.
    frame.Show (&root, &content, "Again", "question");
    EXPECT_EQ (content.getParentComponent(), &frame);
    EXPECT_EQ (frame.GetTitle(), "Again");
}

TEST_F (SafeDialogTest, ListenerHearsOnceThatTheFrameWasShown)
{
    RecordingListener listener;
    Content content (300, 200);
    SafeDialog frame (false, false, false);
    frame.listener = &listener;
    frame.Show (&root, &content, "Title", "id");
    // The listener is told from the message loop and not from inside Show, so the count is still 0
    // when Show returns.
    EXPECT_EQ (listener.shown, 0);
    ASSERT_TRUE (WaitUntil ([&] { return listener.shown > 0; }));

    // A frame closed before its turn came says nothing: a frame shown after it is told,
    // and the first is not.
    frame.Close();
    frame.Show (&root, &content, "Title", "id");
    // Shown and closed without the message loop running in between, so the notice of this showing
    // is still waiting and has to be dropped.
    frame.Close();
    RecordingListener laterListener;
    Content laterContent (100, 100);
    SafeDialog later (false, false, false);
    later.listener = &laterListener;
    later.Show (&root, &laterContent, "Later", "later");
    // The later frame serves as a marker: once its listener has been told, the turn of the earlier
    // notice has passed, and a count still at 1 shows that it was dropped.
    ASSERT_TRUE (WaitUntil ([&] { return laterListener.shown > 0; }));
    EXPECT_EQ (listener.shown, 1);
}

// The owner of the content may delete it while it is shown. The frame must notice that, and its
// destructor must still sign off from the registry, or the editor would stay dimmed.
TEST_F (SafeDialogTest, DeletingAShownFrameWhoseContentWentFirstLiftsTheDimming)
{
    auto content = std::make_unique<Content> (300, 200);
    auto frame = std::make_unique<SafeDialog> (true, false, false);
    frame->Show (&root, content.get(), "Title", "id");
    ASSERT_NE (BackdropOver (root), nullptr);

    // A JUCE component leaves its parent when it is destroyed. The frame was given a plain
    // pointer, which from here on it must not use.
    content.reset();
    frame.reset();
    EXPECT_EQ (BackdropOver (root), nullptr);
}

TEST_F (SafeDialogTest, PaintsTitleBarBodyAndOutline)
{
    using namespace LookAndFeelPictures;
    for (const bool resizable : { false, true })
    {
        Content content (300, 200);
        SafeDialog frame (false, false, resizable);
        frame.ShowAt (&root, &content, {}, { 0, 0, 300, 229 }, "id");
        const auto picture = Paint (frame);
        // The border of a resizable frame lies outside the outline, so its visible part begins 6
        // pixels further right. Adding this offset lets both variants be sampled at matching
        // points.
        const int x0 = resizable ? 6 : 0;

        EXPECT_TRUE (Near (picture.getPixelAt (x0 + 100, 10), juce::Colour (0xff896aa8))) << resizable;
        EXPECT_TRUE (Near (picture.getPixelAt (x0 + 100, 100), juce::Colour (0xff282828))) << resizable;
        EXPECT_TRUE (Near (picture.getPixelAt (x0, 100), juce::Colour (0xff808080))) << resizable;
        // Row 28 is the last one of the title bar's 29 pixels and has the colour of the outline, a
        // line between title bar and body.
        EXPECT_TRUE (Near (picture.getPixelAt (x0 + 100, 28), juce::Colour (0xff808080))) << resizable;
        if (resizable)
        {
            // The border strips stay unpainted.
            EXPECT_EQ (picture.getPixelAt (2, 100).getAlpha(), 0);
            EXPECT_EQ (picture.getPixelAt (100, 234).getAlpha(), 0);
        }
    }
}
