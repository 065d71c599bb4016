// The host slots of shapes, scroll bars and canvases: each create slot makes its control
// on the panel, every other slot changes nothing on a handle that names no control of its
// family, a line's bounds reach the module's object, and a scroll bar moved by the module
// keeps its visible range inside the total range without telling the module.
#include "controls/PSCanvas.h"
#include "controls/PSEllipse.h"
#include "controls/PSKnob.h"
#include "controls/PSLine.h"
#include "controls/PSRectangle.h"
#include "controls/PSScrollbar.h"
#include "support/DisplaySkins.h"
#include "support/WaitUntil.h"

namespace
{
    // Records the events the shell sends; a scroll bar's object.
    class ShapeHostEventRecorder final : public ModuleControl
    {
    public:
        // Only the event code and the first integer argument are kept. The scroll bar test needs
        // to know whether anything was sent at all, and these two are enough to show what it was
        // if the list is not empty.
        void HandleEvent (int event, double, int a, int, int, const void*) override { events.push_back ({ event, a }); }
        std::vector<std::pair<int, int>> events;
    };
}

// The tests call the host's numbered slots and then look at the controls themselves. Picture turns
// the state of one control from each family into a single string, so one comparison before and
// after a call covers every property the slots can touch.
class PSHostShapesTest : public DisplayControlFixture
{
protected:
    // Everything the slots of these families can change, on every such control.
    juce::String Picture (PSEllipse& e, PSLine& l, PSRectangle& r, PSScrollbar& s, PSCanvas& c)
    {
        // The text is read by comparison alone, so its layout is free. What matters is that a new
        // slot's property is added here, since a change that is not printed cannot be noticed by
        // the wrong-handle test.
        juce::String text;
        // Colours are widened to 64 bits before printing, so one with its top bit set stays
        // positive. The scale in mat00 shows a canvas whose resolution changed while its bounds
        // did not, and the count of registered components at the end catches a slot that makes or
        // removes a control.
        text << juce::String::toHexString ((juce::int64) e.GetFillColor()) << " " << juce::String::toHexString ((juce::int64) e.GetOutlineColor())
             << " " << e.GetOutlineThickness() << "; " << juce::String::toHexString ((juce::int64) l.GetColor()) << " " << l.GetThickness()
             << " " << l.GetX1() << "," << l.GetY1() << "-" << l.GetX2() << "," << l.GetY2() << " " << (int) l.IsArrow() << " "
             << l.GetArrowheadWidth() << " " << l.GetArrowheadLength() << " " << l.getBounds().toString() << "; "
             << juce::String::toHexString ((juce::int64) r.GetFillColor()) << " " << juce::String::toHexString ((juce::int64) r.GetOutlineColor())
             << " " << r.GetOutlineThickness() << " " << r.GetCornerSize() << "; " << s.getRangeLimit().getStart() << ".."
             << s.getRangeLimit().getEnd() << " " << s.getCurrentRangeStart() << "+" << s.getCurrentRangeSize() << " "
             << s.getSingleStepSize() << " " << (juce::int64) s.GetScrollbarLookAndFeel().findColour (juce::ScrollBar::thumbColourId).getARGB()
             << " " << (juce::int64) s.GetScrollbarLookAndFeel().findColour (juce::ScrollBar::backgroundColourId).getARGB() << " "
             << s.GetScrollbarLookAndFeel().GetThumbCornerSize() << "; " << (int) c.IsHighResolution() << " "
             << c.getTransform().mat00 << "; " << Panel().GetRegisteredComponents().size();
        return text;
    }
};

