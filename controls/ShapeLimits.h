// The sizes a drawn shape accepts from the module. Outlines and lines thicker than the
// largest panel, or coordinates far outside any panel, can only be the module's mistake;
// they are cut to a size the drawing code handles, with a line in the log.
#pragma once

#include <cmath>
#include "controls/PSComponent.h"
#include "core/logging/Log.h"

namespace ShapeLimits
{
    constexpr int MaxThickness = 4096;
    constexpr int MaxCoordinate = 1 << 20;

    inline void LogLimited (PSComponent& shape, const char* what, const juce::String& asked, const juce::String& used)
    {
        LogText ("Shape " + shape.GetName() + ": " + what + " " + asked + " limited to " + used);
    }

    // An outline thickness in whole pixels; 0 or less stays as it is (no outline).
    inline int LimitOutline (int pixels, PSComponent& shape)
    {
        if (pixels <= MaxThickness)
            return pixels;
        LogLimited (shape, "thickness", juce::String (pixels), juce::String (MaxThickness));
        return MaxThickness;
    }

    // A thickness or arrowhead size in pixels. False for a value that is no number at all,
    // which the shape then ignores.
    inline bool LimitSize (float& pixels, PSComponent& shape, const char* what)
    {
        if (! std::isfinite (pixels))
        {
            LogText ("Shape " + shape.GetName() + ": " + what + " is not a number, ignored");
            return false;
        }
        if (pixels > (float) MaxThickness)
        {
            LogLimited (shape, what, juce::String (pixels), juce::String (MaxThickness));
            pixels = (float) MaxThickness;
        }
        return true;
    }

    // A point of a line in the panel's coordinates.
    inline juce::Point<int> LimitPoint (juce::Point<int> point, PSComponent& shape)
    {
        const juce::Point<int> limited (juce::jlimit (-MaxCoordinate, MaxCoordinate, point.x),
                                        juce::jlimit (-MaxCoordinate, MaxCoordinate, point.y));
        if (limited != point)
            LogLimited (shape, "point", point.toString(), limited.toString());
        return limited;
    }
}
