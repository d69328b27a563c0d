#pragma once

#include "OfflineDevice.h"

#include <utility>

constexpr int kFrameBytes = 4; // one 16-bit stereo frame

// Offline device options; `sink` may be empty.
inline OfflineDeviceOptions MakeOptions(bool bClocked, int nPeriodFrames = 256, OfflineSink sink = {},
                                        bool bFailOpen = false)
{
    OfflineDeviceOptions options;
    options.nPeriodFrames = nPeriodFrames;
    options.bClocked = bClocked;
    options.bFailOpen = bFailOpen;
    options.sink = std::move(sink);
    return options;
}
