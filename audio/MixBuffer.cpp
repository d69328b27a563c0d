/*
 * Implements a voice buffer whose staging bytes belong to the streaming thread and whose ring of
 * atomic frames the mixer reads. The streaming thread locks, writes staging and unlocks, which
 * copies the regions into the ring; the mixer's TakePeriod advances the shared cursor word before
 * AddTo sums the frames.
 */
#include "MixBuffer.h"

#include <algorithm>
#include <cstring>

#include "SoundMixer.h"

CMixBuffer::CMixBuffer(std::shared_ptr<CSoundMixer> pMixer, int nFrames)
    : m_pMixer(std::move(pMixer)), m_nFrames(nFrames),
      m_ring(std::make_unique<std::atomic<uint32_t>[]>(static_cast<size_t>(nFrames))),
      m_staging(static_cast<size_t>(nFrames) * kFrameBytes, 0)
{
}

CMixBuffer::~CMixBuffer()
{
    // Called while the ring and cursor are still alive.
    m_pMixer->Remove(this);
}

void CMixBuffer::GetCurrentPosition(int* pPlay, int* pWrite)
{
    const auto nPosition = static_cast<int>(m_nCursor.load() & 0xFFFFFFFFu);
    // Past three quarters of the ring the lead would reach data the voice has not yet played.
    const int nLead = std::min(m_pMixer->Lead(), m_nFrames - m_nFrames / 4);
    m_pMixer->NoteLook();
    if (pWrite != nullptr)
        *pWrite = ((nPosition + nLead) % m_nFrames) * kFrameBytes;
    if (pPlay != nullptr)
        *pPlay = nPosition * kFrameBytes;
}

bool CMixBuffer::Lock(int nOffset, int nBytes, void** ppPart1, int* pBytes1, void** ppPart2, int* pBytes2)
{
    const int nSize = m_nFrames * kFrameBytes;
    if (nOffset < 0 || nOffset >= nSize || nBytes <= 0 || nBytes > nSize || nOffset % kFrameBytes != 0 ||
        nBytes % kFrameBytes != 0)
        return false;
    // Example with a 4096-byte buffer, offset 3072 and 2048 bytes: part one is the last 1024 bytes
    // and part two the first 1024; with no wrap, part two is null with 0 bytes.
    const int nFirst = std::min(nBytes, nSize - nOffset);
    *ppPart1 = m_staging.data() + nOffset;
    *pBytes1 = nFirst;
    *ppPart2 = nFirst < nBytes ? m_staging.data() : nullptr;
    *pBytes2 = nBytes - nFirst;
    return true;
}

void CMixBuffer::CommitRegion(const void* pPart, int nBytes)
{
    if (pPart == nullptr || nBytes <= 0)
        return;
    const auto* pBytes = static_cast<const uint8_t*>(pPart);
    // Only pointers into the staging copy are committed, and the byte distance gives the ring
    // frame; trailing bytes short of a whole frame are not copied.
    const std::ptrdiff_t nOffset = pBytes - m_staging.data();
    if (nOffset < 0 || nOffset + nBytes > static_cast<std::ptrdiff_t>(m_staging.size()))
        return;
    const std::ptrdiff_t nFirst = nOffset / kFrameBytes;
    for (int i = 0; i < nBytes / kFrameBytes; ++i)
    {
        uint32_t nFrame = 0;
        std::memcpy(&nFrame, pBytes + i * kFrameBytes, kFrameBytes);
        m_ring[static_cast<size_t>(nFirst + i)].store(nFrame, std::memory_order_relaxed);
    }
}

void CMixBuffer::Unlock(void* pPart1, int nBytes1, void* pPart2, int nBytes2)
{
    CommitRegion(pPart1, nBytes1);
    CommitRegion(pPart2, nBytes2);
}

void CMixBuffer::SetCurrentPosition(int nOffset)
{
    const int nFrame = nOffset / kFrameBytes;
    if (nFrame < 0 || nFrame >= m_nFrames)
        return;
    uint64_t nCursor = m_nCursor.load();
    // Only the position bits change and the playing flag is kept; a TakePeriod landing in between
    // makes the exchange fail and retry.
    while (!m_nCursor.compare_exchange_weak(nCursor, (nCursor & kPlayingBit) | static_cast<uint32_t>(nFrame)))
    {
    }
}

void CMixBuffer::Play()
{
    // Sequentially consistent, so frames committed before Play are seen by the first period mixed
    // after it.
    m_nCursor.fetch_or(kPlayingBit);
}

void CMixBuffer::Stop()
{
    m_nCursor.fetch_and(~kPlayingBit);
}

bool CMixBuffer::NextCursor(uint64_t nCursor, uint32_t nFrames, uint32_t nLength, uint64_t* pNext) noexcept
{
    if ((nCursor & kPlayingBit) == 0)
        return false;
    const auto nStart = static_cast<uint32_t>(nCursor & 0xFFFFFFFFu);
    *pNext = kPlayingBit | ((nStart + nFrames % nLength) % nLength);
    return true;
}

bool CMixBuffer::TakePeriod(int nFrames, int* pStart) noexcept
{
    // Retried when the streaming thread stopped, started or repositioned the buffer in between.
    return TakePeriodFrom(m_nCursor, static_cast<uint32_t>(nFrames), static_cast<uint32_t>(m_nFrames),
                          pStart);
}

void CMixBuffer::AddTo(int32_t* pSum, int nStart, int nFrames) const noexcept
{
    // nStart is reduced modulo the ring, so any start lies inside it.
    int nIndex = nStart % m_nFrames;
    for (int i = 0; i < nFrames; ++i)
    {
        const uint32_t nFrame = m_ring[static_cast<size_t>(nIndex)].load(std::memory_order_relaxed);
        int16_t samples[2];
        std::memcpy(samples, &nFrame, sizeof(samples));
        pSum[2 * i] += samples[0];
        pSum[2 * i + 1] += samples[1];
        if (++nIndex == m_nFrames)
            nIndex = 0;
    }
}

std::unique_ptr<CSoundBuffer> CreateMixBuffer(const std::shared_ptr<CSoundMixer>& pMixer, int nBytes)
{
    if (nBytes <= 0 || nBytes % CMixBuffer::kFrameBytes != 0)
        return nullptr;
    auto pBuffer = std::make_unique<CMixBuffer>(pMixer, nBytes / CMixBuffer::kFrameBytes);
    // When Add fails, pBuffer is destroyed on return and its destructor still calls Remove.
    if (!pMixer->Add(pBuffer.get()))
        return nullptr;
    return pBuffer;
}
