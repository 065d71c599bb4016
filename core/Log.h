// One line of the instance log. Every log line of the shell goes through here.
#pragma once

#include <juce_core/juce_core.h>

void LogText (const juce::String& text);
