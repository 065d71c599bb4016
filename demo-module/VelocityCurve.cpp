#include "VelocityCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Points taken along the curve to build the table.
    constexpr int velocityCurveSteps = 64;
}

VelocityCurve::VelocityCurve (int left, int top, int w, int h) noexcept
    : x (left), y (top), width (w), height (h)
{
    std::strncpy (name, "velocityCurve", sizeof (name) - 1);
    std::strncpy (displayName, "Velocity Curve", sizeof (displayName) - 1);
    for (int i = 0; i < 128; ++i)
        table[i] = i;
}

void VelocityCurve::Create (PSHost& host)
{
    handle = host.CreateCurveControl (this);
    host.SetPosition (handle, x, y);
    host.SetSize (handle, width, height);
    host.SetCurveRange (handle, 0.0f, 1.0f);
    host.SetCurveStartValue (handle, 0.0f);
    host.SetCurveEndValue (handle, 1.0f);
    host.SetCurveLineThickness (handle, 2.0f);
    host.SetCurveOutlineThickness (handle, 1.0f);
    host.SetCurveBackgroundColor (handle, (int) 0x66000000, 5);
    host.SetCurveBackgroundColor (handle, (int) 0x88000000, 1);
    host.SetCurveOutlineColor (handle, (int) 0xff050506, 5);
    host.SetCurveLineColor (handle, (int) 0xfff0913a, 5);
    host.SetCurveLineColor (handle, (int) 0xffffb066, 2);
    host.SetCurveGuideColor (handle, (int) 0x808f8a82, 5);
    // Dragging the curve bends it along the diagonal: one gesture from soft to hard.
    host.SetCurveSymmetry (handle, 2);
    Rebuild (host);
}

void VelocityCurve::Follow (PSHost& host)
{
    float points[4] {};
    host.GetCurveNormalizedControlPoints (handle, points, points + 1, points + 2, points + 3);
    if (std::memcmp (points, lastPoints, sizeof (points)) != 0)
        Rebuild (host);
}

void VelocityCurve::Rebuild (PSHost& host)
{
    host.GetCurveNormalizedControlPoints (handle, lastPoints, lastPoints + 1, lastPoints + 2, lastPoints + 3);

    // The quadratic curve from (0, 0) to (1, 1) through the control point, as the host draws
    // it; near the centre the control point leaves the curve straight.
    const float l = lastPoints[0], g = lastPoints[1];
    const bool straight = std::fabs (l - 0.5f) < 0.01f && std::fabs (g - 0.5f) < 0.01f;
    const auto evaluate = [=] (float t, float& px, float& py)
    {
        px = straight ? t : (1.0f - 2.0f * l) * t * t + 2.0f * l * t;
        py = straight ? t : (1.0f - 2.0f * g) * t * t + 2.0f * g * t;
    };

    // The curve is a path through (x, y); the table needs y for each x, so it is walked
    // in order and each velocity takes the height where the path passes it.
    float previousX = 0.0f, previousY = 0.0f;
    int velocity = 1;
    for (int step = 1; step <= velocityCurveSteps && velocity < 128; ++step)
    {
        float px, py;
        evaluate ((float) step / velocityCurveSteps, px, py);
        while (velocity < 128 && (float) (velocity - 1) / 126.0f <= px)
        {
            const float along = (float) (velocity - 1) / 126.0f;
            const float span = px - previousX;
            const float level = span > 0.0f ? previousY + (py - previousY) * (along - previousX) / span : py;
            table[velocity] = std::clamp ((int) std::lround (1.0f + 126.0f * level), 1, 127);
            ++velocity;
        }
        previousX = px;
        previousY = py;
    }
    for (; velocity < 128; ++velocity)
        table[velocity] = std::clamp ((int) std::lround (1.0f + 126.0f * previousY), 1, 127);
}

int VelocityCurve::Apply (int velocity) const noexcept
{
    return table[std::clamp (velocity, 0, 127)].load();
}
