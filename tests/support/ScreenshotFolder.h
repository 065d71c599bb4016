// Where tests leave the pictures they take for a person to look at.
#pragma once

#include <juce_graphics/juce_graphics.h>

// The "screenshots" folder beside the test binary.
inline juce::File ScreenshotFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile ("screenshots");
}

// Saves the picture as a PNG file of that name in the folder; false if it could not.
inline bool SaveScreenshot (const juce::Image& image, const juce::String& fileName)
{
    if (! image.isValid() || ! ScreenshotFolder().createDirectory())
        return false;
    const auto file = ScreenshotFolder().getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