// Runs in two parts: a table that checks what the create slots have in common when given a module
// object, then the defaults of single controls made without one.
TEST_F (PSHostShapesTest, CreateSlotsMakeTheirControlsOnThePanelWithTheirDefaults)
{
    // The slot number only labels failures. The isKind function holds a dynamic_cast because the
    // cast's target type cannot be stored in a table, and shown is the visibility expected
    // straight after creation.
    struct CreateCase { int slot; std::function<int (PSHost&, ModuleControl*)> create; std::function<bool (PSComponent*)> isKind; bool shown; };
    const CreateCase cases[] {
        { 124, [] (PSHost& h, ModuleControl* c) { return h.CreateEllipse (c); },
          [] (PSComponent* c) { return dynamic_cast<PSEllipse*> (c) != nullptr; }, true },
        { 172, [] (PSHost& h, ModuleControl* c) { return h.CreateLine (c); },
          [] (PSComponent* c) { return dynamic_cast<PSLine*> (c) != nullptr; }, true },
        { 181, [] (PSHost& h, ModuleControl* c) { return h.CreateRectangle (c); },
          [] (PSComponent* c) { return dynamic_cast<PSRectangle*> (c) != nullptr; }, true },
        // Its whole (default) range is visible, so the bar hides itself even without auto-hide.
        { 186, [] (PSHost& h, ModuleControl* c) { return h.CreateScrollbar (c, true, false); },
          [] (PSComponent* c) { return dynamic_cast<PSScrollbar*> (c) != nullptr; }, false },
        { 223, [] (PSHost& h, ModuleControl* c) { return h.CreateCanvas (c, 100, 50); },
          [] (PSComponent* c) { return dynamic_cast<PSCanvas*> (c) != nullptr; }, true },
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE ("slot " + std::to_string (row.slot));
        // The first name given to the module's object must come back as the control's own name,
        // which is what the check on GetName below compares.
        TestModuleControl moduleControl ("shape", "Shape");
        const int handle = row.create (Host(), &moduleControl);
        auto* control = Panel().FindComponentByHandle (handle).get();
        // A fatal assertion, since the following lines use the pointer. A create slot that
        // returned a handle the panel does not know would otherwise end in a null dereference.
        ASSERT_NE (control, nullptr);
        EXPECT_TRUE (row.isKind (control));
        EXPECT_EQ (control->GetName(), "shape");
        EXPECT_EQ (control->GetComponent()->getParentComponent(), &Panel());
        EXPECT_EQ (control->GetComponent()->isVisible(), row.shown);
        // Creating a control must not call back into the module: its object has recorded no call
        // by the time the slot returns.
        EXPECT_TRUE (moduleControl.calls.empty());
    }

    // A null module object is accepted by the create slots. The two numbers become the canvas's
    // size, with its position at the origin.
    auto& canvas = At<PSCanvas> (Host().CreateCanvas (nullptr, 100, 50));
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (0, 0, 100, 50));
    EXPECT_TRUE (canvas.IsMouseEnabled());
    EXPECT_FALSE (canvas.IsHighResolution());
    auto& ellipse = At<PSEllipse> (Host().CreateEllipse (nullptr));
    // Colours are compared as packed ARGB, so the leading ff means fully opaque. The ellipse and
    // the line start in the same grey, while the rectangle is black in both fill and outline.
    EXPECT_EQ (ellipse.GetFillColor(), 0xffa5a5a5u);
    EXPECT_EQ (ellipse.GetOutlineColor(), 0xff232323u);
    auto& rectangle = At<PSRectangle> (Host().CreateRectangle (nullptr));
    EXPECT_EQ (rectangle.GetFillColor(), 0xff000000u);
    EXPECT_EQ (rectangle.GetOutlineColor(), 0xff000000u);
    auto& line = At<PSLine> (Host().CreateLine (nullptr));
    EXPECT_EQ (line.GetColor(), 0xffa5a5a5u);
    EXPECT_EQ (line.GetThickness(), 0.0f);
    // The casts give the three pointers one type. Without them the braced list has no common
    // element type and the loop does not compile.
    for (auto* shape : { (juce::Component*) &ellipse, (juce::Component*) &rectangle, (juce::Component*) &line })
    {
        // Both flags start as true, so the check passes only if the call really wrote false into
        // both. Shapes let clicks through to whatever lies behind them, unlike the canvas above.
        bool clicks = true, childClicks = true;
        shape->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks || childClicks);
    }
}

