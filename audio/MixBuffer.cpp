#include "MixBuffer.h"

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
    m_pMixer->Remove(this);
}

uint64_t CMixBuffer::Pack(uint32_t nPosition, uint32_t nPeriod)
{
    return (static_cast<uint64_t>(nPeriod) << 32) | nPosition;
}

void CMixBuffer::GetCurrentPosition(int* pPlay, int* pWrite)
{
    const uint64_t nCursor = m_nCursor.load();
    const auto nPosition = static_cast<int>(nCursor & 0xFFFFFFFFu);
    const auto nPeriod = static_cast<int>((nCursor >> 32) % static_cast<uint32_t>(m_nFrames));
    if (pWrite != nullptr)
        *pWrite = nPosition * kFrameBytes;
    if (pPlay != nullptr)
        *pPlay = ((nPosition - nPeriod + m_nFrames) % m_nFrames) * kFrameBytes;
}

bool CMixBuffer::Lock(int nOffset, int nBytes, void** ppPart1, int* pBytes1, void** ppPart2, int* pBytes2)
{
    const int nSize = m_nFrames * kFrameBytes;
    if (nOffset < 0 || nOffset >= nSize || nBytes <= 0 || nBytes > nSize || nOffset % kFrameBytes != 0 ||
        nBytes % kFrameBytes != 0)
        return false;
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
    m_nCursor.store(Pack(static_cast<uint32_t>(nFrame), 0));
}

void CMixBuffer::Play()
{
    // Release order: frames committed before Play are seen by the first period mixed after it.
    m_bPlaying.store(true, std::memory_order_release);
}

void CMixBuffer::Stop()
{
    m_bPlaying.store(false, std::memory_order_release);
}

bool CMixBuffer::TakePeriod(int nFrames, int* pStart) noexcept
{
    if (!m_bPlaying.load(std::memory_order_acquire))
        return false;
    const auto nLength = static_cast<uint32_t>(m_nFrames);
    const auto nPeriod = static_cast<uint32_t>(nFrames);
    uint64_t nCursor = m_nCursor.load();
    uint32_t nStart = 0;
    // Retried only when the streaming thread repositioned the buffer in between; the mix then
    // starts from the new position.
    do
    {
        nStart = static_cast<uint32_t>(nCursor & 0xFFFFFFFFu);
    } while (
        !m_nCursor.compare_exchange_weak(nCursor, Pack((nStart + nPeriod % nLength) % nLength, nPeriod)));
    *pStart = static_cast<int>(nStart);
    return true;
}

void CMixBuffer::AddTo(int32_t* pSum, int nStart, int nFrames) const noexcept
{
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
    if (!pMixer->Add(pBuffer.get()))
        return nullptr;
    return pBuffer;
}
