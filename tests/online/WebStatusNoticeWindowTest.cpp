// The status strip: which broadcasts fade it in, what it says, how the dots move and when
// it fades out; it always tells the latest work, never a text left from earlier.
#include "support/ComponentCapture.h"
#include "support/OnlineFixture.h"
#include "online/status/WebStatusNoticeWindow.h"

// Drives a status strip by hand: tests pass broadcast texts to its listener callback and fire its
// two timers by id, so texts, dots and hiding are checked without waiting for real time. Each test
// gets a new client and a new strip built on that client, in that order. Only one test goes
// through the real broadcasts, and therefore has to wait for them. The drawing test compares
// snapshots pixel by pixel against the background colour.
class WebStatusNoticeWindowTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        // The client has to exist first, because the strip is constructed from it.
        MakeClient();
        strip = std::make_unique<WebStatusNoticeWindow> (*client);
        // The drawing test depends on this size: it scans 16 rows and looks for coloured dots up
        // to x = 200.
        strip->setBounds (0, 0, 600, 16);
    }

    // Drops the strip here, while the fixture object and the client it was built on are still
    // there.
    void TearDown() override { strip.reset(); }

    // What the hide timer does when its 6 s are up.
    void HideTimerFires() { strip->timerCallback (WebStatusNoticeWindow::HideTimerId); }
    void DotsTick()       { strip->timerCallback (WebStatusNoticeWindow::DotsTimerId); }
    bool Dots() const     { return strip->isTimerRunning (WebStatusNoticeWindow::DotsTimerId); }
    bool Hiding() const   { return strip->isTimerRunning (WebStatusNoticeWindow::HideTimerId); }

    std::unique_ptr<WebStatusNoticeWindow> strip;
};

