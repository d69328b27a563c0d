#pragma once

#include <cstdint>

class CSoundChannel;
struct RenderContext;

// Computes frame i of the chunk set up in ctx and stores its two 16-bit samples at left and right.
// A frame depends only on its sample time and inputs that stay constant for the chunk, so either
// engine thread may compute any frame, and computing one twice stores the same values. This is the
// formulas' straightforward one-frame form, with the standard library's sin and the voice's waveform
// objects; the render call computes the same formulas a block of frames at a time (BlockKernel.h).
void RenderFrame(int16_t* left, int16_t* right, const RenderContext* ctx, const CSoundChannel* voice, int i);