// For each slot the test first calls it with handles it must ignore and then once with the right
// one. The second half proves that the first half could have failed.
TEST_F (PSHostShapesTest, EverySlotOnAHandleOfAnotherKindChangesNothing)
{
    auto& ellipse = At<PSEllipse> (Host().CreateEllipse (nullptr));
    auto& line = At<PSLine> (Host().CreateLine (nullptr));
    auto& rectangle = At<PSRectangle> (Host().CreateRectangle (nullptr));
    auto& bar = At<PSScrollbar> (Host().CreateScrollbar (nullptr, false, true));
    auto& canvas = At<PSCanvas> (Host().CreateCanvas (nullptr, 40, 30));
    // A live control outside the five families. It tells a slot that checks the control's type
    // from one that only checks whether the handle exists.
    const int knob = Host().CreateKnob (nullptr, 0.0, 1.0, 0.5);
    // Made and deleted before the first picture is taken, because the picture counts the panel's
    // components. The number stays behind as a handle that was valid once.
    const int gone = Host().CreateEllipse (nullptr);
    Host().DeleteControl (gone);

    // The own pointer names the control the slot is meant for. It decides which handles count as
    // wrong and which control receives the final call.
    struct Row { int slot; PSComponent* own; std::function<void (PSHost&, int)> call; };
    // The order of the scroll bar rows matters, since each row's last call leaves its change in
    // place. Range 0 to 100 must come first, then size 20, and only then can position 40 move
    // anything: while the whole range is visible, the start is pinned to the minimum and the
    // picture would not change. A new row also needs arguments that differ from the state at that
    // point.
    const Row rows[] {
        { 125, &ellipse, [] (PSHost& h, int x) { h.SetEllipseFillColor (x, 1, 2, 3, 255); } },
        { 126, &ellipse, [] (PSHost& h, int x) { h.SetEllipseOutlineColor (x, 1, 2, 3, 255); } },
        { 127, &ellipse, [] (PSHost& h, int x) { h.SetEllipseOutlineThickness (x, 2); } },
        { 173, &line, [] (PSHost& h, int x) { h.SetLineColor (x, 1, 2, 3, 255); } },
        { 174, &line, [] (PSHost& h, int x) { h.SetLineThickness (x, 4.0f); } },
        { 175, &line, [] (PSHost& h, int x) { h.SetLineStart (x, 10, 10); } },
        { 176, &line, [] (PSHost& h, int x) { h.SetLineEnd (x, 110, 30); } },
        { 177, &line, [] (PSHost& h, int x) { h.SetLinePoints (x, 20, 20, 120, 40); } },
        { 178, &line, [] (PSHost& h, int x) { h.SetLineArrow (x, true); } },
        { 179, &line, [] (PSHost& h, int x) { h.SetLineArrowheadWidth (x, 12.0f); } },
        { 180, &line, [] (PSHost& h, int x) { h.SetLineArrowheadLength (x, 12.0f); } },
        { 182, &rectangle, [] (PSHost& h, int x) { h.SetRectangleFillColor (x, 300, 0, 0, 255); } },
        { 183, &rectangle, [] (PSHost& h, int x) { h.SetRectangleOutlineColor (x, 0, 0, 9, 255); } },
        { 184, &rectangle, [] (PSHost& h, int x) { h.SetRectangleOutlineThickness (x, 2); } },
        { 185, &rectangle, [] (PSHost& h, int x) { h.SetRectangleCornerSize (x, 6); } },
        { 187, &bar, [] (PSHost& h, int x) { h.SetScrollbarRange (x, 0, 100); } },
        { 188, &bar, [] (PSHost& h, int x) { h.SetScrollbarVisibleSize (x, 20); } },
        { 189, &bar, [] (PSHost& h, int x) { h.SetScrollbarStepSize (x, 5); } },
        { 190, &bar, [] (PSHost& h, int x) { h.SetScrollbarPosition (x, 40); } },
        { 191, &bar, [] (PSHost& h, int x) { h.SetScrollbarThumbColor (x, 1, 2, 3, 255); } },
        { 192, &bar, [] (PSHost& h, int x) { h.SetScrollbarBackgroundColor (x, 1, 2, 3, 255); } },
        { 193, &bar, [] (PSHost& h, int x) { h.SetScrollbarThumbCornerSize (x, 2.0); } },
        { 224, &canvas, [] (PSHost& h, int x) { h.SetCanvasHighResolution (x, true); } },
    };
    PSComponent* const families[] { &ellipse, &line, &rectangle, &bar, &canvas };

    for (const auto& row : rows)
    {
        // Four handles are wrong for every slot: zero, a negative one, the deleted ellipse and the
        // knob. The loop adds the four other families, so each slot is tried with eight.
        std::vector<int> handles { 0, -1, gone, knob };
        for (auto* other : families)
            if (other != row.own)
                handles.push_back (other->GetHandle());

        // Taken anew for each row, because the previous row ended with a call that did change its
        // own control.
        const auto before = Picture (ellipse, line, rectangle, bar, canvas);
        for (const int handle : handles)
        {
            // Both numbers go into the trace, as the picture alone does not tell which of the many
            // combinations failed.
            SCOPED_TRACE ("slot " + std::to_string (row.slot) + ", handle " + std::to_string (handle));
            row.call (Host(), handle);
            EXPECT_EQ (Picture (ellipse, line, rectangle, bar, canvas), before);
        }

        // On its own kind the same call changes something.
        row.call (Host(), row.own->GetHandle());
        // Guards against an empty test. If the arguments happened to equal the current state, the
        // checks above would pass even for a slot that ignored the handle's type.
        EXPECT_NE (Picture (ellipse, line, rectangle, bar, canvas), before) << "slot " << row.slot;
    }
}

