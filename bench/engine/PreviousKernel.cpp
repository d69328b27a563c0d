/*
 * Renders a voice chunk frame by frame after the shared chunk setup, publishing each finished
 * frame index and stopping once it reaches the worker's low mark.
 */
#include "PreviousKernel.h"

#include "ChunkSetup.h"
#include "FrameKernel.h"
#include "RenderContext.h"
#include "SoundChannel.h"

int RenderVoiceChunkPerFrame(int16_t* out, const CTone* tone, CSoundChannel* voice, int frames)
{
    RenderContext& ctx = *voice->m_pContext;
    const ChunkSetup setup(out, tone, voice, frames);
    ctx.m_bWorkerDone.store(0, std::memory_order_relaxed);
    // Release ordering makes the cleared done flag visible to any thread that reads this pending
    // flag with acquire.
    ctx.m_bPending.store(1, std::memory_order_release);

    const FrameKernel kernel(ctx, *voice);
    for (int i = 0; i < frames; ++i)
    {
        kernel.Render(out + 2 * i, out + 2 * i + 1, i);
        if (i >= ctx.m_nWorkerLow.load(std::memory_order_acquire))
            break;
        ctx.m_nMainHigh.store(i, std::memory_order_release);
    }
    voice->m_nSampleTime += frames;
    return frames;
}
