/*
 * Computes one frame through a FrameKernel built from context and voice.
 */
#include "RenderFrame.h"

#include "FrameKernel.h"

void RenderFrame(int16_t* left, int16_t* right, const RenderContext* ctx, const CSoundChannel* voice, int i)
{
    FrameKernel(*ctx, *voice).Render(left, right, i);
}
