#pragma once

#include <cstdint>
#include <vector>

struct ScopePoint
{
    int x;
    int y;
};

// The trace of the scope for a rectangle at (left, top) of width x height pixels: one left-channel
// sample per pixel column (at most nFrames columns), scaled so that the peak sample lands 5 pixels
// inside the top or bottom edge; a silent stretch is a flat line through the middle. `samples` holds
// interleaved stereo frames.
std::vector<ScopePoint> ScopeTrace(const int16_t* samples, int nFrames, int left, int top, int width, int height);
