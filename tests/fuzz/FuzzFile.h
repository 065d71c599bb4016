// The readers under test take files, so the fuzz targets write each input to a file in a
// folder of the process's own, removed when the process ends.
#pragma once

#include <juce_core/juce_core.h>
#include <unistd.h>

class FuzzFile
{
public:
    static const juce::File& Folder()
    {
        static const FuzzFile folder;
        return folder.location;
    }

    // Writes the bytes to a file of that name in the folder, replacing any earlier one.
    static juce::File Write (const juce::String& name, const uint8_t* data, size_t size)
    {
        const auto file = Folder().getChildFile (name);
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed() || ! out.write (data, size))
            __builtin_trap();
        return file;
    }

private:
    FuzzFile()
        : location (juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("zentha-fuzz-" + juce::String (getpid())))
    {
        if (location.createDirectory().failed())
            __builtin_trap();
    }

    ~FuzzFile() { location.deleteRecursively(); }

    juce::File location;
};
