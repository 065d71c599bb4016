// Pictures a component as it shows now and keeps the picture as a PNG file in the
// screenshots folder, for a person to look at.
#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "support/ScreenshotFolder.h"

inline juce::Image CaptureComponent (juce::Component& component, const juce::String& fileName)
{
    auto picture = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    const auto file = ScreenshotFolder().getChildFile (fileName);
    file.deleteFile();
    if (juce::FileOutputStream out (file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream (picture, out);
    EXPECT_GT (file.getSize(), 0) << file.getFullPathName();
    return picture;
}
