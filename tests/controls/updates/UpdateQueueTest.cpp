// The update queue: what waits, what replaces what, the order of application, updates of
// controls that are gone, and repaints of controls and of plain components.
#include "controls/updates/TSUpdaters.h"
#include "support/TestControls.h"
#include "support/WaitUntil.h"

namespace
{
    // An update that writes its label into a log when it applies to a live control.
    class LoggedUpdate : public TSUpdaterBase
    {
    public:
        LoggedUpdate (PSComponent* control, int updateKind, const juce::String& updateLabel, juce::StringArray& updateLog,
                      std::function<void()> whenApplied = {})
            : TSUpdaterBase (control), kind (updateKind), label (updateLabel), log (updateLog), onApply (std::move (whenApplied)) {}

        ~LoggedUpdate() override { log.add ("~" + label); }

        int GetType() const override { return kind; }
        bool Apply() override
        {
            log.add (GetTarget() != nullptr ? label : "(gone) " + label);
            if (onApply)
                onApply();
            return true;
        }

    private:
        int kind;
        juce::String label;
        juce::StringArray& log;
        std::function<void()> onApply;
    };

    // Stands in for a component's cached image to see which areas are repainted.
    struct RepaintRecorder : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                           { areas.push_back ({ -1, -1, -1, -1 }); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return true; }
        void releaseResources() override {}

        std::vector<juce::Rectangle<int>> areas;
    };

    const juce::Rectangle<int> whole { -1, -1, -1, -1 };

    RepaintRecorder& RecordRepaints (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder();
        component.setCachedComponentImage (recorder);
        // Installing it repaints the component.
        recorder->areas.clear();
        return *recorder;
    }

    juce::StringArray Applied (const juce::StringArray& log)
    {
        juce::StringArray applied;
        for (const auto& line : log)
            if (! line.startsWith ("~"))
                applied.add (line);
        return applied;
    }
}

class UpdateQueueTest : public ControlFixture {};

TEST_F (UpdateQueueTest, AnUpdateReplacesOnlyAWaitingOneOfItsOwnKindForItsOwnControl)
{
    auto& one = MakeControl();
    auto& two = MakeControl();
    juce::StringArray log;
    const auto add = [&] (PSComponent& control, int kind, const char* label) {
        OffMessageThread ([&] { Queue().AddUpdater (std::make_unique<LoggedUpdate> (&control, kind, label, log)); });
    };

    add (one, 100, "A");
    add (two, 100, "B");
    add (one, 101, "C");
    add (one, 100, "D");
    EXPECT_EQ (log, juce::StringArray { "~A" });
    EXPECT_EQ (Queue().GetNumPending(), 3);

    Tick();
    // The newer update of a pair goes to the end, behind everything queued before it.
    EXPECT_EQ (Applied (log), (juce::StringArray { "B", "C", "D" }));
    EXPECT_EQ (Queue().GetNumPending(), 0);
}

TEST_F (UpdateQueueTest, ShowingMovingEnablingAndRepaintingOneControlAreAllKept)
{
    auto& control = MakeControl();
    control.setVisible (false);
    auto& recorder = RecordRepaints (control);

    OffMessageThread ([&] {
        control.SetVisibleThreadSafe (true);
        control.SetPosition (5, 6);
        control.SetEnabledThreadSafe (false);
        control.RepaintThreadSafe ({ 1, 2, 3, 4 }, false);
        control.SetValueThreadSafe (40.0, true, false, false);
    });
    EXPECT_EQ (Queue().GetNumPending(), 5);

    Tick();
    EXPECT_TRUE (control.isVisible());
    EXPECT_EQ (control.getPosition(), juce::Point<int> (5, 6));
    EXPECT_FALSE (control.isEnabled());
    EXPECT_NE (std::find (recorder.areas.begin(), recorder.areas.end(), juce::Rectangle<int> (1, 2, 3, 4)), recorder.areas.end());
    EXPECT_EQ (control.shownValue, 40.0);
}

