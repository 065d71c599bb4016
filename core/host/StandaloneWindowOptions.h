// Options of the standalone program's main window that the module may set before the
// window is made; read when the window is built.
#pragma once

#include <atomic>

struct StandaloneWindowOptions
{
    // Title bar with minimise, maximise and close buttons; minimise and close otherwise.
    static inline std::atomic<bool> MaximiseButton { false };
};
