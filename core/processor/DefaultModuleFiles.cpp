/*
 * Tries a few candidate paths for a file name fixed at compile time and returns the first that
 * exists on disk. The module and the resource are searched separately, so the two can come from
 * different folders.
 */
#include "core/processor/DefaultModuleFiles.h"
#include "ZenthaDefaultModule.h"

namespace
{
    // The path from where the install step puts the plug-in's binary to the demo's folder.
    const char* PathToInstalledModule (juce::AudioProcessor::WrapperType wrapper)
    {
        if (wrapper == juce::AudioProcessor::wrapperType_VST3)
            return ZENTHA_VST3_TO_INSTALLED_MODULE;
        if (wrapper == juce::AudioProcessor::wrapperType_VST)
            return ZENTHA_VST2_TO_INSTALLED_MODULE;
        // Any other wrapper, the standalone program included, has no installed place to try, so
        // the search skips that step.
        return nullptr;
    }

    juce::String FindDemoFile (const juce::File& built, juce::AudioProcessor::WrapperType wrapper)
    {
        // In a plug-in this is the plug-in's own library, not the host's program.
        const auto binaryFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
        juce::Array<juce::File> places { binaryFolder.getChildFile (built.getFileName()) };
        if (const auto* installed = PathToInstalledModule (wrapper))
            places.add (binaryFolder.getChildFile (installed).getChildFile (built.getFileName()));
        // Comes last, so a copy beside the binary or in the installed folder wins over the one in
        // the build folder.
        places.add (built);

        for (const auto& place : places)
            if (place.existsAsFile())
                return place.getFullPathName();
        return {};
    }
}

namespace DefaultModuleFiles
{
juce::String ModulePath (juce::AudioProcessor::WrapperType wrapper)
{
    return FindDemoFile (juce::File (ZENTHA_DEFAULT_MODULE_PATH), wrapper);
}

juce::String ResourcePath (juce::AudioProcessor::WrapperType wrapper)
{
    return FindDemoFile (juce::File (ZENTHA_DEFAULT_RESOURCE_PATH), wrapper);
}
}
