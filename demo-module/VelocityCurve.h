// The module's object for the velocity curve of its panel: how hard a key must be struck
// for a given loudness and filter depth. The curve runs from velocity 1 at the left to
// 127 at the right; the module reads it back from the host whenever its shape changes and
// keeps it as a table the audio thread looks notes up in.
#pragma once

#include <atomic>

#include "PSHost.h"

class VelocityCurve final : public ModuleControl
{
public:
    VelocityCurve (int x, int y, int width, int height) noexcept;
    ~VelocityCurve() = default;

    // Message thread.
    void Create (PSHost& host);
    // Message thread: reads the curve again when its control points moved.
    void Follow (PSHost& host);

    // Audio thread: the velocity a key struck with velocity 1-127 plays with.
    int Apply (int velocity) const noexcept;

    int GetHandle() const noexcept { return handle; }

private:
    void Rebuild (PSHost& host);

    const int x, y, width, height;
    int handle = 0;
    float lastPoints[4] { -1.0f, -1.0f, -1.0f, -1.0f };
    std::atomic<int> table[128];
};
