// The sample rate and block size the tests play an instrument at.
#pragma once

namespace PlaybackSettings
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
}