TEST_F (WebStatusNoticeWindowTest, StartsHiddenOpaqueAndLetsClicksThrough)
{
    EXPECT_FALSE (strip->isVisible());
    EXPECT_TRUE (strip->isOpaque());
    // Both start as true, so the call itself has to clear them for the checks to pass.
    bool children = true, self = true;
    strip->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST_F (WebStatusNoticeWindowTest, EachMessageSetsItsTextAndKind)
{
    struct Row { const char* message; juce::String text; bool visible, dots, hiding; };
    // "saved_preset" is the one row where both timers run: the dots move although the strip is
    // already due to hide.
    const Row rows[] {
        { "refreshing_from_server", "Syncing With Server..", true, true, false },
        { "catalog_getInfo", "Syncing With Server..", true, true, false },
        { "downloading_image", "Downloading Images", true, true, false },
        { "downloading_sound", "Downloading Sound", true, true, false },
        { "saved_preset", "Saved", true, true, true },
        // Final messages do not show a hidden strip.
        { "catalog_getInfo_fail", "Failed To Sync With The Server..", false, false, true },
        { "no_internet", WebStatusNoticeWindow::NoInternetText, false, false, true },
    };
    for (const auto& row : rows)
    {
        // Each row needs a hidden strip without timers. With the strip of the row before, a final
        // message would find it visible and the expected false would not hold. The old strip goes
        // before SetUp calls MakeClient again.
        strip.reset();
        SetUp();
        strip->actionListenerCallback (row.message);
        EXPECT_EQ (strip->GetText(), row.text) << row.message;
        EXPECT_EQ (strip->isVisible(), row.visible) << row.message;
        EXPECT_EQ (Dots(), row.dots) << row.message;
        EXPECT_EQ (Hiding(), row.hiding) << row.message;
    }
}

TEST_F (WebStatusNoticeWindowTest, BusyWorkMovesTheDotsUntilAFinalMessageThenHides)
{
    strip->actionListenerCallback ("refreshing_from_server");
    for (int i = 0; i < 3; ++i)
        DotsTick();
    // A second busy message keeps the dots where they are.
    strip->actionListenerCallback ("catalog_getInfo");
    EXPECT_EQ (strip->GetDots(), 3);
    // From 3 the five ticks give 4, 5, 6, 7 and 0.
    for (int i = 0; i < 5; ++i)
        DotsTick();
    EXPECT_EQ (strip->GetDots(), 0);    // 7 is the last, then 0 again

    // A final message stops the dots at once but leaves the strip on show until the hide timer
    // fires.
    strip->actionListenerCallback ("done");
    EXPECT_FALSE (Dots());
    EXPECT_TRUE (Hiding());
    EXPECT_TRUE (strip->isVisible());
    // Busy work in the 6 s starts the dots again, but the strip still hides on time.
    strip->actionListenerCallback ("downloading_image");
    EXPECT_TRUE (Dots());
    EXPECT_TRUE (Hiding());
    HideTimerFires();
    EXPECT_FALSE (strip->isVisible());
    EXPECT_FALSE (Dots());
    EXPECT_FALSE (Hiding());
}

TEST_F (WebStatusNoticeWindowTest, ARepeatIsIgnoredUntilTheStripHasHidden)
{
    strip->actionListenerCallback ("saved_preset");
    DotsTick();
    strip->actionListenerCallback ("saved_preset");
    // One tick was made before the repeat, so a count of 1 shows that the repeat did not set the
    // dots back.
    EXPECT_EQ (strip->GetDots(), 1);

    HideTimerFires();
    // Without a hidden strip here, the visibility check after the third message would prove
    // nothing.
    ASSERT_FALSE (strip->isVisible());
    strip->actionListenerCallback ("saved_preset");
    EXPECT_TRUE (strip->isVisible());
    EXPECT_EQ (strip->GetText(), "Saved");
}

TEST_F (WebStatusNoticeWindowTest, AfterSavedHasFadedTheCatalogueWorkSaysSyncing)
{
    strip->actionListenerCallback ("saved_preset");
    HideTimerFires();
    strip->actionListenerCallback ("catalog_getInfo");
    EXPECT_TRUE (strip->isVisible());
    EXPECT_EQ (strip->GetText(), WebStatusNoticeWindow::SyncingText);
}

TEST_F (WebStatusNoticeWindowTest, ArrivesThroughTheClientsBroadcasts)
{
    // Action messages are delivered asynchronously, so the text is waited for. The second one is
    // sent by the catalogue, which shows that the strip hears both senders.
    client->sendActionMessage ("downloading_sound");
    ASSERT_TRUE (WaitUntil ([&] { return strip->GetText() == "Downloading Sound"; }));
    client->GetCatalog().sendActionMessage ("catalog_getInfo_fail");
    ASSERT_TRUE (WaitUntil ([&] { return strip->GetText() == "Failed To Sync With The Server.."; }));
}

TEST_F (WebStatusNoticeWindowTest, DrawsTheTextWithItsDotsAndNoTextWhenTooNarrow)
{
    const juce::Colour background (0xFF141414);
    // Counts each pixel that differs from the background at all, so softened letter edges count
    // too.
    const auto countText = [&] (const juce::Image& picture)
    {
        int count = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                count += picture.getPixelAt (x, y) != background ? 1 : 0;
        return count;
    };

    strip->actionListenerCallback ("refreshing_from_server");
    // The strip fades in, so full opacity is set by hand instead of being waited for.
    strip->setAlpha (1.0f);
    const auto plain = strip->createComponentSnapshot (strip->getLocalBounds());
    for (int i = 0; i < 7; ++i)
        DotsTick();
    ASSERT_TRUE (ScreenshotFolder().createDirectory());
    const auto dotted = CaptureComponent (*strip, "status-strip.png");
    EXPECT_EQ (plain.getPixelAt (0, 0), background);
    // Nothing drawn in the first 5 pixels, the text after them, the dots making it longer.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (plain.getPixelAt (x, y), background);
    EXPECT_GT (countText (plain), 0);
    EXPECT_GT (countText (dotted), countText (plain));
    bool teal = false;
    // Green above 100 with red below 100 rules out white and grey, where the two are equal. The
    // scan stops at the first match.
    for (int x = 5; x < 200 && ! teal; ++x)
        for (int y = 0; y < 16 && ! teal; ++y)
            teal = dotted.getPixelAt (x, y).getGreen() > 100 && dotted.getPixelAt (x, y).getRed() < 100;
    EXPECT_TRUE (teal);

    // A width of 4 is less than the 5 empty pixels on the left, so no room for text remains.
    strip->setSize (4, 16);
    EXPECT_EQ (countText (strip->createComponentSnapshot (strip->getLocalBounds())), 0);
}
