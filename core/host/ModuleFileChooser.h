// The modal file chooser: the one the module asks for through its host object, and the one
// that locates a missing module or resource file. Tests install their own answer in place
// of the platform's window.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <optional>

class ModuleFileChooser
{
public:
    struct Request
    {
        bool save = false;
        juce::String title;
        juce::File initialFileOrFolder;   // none when the module named nothing that exists
        juce::String patterns;
    };

    // The path the user confirmed, or nothing when the chooser was cancelled.
    using Runner = std::function<std::optional<juce::File> (const Request&)>;

    // Message thread; blocks until the chooser closes.
    static std::optional<juce::File> Run (const Request& request);

    // Replaces the platform's chooser until the returned runner is installed again; an
    // empty runner brings the platform's back.
    static Runner SetRunner (Runner runner);

private:
    static std::optional<juce::File> RunPlatformChooser (const Request& request);
};
