// Where an instance looks for the demo instrument while the settings name no module.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace DefaultModuleFiles
{
    // The first place holding the file: beside the binary the shell runs in (a plug-in's own
    // library, or the program), the folder the install step fills as seen from the place
    // that binary is installed in, and the build folder. Empty when none holds it.
    juce::String ModulePath (juce::AudioProcessor::WrapperType wrapper);
    juce::String ResourcePath (juce::AudioProcessor::WrapperType wrapper);
}