// The same rectangle is expected in two places, the control and the module's object, and after two
// different orders of calls.
TEST_F (PSHostShapesTest, LineBoundsAreWrittenIntoTheModulesObject)
{
    // The bounds are x, y, width and height of the box around both end points, widened on all
    // sides by a margin.
    struct Case { int x1, y1, x2, y2; float thickness; bool arrow; float headWidth; juce::Rectangle<int> bounds; };
    // The first row has margin 4 / 2 = 2, so x is 10 - 2 = 8, the width 100 + 2 * 2 = 104 and the
    // height 0 + 4 = 4. With an arrowhead 12 wide the margin is 6, giving 4, 4, 112, 12. Thickness
    // 5 gives 10 - 2.5 = 7.5, cut to 7, while the width keeps both halves: 100 + 5 = 105.
    const Case cases[] {
        { 10, 10, 110, 10, 4.0f, false, 0.0f, { 8, 8, 104, 4 } },
        { 10, 10, 10, 60, 4.0f, false, 0.0f, { 8, 8, 4, 54 } },
        // The margin is at least 1, and the arrowhead's half width while it is an arrow.
        { 10, 10, 110, 10, 1.0f, false, 0.0f, { 9, 9, 102, 2 } },
        { 10, 10, 110, 10, 0.0f, false, 0.0f, { 9, 9, 102, 2 } },
        { 10, 10, 110, 10, 4.0f, true, 12.0f, { 4, 4, 112, 12 } },
        { 10, 10, 110, 10, 4.0f, false, 12.0f, { 8, 8, 104, 4 } },
        // Points in any order; a half-pixel margin is cut off.
        { 110, 60, 10, 10, 5.0f, false, 0.0f, { 7, 7, 105, 55 } },
        // A negative thickness draws nothing and keeps the least margin.
        { 30, 40, 20, 10, -8.0f, false, 0.0f, { 19, 9, 12, 32 } },
    };
    for (const auto& c : cases)
    {
        // Built from the row's own numbers, so a failure can be matched to its row without
        // counting.
        SCOPED_TRACE (juce::String (c.x1) + "," + juce::String (c.y1) + "-" + juce::String (c.x2) + "," + juce::String (c.y2)
                      + " thickness " + juce::String (c.thickness) + (c.arrow ? " arrow " : " ") + juce::String (c.headWidth));
        TestModuleControl object;
        const int handle = Host().CreateLine (&object);
        // The points come last here, so the bounds are worked out with the margin already final.
        Host().SetLineArrowheadWidth (handle, c.headWidth);
        Host().SetLineArrow (handle, c.arrow);
        Host().SetLineThickness (handle, c.thickness);
        Host().SetLinePoints (handle, c.x1, c.y1, c.x2, c.y2);

        // The module's object holds four plain integers in the order x, y, width, height. They are
        // not left, top, right and bottom.
        EXPECT_EQ (juce::Rectangle<int> (object.lineBounds[0], object.lineBounds[1], object.lineBounds[2], object.lineBounds[3]), c.bounds);
        EXPECT_EQ (At<PSLine> (handle).getBounds(), c.bounds);

        // Setting the points one end at a time gives the same bounds.
        TestModuleControl other;
        // A second line with its own object, so nothing written for the first one can make this
        // check pass.
        const int second = Host().CreateLine (&other);
        Host().SetLineStart (second, c.x1, c.y1);
        // Here the points come before the arrowhead, the arrow flag and the thickness. The bounds
        // come out right only if those later calls recompute them and write them to the object
        // again.
        Host().SetLineEnd (second, c.x2, c.y2);
        Host().SetLineArrowheadWidth (second, c.headWidth);
        Host().SetLineArrow (second, c.arrow);
        Host().SetLineThickness (second, c.thickness);
        EXPECT_EQ (juce::Rectangle<int> (other.lineBounds[0], other.lineBounds[1], other.lineBounds[2], other.lineBounds[3]), c.bounds);
    }
}