TEST_F (UpdateQueueTest, OnlyTheLatestValueOfAControlIsApplied)
{
    TestModuleControl module;
    auto& control = MakeControl (&module);
    OffMessageThread ([&] {
        for (int i = 1; i <= 1000; ++i)
            control.SetValueThreadSafe (i / 10.0, true, true, false);
    });
    EXPECT_EQ (Queue().GetNumPending(), 1);

    Tick();
    ASSERT_EQ (control.setValueCalls.size(), 1u);
    EXPECT_EQ (control.setValueCalls[0].value, 100.0);
    EXPECT_EQ (module.Count ("ValueChanged"), 1);
}

TEST_F (UpdateQueueTest, PropertiesOfOneControlWaitOnePerName)
{
    auto& control = MakeControl();
    OffMessageThread ([&] {
        for (const auto* name : { "c.ctrl1.x", "c.ctrl1.y", "c.ctrl2.x", "c.ctrl1.x" })
            control.SetDoublePropertyValueThreadSafe ((double) juce::String (name).hashCode(), name, true, false);
    });
    Tick();
    ASSERT_EQ (control.properties.size(), 3u);
    EXPECT_EQ (control.properties[0].first, "c.ctrl1.y");
    EXPECT_EQ (control.properties[1].first, "c.ctrl2.x");
    EXPECT_EQ (control.properties[2].first, "c.ctrl1.x");
}

TEST_F (UpdateQueueTest, RepaintsJoinPerComponentAndCoverEveryArea)
{
    auto& control = MakeControl();
    auto& recorder = RecordRepaints (control);
    juce::Component first, second;

    OffMessageThread ([&] {
        control.RepaintThreadSafe ({ 1, 1, 2, 2 }, false);
        control.RepaintThreadSafe ({ 5, 5, 2, 2 }, false);
        Queue().AddUpdater (std::make_unique<TSRepainter> (&first, juce::Rectangle<int> (0, 0, 4, 4)));
        Queue().AddUpdater (std::make_unique<TSRepainter> (&second, juce::Rectangle<int> (0, 0, 4, 4)));
        Queue().AddUpdater (std::make_unique<TSRepainter> (&first, juce::Rectangle<int> (2, 2, 4, 4)));
    });
    // One waiting repaint for the control and one for each plain component.
    EXPECT_EQ (Queue().GetNumPending(), 3);

    Tick();
    EXPECT_EQ (recorder.areas, std::vector<juce::Rectangle<int>> { juce::Rectangle<int> (1, 1, 6, 6) });

    // A repaint of the whole control swallows any part of it.
    recorder.areas.clear();
    control.RepaintThreadSafe ({ 1, 1, 2, 2 }, true);
    control.RepaintThreadSafe ({}, true);
    control.RepaintThreadSafe ({ 3, 3, 2, 2 }, true);
    Tick();
    EXPECT_EQ (recorder.areas, std::vector<juce::Rectangle<int>> { whole });
}

TEST_F (UpdateQueueTest, ARepaintAreaOfZeroSizeMeansTheWholeControl)
{
    auto& control = MakeControl();
    auto& recorder = RecordRepaints (control);

    struct Case { juce::Rectangle<int> asked; std::vector<juce::Rectangle<int>> repainted; };
    const Case cases[] {
        { {}, { whole } },
        { { 0, 0, 0, 5 }, {} },
        { { 2, 3, 4, 5 }, { { 2, 3, 4, 5 } } },
    };
    for (const auto& c : cases)
    {
        recorder.areas.clear();
        OffMessageThread ([&] { control.RepaintThreadSafe (c.asked, false); });
        Tick();
        EXPECT_EQ (recorder.areas, c.repainted) << c.asked.toString();
    }

    // At once on the message thread only while the control shows; nothing is queued.
    recorder.areas.clear();
    control.RepaintThreadSafe ({}, false);
    EXPECT_TRUE (recorder.areas.empty());
    EXPECT_EQ (Queue().GetNumPending(), 0);
}

