// The host object's ADSR envelope operations as a module calls them: what each does to an
// envelope, the order of calls from another thread, and that a handle naming no envelope
// changes nothing.
#include "controls/PSGuiADSREnvelope.h"
#include "controls/PSKnob.h"
#include "support/TestControls.h"
#include "support/WaitUntil.h"
#include <string>

namespace
{
    // One table row: a slot number for the failure trace and a call that takes its handle late, so
    // the same row serves for wrong handles and for the envelope itself.
    struct EnvelopeSlotCall
    {
        int slot;
        std::function<void (PSHost& host, int handle)> call;
    };

    // Everything an envelope operation can change, as text.
    juce::String EnvelopePicture (PSGuiEnvelope& envelope)
    {
        juce::String text;
        // The end point of each segment is included because ranges and skews have no getter here;
        // they show through where the segment ends are drawn.
        for (int i = 0; i < envelope.GetNumSegments(); ++i)
            text << "[" << envelope.GetSegmentTime (i) << " " << envelope.GetSegmentLevel (i) << " "
                 << envelope.GetSegmentEnd (i).toString() << "] ";
        // The marker appears in the text only while visible, which is how a progress call becomes
        // noticeable.
        text << (envelope.AreNodesVisible() ? "nodes " : "no nodes ") << juce::String::toHexString ((int) envelope.GetLineColor())
             << " " << envelope.GetLineThickness() << (envelope.GetMarker().isVisible() ? " marker" : "")
             << " skin " << envelope.GetSkin().GetId().ToText();
        return text;
    }
}

class PSHostEnvelopeTest : public ControlFixture
{
protected:
    // Makes the envelope through the host and finds it again by handle. The caller gets a
    // reference to a control that stays on the panel, so it must not be deleted while in use.
    PSGuiADSREnvelope& MakeEnvelope()
    {
        const int handle = Host().CreateADSREnvelope (&moduleControl);
        auto* envelope = dynamic_cast<PSGuiADSREnvelope*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (envelope, nullptr);
        // Segment ends are positions inside the control, so it needs a size before they can be
        // compared.
        envelope->setBounds (0, 0, 200, 100);
        return *envelope;
    }

    TestModuleControl moduleControl { "filterEnv", "Filter Envelope" };
};

TEST_F (PSHostEnvelopeTest, ANewEnvelopeHasTheFourDefaultSegmentsAndHiddenNodes)
{
    auto& envelope = MakeEnvelope();
    EXPECT_EQ (envelope.GetName(), "filterEnv");
    EXPECT_EQ (envelope.getParentComponent(), &Panel());
    // Ends the test on a wrong count, since the loop below reads four segments by index.
    ASSERT_EQ (envelope.GetNumSegments(), 4);
    // In order these are attack, decay, sustain and release: a rise to 1, a fall to 0.5, a hold at
    // that level and a fall to 0.
    const double times[] { 0.5, 0.5, 1.0, 0.5 }, levels[] { 1.0, 0.5, 0.5, 0.0 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (envelope.GetSegmentTime (i), times[i]);
        EXPECT_EQ (envelope.GetSegmentLevel (i), levels[i]);
    }
    // Four segments share three nodes. The sustain segment has none, so the last node, index 2,
    // belongs to segment 3. The attack node moves only sideways, while the decay node can also be
    // dragged up and down.
    ASSERT_EQ (envelope.GetNumNodes(), 3);
    EXPECT_FALSE (envelope.GetNode (0)->isVisible());
    EXPECT_FALSE (envelope.GetNode (0)->DragsVertically());
    EXPECT_TRUE (envelope.GetNode (1)->DragsVertically());
    EXPECT_EQ (envelope.GetNode (2)->GetSegmentIndex(), 3);
    EXPECT_TRUE (moduleControl.calls.empty());
}

