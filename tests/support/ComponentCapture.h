// Pictures a component as it shows now and keeps the picture as a PNG file in the
// screenshots folder, for a person to look at; and compares two such pictures.
#pragma once

#include <algorithm>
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

// How many pixels of the area differ between two pictures of the same size, leaving out
// the pixels inside any of the rectangles given.
inline int CountChangedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area,
                               const juce::Array<juce::Rectangle<int>>& leaveOut = {})
{
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! std::any_of (leaveOut.begin(), leaveOut.end(), [x, y] (const auto& r) { return r.contains (x, y); }))
                changed += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return changed;
}
