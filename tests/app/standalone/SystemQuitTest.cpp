// A quit the system asks for while modal dialogs are open: the dialogs are closed at once
// and the quit is asked again a moment later instead of ending the message loop under them.
#include <gtest/gtest.h>
#include "support/WaitUntil.h"
#include "app/standalone/PSStandaloneFilterApp.h"

namespace
{
    // Counts the requests and lets only the first one through: the second, with no dialog
    // left, would quit and end this test's own message loop.
    struct QuitCountingApp : PSStandaloneFilterApp
    {
        void systemRequestedQuit() override
        {
            if (++requests == 1)
                PSStandaloneFilterApp::systemRequestedQuit();
        }
        int requests = 0;
    };
}

TEST (SystemQuit, ClosesOpenModalDialogsFirstAndAsksAgainLater)
{
    QuitCountingApp app;
    auto& modal = *juce::ModalComponentManager::getInstance();
    juce::Component older, newer;
    older.enterModalState (false);
    newer.enterModalState (false);
    ASSERT_EQ (modal.getNumModalComponents(), 2);

    app.systemRequestedQuit();
    EXPECT_EQ (modal.getNumModalComponents(), 0);
    EXPECT_FALSE (older.isCurrentlyModal() || newer.isCurrentlyModal());
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());

    ASSERT_TRUE (WaitUntil ([&] { return app.requests == 2; }));
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
}
