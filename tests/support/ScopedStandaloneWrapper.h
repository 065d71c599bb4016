// Pretends to be the standalone program while it lives: the shell's code asking which
// wrapper runs it hears "standalone".
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

struct ScopedStandaloneWrapper
{
    ScopedStandaloneWrapper()  { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone; }
    ~ScopedStandaloneWrapper() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined; }
};
