// The module's scroll bar: its own look, the moves the user makes reported to the module
// (the start in its object, then event 18), and mouse events passed on only after the
// scroll bar has handled them and only while the module wants them.
#include "controls/PSScrollbar.h"
#include "support/DisplaySkins.h"
#include "support/WaitUntil.h"

namespace
{
    // A scroll bar's object: notes the events with the start the object held at the time.
    class ScrollbarEventRecorder final : public ModuleControl
    {
    public:
        struct Event { int event, a; int32_t startInObject; };
        void HandleEvent (int event, double, int a, int, int, const void*) override
        {
            events.push_back ({ event, a, payload.scrollbarStart });
        }
        void LeftMouseDown (int, int, int) override { ++presses; }

        std::vector<Event> events;
        int presses = 0;
    };
}

class PSScrollbarTest : public DisplayControlFixture
{
protected:
    PSScrollbar& MakeBar (bool vertical, bool autoHide)
    {
        auto& bar = At<PSScrollbar> (Host().CreateScrollbar (&object, vertical, autoHide));
        bar.setBounds (0, 0, 200, 16);
        bar.SetRange (0, 100);
        bar.SetVisibleSize (20);
        return bar;
    }

    ScrollbarEventRecorder object;
};

TEST_F (PSScrollbarTest, DrawsThroughItsOwnLookAndTakesNoSkin)
{
    auto& bar = MakeBar (false, true);
    EXPECT_EQ (bar.GetTypeName(), "scrollbar");
    EXPECT_EQ (&bar.getLookAndFeel(), &bar.GetScrollbarLookAndFeel());
    EXPECT_TRUE (bar.InterceptsMouseClicks());

    bar.SetTrackColor (0xff102030);
    bar.SetThumbColor (0xffc0c0c0);
    const auto image = Render (bar);
    EXPECT_EQ (image.getPixelAt (199, 0), juce::Colour (0xff102030));
    // The thumb covers the first fifth of the track, one pixel in from each edge.
    EXPECT_EQ (image.getPixelAt (20, 8), juce::Colour (0xffc0c0c0));
}

TEST_F (PSScrollbarTest, UserMovesReachTheModuleTruncatedAndThenAsEvent18)
{
    auto& bar = MakeBar (false, true);
    bar.setCurrentRangeStart (12.7, juce::sendNotificationSync);
    bar.setCurrentRangeStart (-0.0, juce::sendNotificationSync);
    bar.SetRange (-50, 100);
    bar.setCurrentRangeStart (-3.9, juce::sendNotificationSync);

    ASSERT_EQ (object.events.size(), 3u);
    const int expected[] { 12, 0, -3 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (object.events[i].event, ControlEvent::ScrollbarMoved);
        EXPECT_EQ (object.events[i].a, expected[i]);
        EXPECT_EQ (object.events[i].startInObject, expected[i]);
    }

    // The module's own moves are not reported.
    bar.SetRangeStart (50);
    DeliverPostedMessages();
    EXPECT_EQ (object.events.size(), 3u);
}

TEST_F (PSScrollbarTest, DraggingTheThumbReportsWithoutPassingTheMouseUntilTheModuleWantsIt)
{
    auto& bar = MakeBar (false, true);
    // Thumb: 40 of the 200 pixels, at the start.
    const auto press = Mouse (bar, { 20, 8 });
    bar.mouseDown (press);
    bar.mouseDrag (Mouse (bar, { 100, 8 }, juce::ModifierKeys::leftButtonModifier, { 20, 8 }, true));
    bar.mouseUp (Mouse (bar, { 100, 8 }, juce::ModifierKeys::leftButtonModifier, { 20, 8 }, true));
    DeliverPostedMessages();

    // 80 pixels of the 160 the thumb can travel: half of the 80 the range can move.
    EXPECT_EQ (bar.getCurrentRangeStart(), 40.0);
    ASSERT_EQ (object.events.size(), 1u);
    EXPECT_EQ (object.events[0].a, 40);
    EXPECT_EQ (object.presses, 0);

    // Once the module asks for the mouse, a press on the track still pages first.
    bar.SetWantsMouseEvents (true);
    bar.mouseDown (Mouse (bar, { 190, 8 }));
    bar.mouseUp (Mouse (bar, { 190, 8 }));
    DeliverPostedMessages();
    EXPECT_EQ (object.presses, 1);
    EXPECT_EQ (bar.getCurrentRangeStart(), 60.0);
    ASSERT_EQ (object.events.size(), 2u);
    EXPECT_EQ (object.events[1].a, 60);
}

TEST_F (PSScrollbarTest, HidesWhileTheWholeRangeIsVisibleEvenWithoutAutoHide)
{
    auto& bar = MakeBar (true, false);
    EXPECT_TRUE (bar.isVisible());
    bar.SetVisibleSize (100);
    EXPECT_FALSE (bar.isVisible());
    bar.SetVisibleSize (50);
    EXPECT_TRUE (bar.isVisible());
}
