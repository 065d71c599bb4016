// The process-wide settings of the instrument, shared by every instance.
#pragma once

#include <juce_events/juce_events.h>
#include "ProductOptions.h"

class PSPrefs : public juce::ActionBroadcaster
{
public:
    // The instance, created on first use; does not count a user.
    static PSPrefs* GetInstance();
    // Counts one more user (each processor is one), creating the instance when absent.
    static void AddRef();
    // Counts one user less; the last one deletes the instance.
    static void Release();
    static int GetUserCount();

    void SetProductIdentity (const juce::String& displayName, const juce::String& version);

    juce::String DisplayName;
    juce::String Version;
    juce::String PresetFileSuffix { "preset" };
    ProductOptions Options;

    bool LoggingOn = true;
    bool bProgramChangesChangePresets = true;
    juce::String pluginFileLocation;
};
