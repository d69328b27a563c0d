#include "RenderVoiceChunk.h"

#include "ChunkBlocks.h"
#include "ChunkSetup.h"
#include "CpuRelax.h"
#include "RenderContext.h"
#include "SoundChannel.h"

#include <thread>

namespace
{
// Waits until the second thread reports its share. It is normally finishing its last block, so the
// wait spins briefly; if that thread has lost its core, yielding lets it run. If it has left for good
// without taking the share, every frame has already been rendered here (the share's lower bound never
// moved), so there is nothing to wait for.
void WaitForWorker(const RenderContext& ctx)
{
    constexpr int kSpinsBeforeYield = 2000; // a few microseconds of pauses
    for (int nSpins = 0; !ctx.m_bWorkerDone.load(std::memory_order_acquire); ++nSpins)
    {
        if (ctx.m_bWorkerGone.load(std::memory_order_acquire) &&
            !ctx.m_bWorkerDone.load(std::memory_order_acquire))
            return;
        if (nSpins < kSpinsBeforeYield)
            CpuRelax();
        else
            std::this_thread::yield();
    }
}
} // namespace

int RenderVoiceChunk(int16_t* out, const CTone* tone, CSoundChannel* voice, int frames)
{
    RenderContext& ctx = *voice->m_pContext;
    const ChunkSetup setup(out, tone, voice, frames);

    // Clear the report before offering the share, so a fast second thread cannot report this chunk
    // done before the report was cleared.
    ctx.m_bWorkerDone.store(0, std::memory_order_relaxed);
    ctx.m_bPending.store(1, std::memory_order_release);

    RenderChunkUpward(ctx, voice->m_bDualThread != 0);
    if (voice->m_bDualThread)
        WaitForWorker(ctx);

    voice->m_nSampleTime += frames;
    return frames;
}
