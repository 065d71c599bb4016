// The resource packer's command line: packs an art folder into a module resource file, or
// draws the panel it describes for a look at the art.
#include "PanelPreview.h"
#include "ResourcePacker.h"

#include <iostream>

namespace
{
    int usage()
    {
        std::cerr << "usage: ZenthaResourcePacker <art folder> <output.resource> [--depfile <file>]\n"
                     "       ZenthaResourcePacker --preview <art folder> <output.png> [--theme <name>] [--scale <factor>]\n";
        return 2;
    }

    int failure (const juce::String& message)
    {
        std::cerr << "ZenthaResourcePacker: " << message << "\n";
        return 1;
    }

    // A make-style dependency list, so that the build packs again when any file read changes.
    juce::String makeDepfile (const juce::File& output, const juce::StringArray& inputs)
    {
        const auto escape = [] (const juce::String& path) { return path.replace (" ", "\\ "); };
        auto text = escape (output.getFullPathName()) + ":";
        for (const auto& input : inputs)
            text << " \\\n  " << escape (input);
        return text + "\n";
    }

    // The value after a flag, or the fallback when the flag is absent.
    juce::String option (const juce::StringArray& arguments, const char* flag, const juce::String& fallback = {})
    {
        const int at = arguments.indexOf (flag);
        return at >= 0 ? arguments[at + 1] : fallback;
    }

    juce::File fileArgument (const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
}

int main (int argc, char* argv[])
{
    // Pictures are read and drawn through JUCE's drawables, which are components.
    const juce::ScopedJuceInitialiser_GUI juceForDrawables;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (argv[i]);

    const bool preview = arguments[0] == "--preview";
    if (preview)
        arguments.remove (0);
    if (arguments.size() < 2 || arguments[0].startsWith ("--") || arguments[1].startsWith ("--"))
        return usage();

    const float scale = option (arguments, "--scale", "1").getFloatValue();
    if (scale <= 0.0f || scale > 8.0f)
        return usage();

    const auto folder = fileArgument (arguments[0]);
    const auto output = fileArgument (arguments[1]);
    const auto packed = ResourcePacker::Pack (folder);
    if (packed.error.isNotEmpty())
    {
        output.deleteFile();
        return failure (packed.error);
    }

    if (preview)
    {
        juce::String error;
        const auto image = PanelPreview::Render (juce::ValueTree::readFromData (packed.file.getData(), packed.file.getSize()),
                                                 packed.manifest["layout"], option (arguments, "--theme"),
                                                 scale, error);
        if (! image.isValid())
            return failure (error);

        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        return output.replaceWithData (png.getData(), png.getDataSize()) ? 0 : failure ("cannot write " + output.getFullPathName());
    }

    if (! output.getParentDirectory().createDirectory() || ! output.replaceWithData (packed.file.getData(), packed.file.getSize()))
        return failure ("cannot write " + output.getFullPathName());

    const auto depfile = option (arguments, "--depfile");
    if (depfile.isNotEmpty() && ! fileArgument (depfile).replaceWithText (makeDepfile (output, packed.inputs)))
        return failure ("cannot write " + depfile);
    return 0;
}