TEST_F (PSHostEnvelopeTest, SettersReachTheirSegments)
{
    auto& envelope = MakeEnvelope();
    const int h = envelope.GetHandle();
    auto& host = Host();
    // The ranges come first because values are limited to them. The sustain of 1.5 is above the
    // default peak of 1 and is kept because the range was widened to 2.
    host.SetEnvelopeAttackRange (h, 0.0, 2.0);
    host.SetEnvelopeDecayRange (h, 0.0, 4.0);
    host.SetEnvelopeReleaseRange (h, 0.0, 8.0);
    host.SetEnvelopeSustainRange (h, 0.0, 2.0);
    host.SetEnvelopeAttack (h, 1.5);
    host.SetEnvelopeDecay (h, 3.0);
    host.SetEnvelopeSustain (h, 1.5);
    host.SetEnvelopeRelease (h, 9.0);
    EXPECT_EQ (envelope.GetSegmentTime (0), 1.5);
    EXPECT_EQ (envelope.GetSegmentTime (1), 3.0);
    EXPECT_EQ (envelope.GetSustainLevel(), 1.5);
    // The sustain level is stored as the level of segment 2, so both ways of reading it must
    // agree.
    EXPECT_EQ (envelope.GetSegmentLevel (2), 1.5);
    EXPECT_EQ (envelope.GetSegmentTime (3), 8.0) << "limited to the range";

    host.SetEnvelopeNodesVisible (h, true);
    EXPECT_TRUE (envelope.GetNode (1)->isVisible());
    // Parts are given as red, green, blue, alpha, while the stored colour has alpha on top. The
    // red 0x1ff keeps its low byte 0xff, giving ffff8040.
    host.SetEnvelopeLineColor (h, 0x1ff, 0x80, 0x40, 0xff);
    EXPECT_EQ (envelope.GetLineColor(), 0xffff8040u) << "the low 8 bits of each part";
    host.SetEnvelopeLineThickness (h, 2.5f);
    EXPECT_EQ (envelope.GetLineThickness(), 2.5f);

    // Skews: the attack end sits at u^(1/skew) of its range, skew = 1 / x.
    const float linear = envelope.GetSegmentEnd (0).x;
    // The attack of 1.5 in a range of 0 to 2 is u = 0.75. A skew argument of 2 means skew 0.5, so
    // the end moves to 0.75^2 = 0.5625 of its range, left of the linear place.
    host.SetEnvelopeAttackSkew (h, 2.0);
    EXPECT_LT (envelope.GetSegmentEnd (0).x, linear);
    // Zero has no reciprocal. The call is made to see that it leaves nothing behind: a following 1
    // must restore the exact linear position.
    host.SetEnvelopeAttackSkew (h, 0.0);
    host.SetEnvelopeAttackSkew (h, 1.0);
    EXPECT_EQ (envelope.GetSegmentEnd (0).x, linear);

    host.SetEnvelopeProgress (h, true, 1, 0.5);
    EXPECT_TRUE (envelope.GetMarker().isVisible());
    EXPECT_TRUE (moduleControl.calls.empty()) << "no slot calls the module back";
}

TEST_F (PSHostEnvelopeTest, CallsFromAnotherThreadArriveInTheirOrder)
{
    auto& envelope = MakeEnvelope();
    const int h = envelope.GetHandle();
    // Sends twenty decay values from 0.05 to 1.0 and then a sustain, none of which reach the
    // envelope until the messages are delivered.
    OffMessageThread ([&]
    {
        for (int i = 1; i <= 20; ++i)
            Host().SetEnvelopeDecay (h, i / 20.0);
        Host().SetEnvelopeSustain (h, 0.25);
    });
    // A call on the message thread waits behind those still on their way.
    Host().SetEnvelopeDecay (h, 0.125);
    // Still the default, although the last call was made on the message thread. Had it run at
    // once, the queued 1.0 would later have overwritten it.
    EXPECT_EQ (envelope.GetSegmentTime (1), 0.5);
    DeliverPostedMessages();
    // The value sent last wins, which proves that the 0.125 was applied after all twenty from the
    // other thread.
    EXPECT_EQ (envelope.GetSegmentTime (1), 0.125);
    EXPECT_EQ (envelope.GetSustainLevel(), 0.25);

    // With the queue empty there is no order to protect, so the value can be read back without
    // delivering messages.
    Host().SetEnvelopeDecay (h, 0.75);
    EXPECT_EQ (envelope.GetSegmentTime (1), 0.75) << "nothing waiting: at once";
}