// Calls made off the message thread must wait for it and then run in the order they were made. The
// arguments are chosen so that a different order would leave a different line.
TEST_F (PSHostShapesTest, LinePointsFromAnotherThreadArriveInOrderOnTheMessageThread)
{
    TestModuleControl object;
    const int handle = Host().CreateLine (&object);
    // Set on the message thread, so it applies at once. The later thickness of 10 has to replace
    // it.
    Host().SetLineThickness (handle, 2.0f);
    OffMessageThread ([&]
    {
        Host().SetLinePoints (handle, 0, 0, 50, 50);
        Host().SetLineEnd (handle, 300, 20);
        Host().SetLineThickness (handle, 10.0f);
    });
    auto& line = At<PSLine> (handle);
    // The other thread has made all its calls, yet the line still has its initial end point,
    // because nothing is applied before the message thread runs.
    EXPECT_EQ (line.GetX2(), 0);
    Tick();
    // The end of 300, 20 was set after the points that named 50, 50, so it must win.
    EXPECT_EQ (line.GetX2(), 300);
    EXPECT_EQ (line.GetY2(), 20);
    // The line runs from 0, 0 to 300, 20 and the final thickness of 10 gives a margin of 5: -5,
    // -5, 300 + 10 and 20 + 10. A margin of 1 would mean that the last thickness was not applied.
    EXPECT_EQ (juce::Rectangle<int> (object.lineBounds[0], object.lineBounds[1], object.lineBounds[2], object.lineBounds[3]),
               juce::Rectangle<int> (-5, -5, 310, 30));
}

