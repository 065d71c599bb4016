// The "Cables" settings page: it opens showing the stored settings and its edits reach the
// settings store and the cables of its own instance at once.
#include "support/CableFixture.h"
#include "app/preferences/CablePrefPage.h"

// Changes the settings store that all tests of the process share, so it saves the cable settings
// first and puts them back at the end. Constructor and destructor do this, which places the start
// values before SetUp and the restoring after TearDown, also when an assertion ended the test
// early.
class CablePrefPageTest : public CableFixture
{
protected:
    CablePrefPageTest()
    {
        // Saved before the assignments below overwrite them. The values must stand in the order of
        // the struct's members.
        auto* settings = PSPrefs::GetInstance();
        stored = { settings->Antensity, settings->CableThickness, settings->b3DCables, settings->TransButCurJack,
                   settings->CablesMoveAway };
        settings->Antensity = 0.5;
        settings->CableThickness = 1.0;
        settings->b3DCables = true;
        settings->TransButCurJack = true;
    }

    ~CablePrefPageTest() override
    {
        auto* settings = PSPrefs::GetInstance();
        settings->Antensity = stored.Antensity;
        settings->CableThickness = stored.CableThickness;
        settings->b3DCables = stored.b3DCables;
        settings->TransButCurJack = stored.TransButCurJack;
        settings->CablesMoveAway = stored.CablesMoveAway;
    }

    // The click is only posted, so the message loop runs for 20 ms to deliver it before the caller
    // checks the result.
    static void Click (juce::Button& button) { button.triggerClick(); juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    struct StoredCableSettings { double Antensity, CableThickness; bool b3DCables, TransButCurJack, CablesMoveAway; };
    StoredCableSettings stored {};
};

TEST_F (CablePrefPageTest, WithTheAnimationOffThePageOpensWithItsSpeedDimmed)
{
    // Zero is how the store says that the animation is off. It has to be set before the page is
    // built, which reads it on opening.
    PSPrefs::GetInstance()->Antensity = 0.0;
    CablePrefPage page (core);
    EXPECT_EQ (page.getWidth(), CablePrefPage::Width);
    EXPECT_FALSE (page.showSignalAnimation.getToggleState());
    EXPECT_FALSE (page.signalAnimation.isEnabled());
    // The slider does not show the stored 0.0 but rests at 0.1.
    EXPECT_DOUBLE_EQ (page.signalAnimation.getValue(), 0.1);
    EXPECT_FALSE (page.speedLabel.isEnabled());
    EXPECT_TRUE (page.allButHoverJack.getToggleState());
    EXPECT_FALSE (page.allCables.getToggleState());
}

TEST_F (CablePrefPageTest, TheSignalToggleStopsTheDotsAndRestoresTheSlidersLevel)
{
    CablePrefPage page (core);
    // The synchronous notification runs the page's handler inside this call, so the store can be
    // checked on the next line.
    page.signalAnimation.setValue (0.8, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (PSPrefs::GetInstance()->Antensity, 0.8);
    EXPECT_EQ (Cables().GetCablePrefs().dotEmitInterval, 810);

    Click (page.showSignalAnimation);
    // Switching off overwrites the stored level with 0.0; the 0.8 survives in the disabled slider
    // and is stored again by the second click.
    EXPECT_DOUBLE_EQ (PSPrefs::GetInstance()->Antensity, 0.0);
    EXPECT_FALSE (Cables().isTimerRunning (CableMgr::DotEmitTimer));
    EXPECT_FALSE (page.signalAnimation.isEnabled());

    Click (page.showSignalAnimation);
    EXPECT_DOUBLE_EQ (PSPrefs::GetInstance()->Antensity, 0.8);
    EXPECT_TRUE (Cables().isTimerRunning (CableMgr::DotEmitTimer));
    EXPECT_TRUE (page.speedLabel.isEnabled());
}

TEST_F (CablePrefPageTest, LookSettingsReachTheStoreAndTheCablesAtOnce)
{
    auto& out = MakeJack ("out", 0, { 0, 100, 40, 40 });
    auto& in = MakeJack ("in", 1, { 300, 100, 40, 40 });
    auto* cable = Connect (out, in);
    // Makes sure there is a back to lose, or the check after the 3D click would prove nothing.
    ASSERT_FALSE (cable->GetBack().isEmpty());
    CablePrefPage page (core);

    page.cableThickness.setValue (0.5, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (PSPrefs::GetInstance()->CableThickness, 0.5);
    // The cable existed before the page did, and half thickness has to reach it without a
    // reconnection: 0.5 gives a width of 5.
    EXPECT_FLOAT_EQ (cable->GetWidth(), 5.0f);

    Click (page.cables3D);
    EXPECT_FALSE (PSPrefs::GetInstance()->b3DCables);
    EXPECT_TRUE (cable->GetBack().isEmpty());

    // This choice is the opposite of allButHoverJack, so ticking it stores false, both in the
    // settings and in the instance's own copy.
    Click (page.allCables);
    EXPECT_FALSE (PSPrefs::GetInstance()->TransButCurJack);
    EXPECT_FALSE (Cables().GetCablePrefs().TransButCurJack);

    Click (page.moveCablesAway);
    EXPECT_TRUE (Cables().GetCablePrefs().CablesMoveAway);
}
