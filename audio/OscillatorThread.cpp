#include "OscillatorThread.h"

#include "ChunkBlocks.h"
#include "EngineThreadParams.h"
#include "RenderContext.h"

#include <thread>

namespace
{
constexpr int kQuitReported = 0; // WaitAny's answer for its first event, the quit event

void TakeShare(RenderContext& ctx)
{
    if (ctx.m_nFrames > 0)
        RenderChunkDownward(ctx);
    // Cleared before the report: once released, the caller may offer the next chunk, which this
    // thread must not erase.
    ctx.m_bPending.store(0, std::memory_order_relaxed);
    ctx.m_bWorkerDone.store(1, std::memory_order_release);
}
} // namespace

unsigned OscillatorThreadProc(EngineThreadParams* params)
{
    RenderContext& ctx = *params->m_pContext;
    while (!params->m_bStop.load(std::memory_order_acquire))
    {
        if (WaitAny(*params->m_hQuitEvent, *params->m_hRunEvent) == kQuitReported)
            break;
        if (ctx.m_bPending.load(std::memory_order_acquire))
            TakeShare(ctx);
        else
            std::this_thread::yield(); // a pause loop here costs far more on virtual machines
    }
    // A share offered from now on is never taken: its render call renders every frame itself and
    // must not wait for this thread.
    ctx.m_bWorkerGone.store(1, std::memory_order_release);
    params->m_hExitSemaphore->Release(1);
    return 0;
}
