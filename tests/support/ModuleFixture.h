// Builds real processors that load a real module library, with the log captured.
#pragma once

#include <gtest/gtest.h>
#include <map>
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "support/ProbeModule.h"
#include "support/TestHome.h"
#include "ZenthaTestPaths.h"

// Reads what the shell writes into its log files from the moment it is made: the rest of
// the log running then and every log started since, oldest first, each line without its
// time stamp (banner lines as they are).
class LogCapture
{
public:
    LogCapture();

    juce::StringArray Lines() const;

    // Index of the first line starting with the text, or -1.
    int IndexOf (const juce::String& start) const;

private:
    // The size of each log already there: only what is written after it counts.
    std::map<juce::String, juce::int64> sizesAtStart;
};

// The shell's log started the way the first instance starts it, for tests that log
// without a processor; it ends with the settings store when this goes.
class ScopedShellLog
{
public:
    ScopedShellLog();
    ~ScopedShellLog();
};

// The module property store every instance shares: the user's data folder, then maker,
// product and "Settings".
juce::File PropertiesFile();

// A play head whose position the test sets before each block.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

class ModuleFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A processor started the way every deliverable starts it, loading the given library.
    // With no resource file named, a file that declares the host's level and nothing else.
    std::unique_ptr<PspluginAudioProcessor> MakeProcessor (const juce::String& modulePath = ZENTHA_PROBE_MODULE_PATH,
                                                           const juce::String& resourcePath = {});
    static juce::String MinimalResourceFile();
    static ProbeModule& Probe (PspluginAudioProcessor& processor);
    static PSHost& Host (PspluginAudioProcessor& processor) { return *processor.GetCore()->Host; }
    // How many times the probe recorded the event.
    static int CountEvents (const ProbeModule& probe, int event);

    void SetProbeApiLevel (int level);
    // Makes the probe's GetModule answer null.
    void SetProbeCreatesNothing (bool nothing);
    // Each test starts, and leaves the next one, without stored settings.
    static void RemoveStoredSettings();
    int ProbeFreedCount();

    LogCapture log;
    juce::DynamicLibrary probeLibrary;
};
