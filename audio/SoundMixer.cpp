#include "SoundMixer.h"

#include <algorithm>
#include <limits>
#include <thread>

#include "MixBuffer.h"

bool CSoundMixer::Add(CMixBuffer* pBuffer)
{
    for (auto& slot : m_slots)
    {
        CMixBuffer* pEmpty = nullptr;
        if (slot.compare_exchange_strong(pEmpty, pBuffer))
            return true;
    }
    return false;
}

void CSoundMixer::Remove(CMixBuffer* pBuffer)
{
    for (auto& slot : m_slots)
    {
        CMixBuffer* pExpected = pBuffer;
        slot.compare_exchange_strong(pExpected, nullptr);
    }
    // A mix that began before the slot was cleared may still hold the pointer; one that begins
    // afterwards cannot see it. Both the slot and the counter use sequentially consistent order, so
    // a mix that this load misses has not yet read the slot.
    while (m_nMixing.load() != 0)
        std::this_thread::yield();
}

void CSoundMixer::Mix(int16_t* pOut, int nFrames) noexcept
{
    m_nMixing.fetch_add(1);

    std::array<CMixBuffer*, kMaxBuffers> playing{};
    std::array<int, kMaxBuffers> starts{};
    int nPlaying = 0;
    for (auto& slot : m_slots)
    {
        CMixBuffer* pBuffer = slot.load();
        if (pBuffer != nullptr && pBuffer->TakePeriod(nFrames, &starts[nPlaying]))
            playing[nPlaying++] = pBuffer;
    }

    constexpr int32_t kMin = std::numeric_limits<int16_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int16_t>::max();
    std::array<int32_t, 2 * kBlockFrames> sum;
    for (int nDone = 0; nDone < nFrames; nDone += kBlockFrames)
    {
        const int nBlock = std::min(kBlockFrames, nFrames - nDone);
        std::fill_n(sum.begin(), 2 * nBlock, 0);
        for (int i = 0; i < nPlaying; ++i)
            playing[i]->AddTo(sum.data(), starts[i] + nDone, nBlock);
        for (int i = 0; i < 2 * nBlock; ++i)
            pOut[2 * nDone + i] = static_cast<int16_t>(std::clamp(sum[i], kMin, kMax));
    }

    m_nFramesMixed.fetch_add(nFrames, std::memory_order_relaxed);
    // A burst is a few pulls with no look in between. Longer runs without a look mean the streaming
    // thread is asleep (no voice sounds) or held up, not that the device pulls that much at once.
    const int64_t nSinceLook = m_nSinceLook.fetch_add(nFrames, std::memory_order_relaxed) + nFrames;
    const auto nBurst = static_cast<int>(std::min<int64_t>(nSinceLook, int64_t{kMaxBurstPulls} * nFrames));
    if (nBurst > m_nLead.load(std::memory_order_relaxed))
        m_nLead.store(nBurst, std::memory_order_relaxed);
    m_nMixing.fetch_sub(1);
}
