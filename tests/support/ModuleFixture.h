// Builds real processors that load a real module library, with the log captured.
#pragma once

#include <gtest/gtest.h>
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/PspluginAudioProcessor.h"
#include "support/ProbeModule.h"

// Collects log lines while installed as JUCE's current logger.
class LogCapture : public juce::Logger
{
public:
    LogCapture()  { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        lines.add (message);
    }

    juce::StringArray Lines() const
    {
        const juce::ScopedLock sl (lock);
        return lines;
    }

    // Index of the first line starting with the text, or -1.
    int IndexOf (const juce::String& start) const;

private:
    juce::CriticalSection lock;
    juce::StringArray lines;
};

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
    std::unique_ptr<PspluginAudioProcessor> MakeProcessor (const juce::String& modulePath = ZENTHA_PROBE_MODULE_PATH);
    static ProbeModule& Probe (PspluginAudioProcessor& processor);
    static PSHost& Host (PspluginAudioProcessor& processor) { return *processor.GetCore()->Host; }

    void SetProbeApiLevel (int level);
    int ProbeFreedCount();

    LogCapture log;
    juce::DynamicLibrary probeLibrary;
};