TEST_F (UpdateQueueTest, PlainComponentsRepaintWhileTheyShow)
{
    juce::Component window;
    window.setBounds (0, 0, 100, 100);
    juce::Component shown, hidden;
    for (auto* child : { &shown, &hidden })
    {
        child->setBounds (0, 0, 50, 50);
        window.addAndMakeVisible (child);
    }
    hidden.setVisible (false);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (shown.isShowing());
    auto& shownRecorder = RecordRepaints (shown);
    auto& hiddenRecorder = RecordRepaints (hidden);

    auto deleted = std::make_unique<juce::Component>();
    OffMessageThread ([&] {
        Queue().AddUpdater (std::make_unique<TSRepainter> (&shown, juce::Rectangle<int> (1, 2, 3, 4)));
        Queue().AddUpdater (std::make_unique<TSRepainter> (&hidden, juce::Rectangle<int> (1, 2, 3, 4)));
        Queue().AddUpdater (std::make_unique<TSRepainter> (deleted.get(), juce::Rectangle<int> (1, 2, 3, 4)));
        Queue().AddUpdater (std::make_unique<TSRepainter> ((juce::Component*) nullptr, juce::Rectangle<int> (1, 2, 3, 4)));
    });
    deleted.reset();
    Tick();

    EXPECT_EQ (shownRecorder.areas, std::vector<juce::Rectangle<int>> { juce::Rectangle<int> (1, 2, 3, 4) });
    EXPECT_TRUE (hiddenRecorder.areas.empty());
    window.removeFromDesktop();
}

TEST_F (UpdateQueueTest, UpdatesOfADeletedControlAreDroppedAndTheOthersApplied)
{
    auto* doomed = &MakeControl();
    auto& kept = MakeControl();
    juce::StringArray log;
    OffMessageThread ([&] {
        Queue().AddUpdater (std::make_unique<LoggedUpdate> (doomed, 100, "doomed", log));
        doomed->SetValueThreadSafe (10.0, true, false, false);
        kept.SetValueThreadSafe (20.0, true, false, false);
    });

    delete doomed;
    Tick();
    EXPECT_EQ (Applied (log), juce::StringArray { "(gone) doomed" });
    EXPECT_EQ (kept.shownValue, 20.0);
}

TEST_F (UpdateQueueTest, AnUpdateQueuedWhileATickAppliesWaitsForTheNextTick)
{
    auto& control = MakeControl();
    juce::StringArray log;
    Queue().AddUpdater (std::make_unique<LoggedUpdate> (&control, 100, "first", log, [&] {
        Queue().AddUpdater (std::make_unique<LoggedUpdate> (&control, 101, "second", log));
    }));

    Tick();
    EXPECT_EQ (Applied (log), juce::StringArray { "first" });
    EXPECT_EQ (Queue().GetNumPending(), 1);
    Tick();
    EXPECT_EQ (Applied (log), (juce::StringArray { "first", "second" }));
}

TEST_F (UpdateQueueTest, TheTimerAppliesWhatAnotherThreadQueued)
{
    auto& control = MakeControl();
    control.setVisible (false);
    OffMessageThread ([&] {
        control.SetValueThreadSafe (10.0, true, false, false);
        control.SetVisibleThreadSafe (true);
        control.SetValueThreadSafe (30.0, true, false, false);
        control.SetPosition (7, 8);
    });

    WaitUntil ([&] { return Queue().GetNumPending() == 0; });

    // Everything in one tick: the queue was emptied at once and nothing was left for later.
    EXPECT_EQ (Queue().GetNumPending(), 0);
    EXPECT_TRUE (control.isVisible());
    EXPECT_EQ (control.getPosition(), juce::Point<int> (7, 8));
    ASSERT_EQ (control.setValueCalls.size(), 1u);
    EXPECT_EQ (control.setValueCalls[0].value, 30.0);
}

TEST_F (UpdateQueueTest, ATickAndAnotherThreadQueueingAtTheSameTimeLoseNothing)
{
    TestModuleControl module;
    auto& control = MakeControl (&module);
    auto& other = MakeControl();
    constexpr int changes = 2000;
    std::atomic<bool> done { false };

    std::thread audio ([&] {
        for (int i = 1; i <= changes; ++i)
        {
            control.SetValueThreadSafe (i / 100.0, true, true, false);
            other.SetVisibleThreadSafe (i % 2 == 0);
            other.SetPosition (i % 7, 0);
        }
        done = true;
    });
    while (! done)
        Tick();
    audio.join();
    Tick();

    // Whatever the ticks caught on the way, the last state of each kind arrived.
    EXPECT_EQ (control.shownValue, changes / 100.0);
    EXPECT_EQ (module.calls.back().value, changes / 100.0);
    EXPECT_LE (module.Count ("ValueChanged"), changes);
    EXPECT_TRUE (other.isVisible());
    EXPECT_EQ (other.getX(), changes % 7);
    EXPECT_EQ (Queue().GetNumPending(), 0);
}

