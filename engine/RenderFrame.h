#pragma once

#include <cstdint>

class CSoundChannel;
struct RenderContext;

// Computes frame i of the chunk set up in ctx and stores its two 16-bit samples at left and right.
// A frame depends only on its sample time and inputs that stay constant for the chunk, so either
// engine thread may compute any frame, and computing one twice stores the same values.
void RenderFrame(int16_t* left, int16_t* right, const RenderContext* ctx, const CSoundChannel* voice, int i);

// A double becomes a sample by truncation toward zero, saturated to the 16-bit range (values beyond
// it only come from out-of-range tone values; converting them unchecked would be undefined).
inline int16_t ToSample(double v)
{
    if (v >= 32767.0)
        return 32767;
    if (v <= -32768.0)
        return -32768;
    if (v != v)
        return 0;
    return static_cast<int16_t>(static_cast<int>(v));
}
