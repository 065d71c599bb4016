// JUCE's leak detector, on in Debug builds, reports at exit every object of a counted class
// still alive when that class's count is torn down. A program that has shown the demo's
// panel, drawn its text and played a note must quit with no report: neither from the shell
// (fonts or looks kept past JUCE's shutdown) nor from the demo module's own copy of JUCE
// when its library is let go.
#include "support/DemoEditorFixture.h"
#include "support/DemoNotes.h"

// The program run by the check below, in a process of its own; in the suite it is one more
// test of the panel.
class ExitLeakScenario : public DemoEditorFixture {};

TEST_F (ExitLeakScenario, ShowsTheDemoPanelPlaysANoteAndQuits)
{
    const auto note = DemoNotes::HeldNote (*processor, 60);
    EXPECT_GT (DemoNotes::RisingZeroCrossings (note), 0);
    DeliverPostedMessages();
    CaptureComponent (*editor, "exit-leak-scenario.png");
}

TEST (ExitLeakReports, NoneWhenTheProgramQuitsAfterShowingTheDemoPanel)
{
   #if JUCE_CHECK_MEMORY_LEAKS
    juce::ChildProcess program;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    ASSERT_TRUE (program.start (juce::StringArray { self, "--gtest_filter=ExitLeakScenario.*" },
                                juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = program.readAllProcessOutput();
    // The output can end before the process has: its exit code is only known after.
    ASSERT_TRUE (program.waitForProcessToFinish (60000)) << output;
    EXPECT_EQ (program.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
    EXPECT_FALSE (output.contains ("Leaked objects detected")) << output;
   #else
    GTEST_SKIP() << "JUCE's leak detector is on in Debug builds only";
   #endif
}
