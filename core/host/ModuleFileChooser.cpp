/*
 * Passes a file request to the installed runner if there is one, otherwise to the platform's
 * blocking dialog, which gives no file when cancelled or when modal loops are not permitted.
 */
#include "core/host/ModuleFileChooser.h"

namespace
{
    // Installed and used on the message thread only.
    ModuleFileChooser::Runner& InstalledRunner()
    {
        static ModuleFileChooser::Runner runner;
        return runner;
    }
}

ModuleFileChooser::Runner ModuleFileChooser::SetRunner (Runner runner)
{
    // The swap leaves the previous runner in the parameter, so the caller gets it back and can
    // reinstall it; installing an empty one brings back the platform dialog.
    std::swap (InstalledRunner(), runner);
    return runner;
}

std::optional<juce::File> ModuleFileChooser::Run (const Request& request)
{
    if (auto& runner = InstalledRunner())
        return runner (request);
    return RunPlatformChooser (request);
}

std::optional<juce::File> ModuleFileChooser::RunPlatformChooser (const Request& request)
{
   #if JUCE_MODAL_LOOPS_PERMITTED
    juce::FileChooser chooser (request.title, request.initialFileOrFolder, request.patterns);
    // False turns off the dialog's own question about overwriting an existing file.
    const bool confirmed = request.save ? chooser.browseForFileToSave (false)
                                        : chooser.browseForFileToOpen();
    if (! confirmed)
        return std::nullopt;
    return chooser.getResult();
   #else
    juce::ignoreUnused (request);
    return std::nullopt;
   #endif
}
