#include "OscillatorThread.h"

#include "EngineThreadParams.h"
#include "FrameKernel.h"
#include "RenderContext.h"

#include <thread>

namespace
{
constexpr int kQuitReported = 0; // WaitAny's answer for its first event, the quit event

// Renders the pending chunk from its last frame down. Each frame index is published only after the
// frame is written, and the loop stops right after a frame the streaming thread has already
// published, so every frame is computed at least once.
void RenderFromTheEnd(RenderContext& ctx)
{
    // The chunk's inputs gathered once, as the streaming thread's own loop does; each frame is then
    // exactly RenderFrame's.
    const FrameKernel kernel(ctx, *ctx.m_pChannel);
    for (int j = ctx.m_nFrames - 1; j >= 0; --j)
    {
        kernel.Render(ctx.m_pOut + 2 * j, ctx.m_pOut + 2 * j + 1, j);
        if (j <= ctx.m_nMainHigh.load(std::memory_order_acquire))
            break;
        ctx.m_nWorkerLow.store(j, std::memory_order_release);
    }
}

void TakeShare(RenderContext& ctx)
{
    if (ctx.m_nFrames > 0)
        RenderFromTheEnd(ctx);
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