// Seven colour slots share the same rule, so a table pairs each setter with the getter that reads
// its result back.
TEST_F (PSHostShapesTest, ColoursTakeTheLowEightBitsOfEachComponent)
{
    auto& ellipse = At<PSEllipse> (Host().CreateEllipse (nullptr));
    auto& line = At<PSLine> (Host().CreateLine (nullptr));
    auto& rectangle = At<PSRectangle> (Host().CreateRectangle (nullptr));
    auto& bar = At<PSScrollbar> (Host().CreateScrollbar (nullptr, true, true));
    // A scroll bar's colours are held by its look-and-feel and not by the bar, so they are looked
    // up there by colour id.
    const auto barColour = [&bar] (int id) { return bar.GetScrollbarLookAndFeel().findColour (id).getARGB(); };

    // The functions capture the controls by reference and fetch the handle when called, so a row
    // needs only the four components.
    struct Case { const char* what; std::function<void (int, int, int, int)> set; std::function<juce::uint32()> get; };
    const Case cases[] {
        { "rectangle fill", [&] (int r, int g, int b, int a) { Host().SetRectangleFillColor (rectangle.GetHandle(), r, g, b, a); }, [&] { return rectangle.GetFillColor(); } },
        { "rectangle outline", [&] (int r, int g, int b, int a) { Host().SetRectangleOutlineColor (rectangle.GetHandle(), r, g, b, a); }, [&] { return rectangle.GetOutlineColor(); } },
        { "ellipse fill", [&] (int r, int g, int b, int a) { Host().SetEllipseFillColor (ellipse.GetHandle(), r, g, b, a); }, [&] { return ellipse.GetFillColor(); } },
        { "ellipse outline", [&] (int r, int g, int b, int a) { Host().SetEllipseOutlineColor (ellipse.GetHandle(), r, g, b, a); }, [&] { return ellipse.GetOutlineColor(); } },
        { "line", [&] (int r, int g, int b, int a) { Host().SetLineColor (line.GetHandle(), r, g, b, a); }, [&] { return line.GetColor(); } },
        { "thumb", [&] (int r, int g, int b, int a) { Host().SetScrollbarThumbColor (bar.GetHandle(), r, g, b, a); }, [&] { return barColour (juce::ScrollBar::thumbColourId); } },
        { "track", [&] (int r, int g, int b, int a) { Host().SetScrollbarBackgroundColor (bar.GetHandle(), r, g, b, a); }, [&] { return barColour (juce::ScrollBar::backgroundColourId); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.set (255, 128, 0, 255);
        // The components are given as red, green, blue, alpha but packed with alpha first: ff, ff,
        // 80, 00.
        EXPECT_EQ (c.get(), 0xffff8000u);
        // Out-of-range components wrap and are not clamped. 300 is 0x12c and leaves 2c, -1 leaves
        // ff, and 256 leaves 00. Alpha 0 does not wipe the other three, so the result is
        // 0x002cff00, where clamping would give 0x00ff00ff.
        c.set (300, -1, 256, 0);
        EXPECT_EQ (c.get(), 0x002cff00u);
    }
}

// One bar goes through a chain of calls, each starting from what the one before left. A listener
// that records events shows whether any of them was reported back.
TEST_F (PSHostShapesTest, ScrollbarSlotsKeepTheVisibleRangeInsideAndTellTheModuleNothing)
{
    ShapeHostEventRecorder object;
    const int handle = Host().CreateScrollbar (&object, false, true);
    auto& bar = At<PSScrollbar> (handle);
    bar.setBounds (0, 0, 200, 16);

    // Start and length are those expected after the call, with the effects of all earlier steps
    // included. The steps cannot be reordered or run alone.
    struct Step { const char* what; std::function<void()> call; double start, length; };
    // Position 90 with size 20 would end at 110, so the start moves back to 80. Size 150 is cut to
    // the total of 100, which also pulls the start from 30 to 0. Range 50 to 60 keeps size 10 and
    // shifts the start up to 50, and 200 to 300 shifts it again. A negative size becomes 0.
    const Step steps[] {
        { "range", [&] { Host().SetScrollbarRange (handle, 0, 100); }, 0.0, 1.0 },
        { "size 20", [&] { Host().SetScrollbarVisibleSize (handle, 20); }, 0.0, 20.0 },
        { "to 90", [&] { Host().SetScrollbarPosition (handle, 90); }, 80.0, 20.0 },
        { "to -5", [&] { Host().SetScrollbarPosition (handle, -5); }, 0.0, 20.0 },
        { "to 30", [&] { Host().SetScrollbarPosition (handle, 30); }, 30.0, 20.0 },
        { "size 150", [&] { Host().SetScrollbarVisibleSize (handle, 150); }, 0.0, 100.0 },
        { "size 10", [&] { Host().SetScrollbarVisibleSize (handle, 10); }, 0.0, 10.0 },
        { "range 50..60", [&] { Host().SetScrollbarRange (handle, 50, 60); }, 50.0, 10.0 },
        { "range 200..300", [&] { Host().SetScrollbarRange (handle, 200, 300); }, 200.0, 10.0 },
        { "size -4", [&] { Host().SetScrollbarVisibleSize (handle, -4); }, 200.0, 0.0 },
    };
    for (const auto& step : steps)
    {
        step.call();
        // Exact comparison is fine, since all these values are whole numbers that a double holds
        // without rounding.
        EXPECT_EQ (bar.getCurrentRangeStart(), step.start) << step.what;
        EXPECT_EQ (bar.getCurrentRangeSize(), step.length) << step.what;
    }
    // A scroll bar tells its listeners through a posted message. Without delivering those first,
    // an empty list of events would prove nothing.
    DeliverPostedMessages();
    EXPECT_TRUE (object.events.empty());
    // The module's object has a field for the start as well. It is still 0 although the bar now
    // starts at 200, so the slots do not write it either.
    EXPECT_EQ (object.payload.scrollbarStart, 0);

    // An inverted range is empty at its minimum, with a line in the log.
    Host().SetScrollbarRange (handle, 50, 10);
    // The minimum wins when the two ends are the wrong way round: 50 and 10 give the empty range
    // 50 to 50.
    EXPECT_EQ (bar.getRangeLimit(), juce::Range<double> (50.0, 50.0));
    EXPECT_EQ (LogLinesStartingWith ("Scroll bar "), 1);

    Host().SetScrollbarThumbCornerSize (handle, -2.0);
    // A negative corner size is raised to 0. The slot takes a double and the look-and-feel holds a
    // float, and 6.5 below is exact in both.
    EXPECT_EQ (bar.GetScrollbarLookAndFeel().GetThumbCornerSize(), 0.0f);
    Host().SetScrollbarThumbCornerSize (handle, 6.5);
    EXPECT_EQ (bar.GetScrollbarLookAndFeel().GetThumbCornerSize(), 6.5f);
    Host().SetScrollbarStepSize (handle, 7);
    EXPECT_EQ (bar.getSingleStepSize(), 7.0);
}

// The canvas holds twice the pixels while its transform shows it at half scale, so its place on
// the panel stays the one the module asked for.
TEST_F (PSHostShapesTest, HighResolutionCanvasDoublesItsSizeAndDrawsAtHalfScale)
{
    const int handle = Host().CreateCanvas (nullptr, 60, 40);
    auto& canvas = At<PSCanvas> (handle);
    Host().SetCanvasHighResolution (handle, true);
    // Before a size call only the scale changed: the canvas shows at half its size.
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (0, 0, 60, 40));
    // getBounds ignores the transform and getBoundsInParent applies it: 60 x 40 at scale 0.5
    // covers 30 x 20. The module has to give the size again after switching.
    EXPECT_EQ (canvas.getBoundsInParent(), juce::Rectangle<int> (0, 0, 30, 20));

    Host().SetSize (handle, 100, 50);
    Host().SetPosition (handle, 10, 20);
    // Position and size are both doubled, because the transform scales the position too: 20 * 0.5
    // = 10 and 200 * 0.5 = 100. Doubling only the size would put the canvas at 5, 10.
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (20, 40, 200, 100));
    EXPECT_EQ (canvas.getBoundsInParent(), juce::Rectangle<int> (10, 20, 100, 50));

    // After switching back, size and position are given again, as they were after switching on.
    // With the scale at one, both kinds of bounds must agree.
    Host().SetCanvasHighResolution (handle, false);
    Host().SetSize (handle, 100, 50);
    Host().SetPosition (handle, 10, 20);
    EXPECT_EQ (canvas.getBoundsInParent(), juce::Rectangle<int> (10, 20, 100, 50));
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (10, 20, 100, 50));
}
