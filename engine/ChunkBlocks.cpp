#include "ChunkBlocks.h"

#include "ChunkParams.h"
#include "RenderContext.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{
// Computes frames nFirst .. nFirst + nFrames - 1 into out. When both threads may store the block
// where they meet, each sample is a relaxed atomic store (both store the same values; plain stores
// would be a data race). They are ordinary 16-bit moves on common processors.
void RenderBlockInto(const ChunkParams& params, int16_t* out, int nFirst, int nFrames, bool bShared)
{
    alignas(64) int16_t block[2 * kBlockFrames];
    params.m_pfnBlock(params, nFirst, nFrames, block);
    int16_t* pDest = out + 2 * nFirst;
    if (!bShared)
    {
        std::memcpy(pDest, block, sizeof(int16_t) * 2 * static_cast<size_t>(nFrames));
        return;
    }
    for (int i = 0; i < 2 * nFrames; ++i)
        std::atomic_ref<int16_t>(pDest[i]).store(block[i], std::memory_order_relaxed);
}
} // namespace

void RenderChunkUpward(RenderContext& ctx, bool bShared)
{
    const int nFrames = ctx.m_nFrames;
    if (nFrames <= 0)
        return;
    const ChunkParams& params = *ctx.m_pChunk;
    for (int nFirst = 0; nFirst < nFrames; nFirst += kBlockFrames)
    {
        const int nCount = std::min(kBlockFrames, nFrames - nFirst);
        RenderBlockInto(params, ctx.m_pOut, nFirst, nCount, bShared);
        const int nLast = nFirst + nCount - 1;
        if (nLast >= ctx.m_nWorkerLow.load(std::memory_order_acquire))
            break;
        ctx.m_nMainHigh.store(nLast, std::memory_order_release);
    }
}

void RenderChunkDownward(RenderContext& ctx)
{
    const int nFrames = ctx.m_nFrames;
    if (nFrames <= 0)
        return;
    const ChunkParams& params = *ctx.m_pChunk;
    for (int nFirst = (nFrames - 1) / kBlockFrames * kBlockFrames; nFirst >= 0; nFirst -= kBlockFrames)
    {
        RenderBlockInto(params, ctx.m_pOut, nFirst, std::min(kBlockFrames, nFrames - nFirst), true);
        if (nFirst <= ctx.m_nMainHigh.load(std::memory_order_acquire))
            break;
        ctx.m_nWorkerLow.store(nFirst, std::memory_order_release);
    }
}