TEST_F (PSHostEnvelopeTest, AHandleThatNamesNoEnvelopeChangesNothing)
{
    auto& envelope = MakeEnvelope();
    const int knobHandle = Host().CreateKnob (nullptr, 0.0, 1.0, 0.5);
    const int gone = Host().CreateADSREnvelope (nullptr);
    Host().DeleteControl (gone);

    // The lambdas below capture this pointer by value. It points at a string literal, so it stays
    // valid for as long as they run.
    const char* skinId = "00112233445566778899aabbccddeeff";
    const EnvelopeSlotCall rows[] {
        { 279, [] (PSHost& h, int x) { h.SetEnvelopeAttackRange (x, 0.0, 2.0); } },
        { 280, [] (PSHost& h, int x) { h.SetEnvelopeDecayRange (x, 0.0, 2.0); } },
        { 281, [] (PSHost& h, int x) { h.SetEnvelopeSustainRange (x, 0.0, 3.0); } },
        { 282, [] (PSHost& h, int x) { h.SetEnvelopeReleaseRange (x, 0.0, 5.0); } },
        { 283, [] (PSHost& h, int x) { h.SetEnvelopeAttack (x, 0.1); } },
        { 284, [] (PSHost& h, int x) { h.SetEnvelopeDecay (x, 0.1); } },
        { 285, [] (PSHost& h, int x) { h.SetEnvelopeSustain (x, 0.1); } },
        { 286, [] (PSHost& h, int x) { h.SetEnvelopeRelease (x, 0.1); } },
        { 287, [] (PSHost& h, int x) { h.SetEnvelopeNodesVisible (x, true); } },
        { 288, [] (PSHost& h, int x) { h.SetEnvelopeLineColor (x, 255, 128, 0, 255); } },
        { 289, [=] (PSHost& h, int x) { h.SetEnvelopeNodeSkin (x, skinId); } },
        { 290, [] (PSHost& h, int x) { h.SetEnvelopeLineThickness (x, 2.0f); } },
        { 291, [] (PSHost& h, int x) { h.SetEnvelopeAttackSkew (x, 2.0); } },
        { 292, [] (PSHost& h, int x) { h.SetEnvelopeDecaySkew (x, 2.0); } },
        { 293, [] (PSHost& h, int x) { h.SetEnvelopeSustainSkew (x, 2.0); } },
        { 294, [] (PSHost& h, int x) { h.SetEnvelopeReleaseSkew (x, 2.0); } },
        { 295, [] (PSHost& h, int x) { h.SetEnvelopeProgress (x, true, 1, 0.5); } },
        { 296, [=] (PSHost& h, int x) { h.SetEnvelopeMarkerSkin (x, skinId); } },
    };

    // Taken while the envelope still has its defaults, and used twice: it must match after every
    // wrong handle and must differ after the right one.
    const auto before = EnvelopePicture (envelope);
    for (const auto& row : rows)
    {
        // The knob's handle names an existing control, so it tests the type check; the other three
        // test the lookup.
        for (const int handle : { 0, -1, gone, knobHandle })
        {
            SCOPED_TRACE ("slot " + std::to_string (row.slot) + ", handle " + std::to_string (handle));
            row.call (Host(), handle);
            EXPECT_EQ (EnvelopePicture (envelope), before);
        }
    }
    // The same calls do change the envelope itself.
    for (const auto& row : rows)
        row.call (Host(), envelope.GetHandle());
    // Compared once, after the whole table has run on the envelope, so the rows are judged here as
    // a group.
    EXPECT_NE (EnvelopePicture (envelope), before);
}