TEST (UpdateQueue, UpdatesStillWaitingWhenTheQueueGoesAreNeverApplied)
{
    juce::StringArray log;
    {
        ThreadSafeTessaryComponentManager queue;
        queue.AddUpdater (std::make_unique<LoggedUpdate> (nullptr, 100, "waiting", log));
        queue.AddUpdater (nullptr);
        EXPECT_EQ (queue.GetNumPending(), 1);
    }
    EXPECT_EQ (log, juce::StringArray { "~waiting" });
}

// An update that runs the queue again (a preset load flushing what waits before it) must
// not pull newer updates in ahead of itself: they apply after it, at the next tick.
TEST_F (UpdateQueueTest, AnUpdateThatRunsTheQueueAgainLeavesNewerOnesForLater)
{
    auto& control = MakeControl();
    juce::StringArray log;
    Queue().AddUpdater (std::make_unique<LoggedUpdate> (&control, 100, "first", log, [&] {
        Queue().AddUpdater (std::make_unique<LoggedUpdate> (&control, 101, "newer", log));
        Queue().timerCallback();
        log.add ("first done");
    }));

    Tick();
    EXPECT_EQ (Applied (log), (juce::StringArray { "first", "first done" }));
    Tick();
    EXPECT_EQ (Applied (log), (juce::StringArray { "first", "first done", "newer" }));
}

// A thread that must see what it queued applied (a host saving its state right after it
// moved parameters) waits for the message thread; on the message thread it applies at once.
TEST_F (UpdateQueueTest, AThreadWaitsUntilWhatItQueuedHasApplied)
{
    auto& control = MakeControl();
    juce::StringArray log;
    std::atomic<bool> waited { false }, applied { false };
    std::thread host ([&] {
        Queue().AddUpdater (std::make_unique<LoggedUpdate> (&control, 100, "moved", log));
        waited = Queue().ApplyWaitingUpdates (10000);
        applied = log.contains ("moved");
    });
    while (! waited)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    host.join();
    EXPECT_TRUE (applied);

    Queue().AddUpdater (std::make_unique<LoggedUpdate> (&control, 100, "here", log));
    EXPECT_TRUE (Queue().ApplyWaitingUpdates (0));
    EXPECT_TRUE (log.contains ("here"));
}

// Nothing to wait for: a host saving its state while the message thread is busy elsewhere
// is not held up. An update still applying is waited for, though the list is empty then.
TEST_F (UpdateQueueTest, AWaitReturnsAtOnceOnlyWhenNothingIsWaitingOrApplying)
{
    bool nothingWaiting = false;
    // The message thread only joins the thread, as if it were busy elsewhere.
    OffMessageThread ([&] { nothingWaiting = Queue().ApplyWaitingUpdates (100); });
    EXPECT_TRUE (nothingWaiting);

    auto& control = MakeControl();
    juce::StringArray log;
    bool waitedDuringApply = true;
    Queue().AddUpdater (std::make_unique<LoggedUpdate> (&control, 100, "applying", log, [&] {
        OffMessageThread ([&] { waitedDuringApply = Queue().ApplyWaitingUpdates (100); });
    }));
    Tick();
    EXPECT_EQ (Applied (log), (juce::StringArray { "applying" }));
    EXPECT_FALSE (waitedDuringApply);
}

TEST_F (UpdateQueueTest, AWaitForABusyMessageThreadEndsAfterItsTime)
{
    auto& control = MakeControl();
    juce::StringArray log;
    bool waited = true;
    // The message thread only joins the thread, as if it were busy elsewhere.
    OffMessageThread ([&] {
        Queue().AddUpdater (std::make_unique<LoggedUpdate> (&control, 100, "late", log));
        waited = Queue().ApplyWaitingUpdates (100);
    });
    EXPECT_FALSE (waited);
    EXPECT_TRUE (Applied (log).isEmpty());
    // Nothing is lost: the update applies when the message thread comes.
    EXPECT_TRUE (WaitUntil ([&] { return Applied (log).contains ("late"); }));
}
