// The program's look-and-feel installed as JUCE's default for one test, with the SVG cache its
// pictures come from, and pictures to paint into and read back. Text is never compared
// pixel by pixel: only where ink lands and in which colour.
#pragma once

#include <gtest/gtest.h>
#include <functional>
#include "controls/lookandfeel/PSLookAndFeel.h"
#include "controls/resources/SvgDrawableCache.h"
#include "core/ProcessWide.h"

class LookAndFeelFixture : public ::testing::Test
{
protected:
    LookAndFeelFixture()
    {
        ProcessWide<SvgDrawableCache>::AddUser();
        lookAndFeel = &PSLookAndFeel::GetInstance();
    }

    ~LookAndFeelFixture() override
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel)
            delete lookAndFeel;
        ProcessWide<SvgDrawableCache>::ReleaseUser();
    }

    PSLookAndFeel& Laf() { return *lookAndFeel; }

    PSLookAndFeel* lookAndFeel = nullptr;
};

namespace LookAndFeelPictures
{
    // A transparent picture of that size with the drawing in it.
    inline juce::Image Paint (int width, int height, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        draw (g);
        return image;
    }

    inline juce::Image Paint (juce::Component& component)
    {
        return Paint (component.getWidth(), component.getHeight(),
                      [&] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
    }

    // The smallest rectangle holding every pixel that passes the test; empty when none does.
    inline juce::Rectangle<int> InkBounds (const juce::Image& image, const std::function<bool (juce::Colour)>& isInk)
    {
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (isInk (image.getPixelAt (x, y)))
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }
        return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
    }

    inline int Count (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++count;
        return count;
    }

    inline bool SameImage (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    inline bool Near (juce::Colour a, juce::Colour b, int tolerance = 1)
    {
        return std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance
               && std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
               && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
               && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
    }
}
