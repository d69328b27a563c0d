/*
 * Provides fake sound devices and buffers for streaming tests. All devices from one factory share
 * a FakeDeviceLog, which holds the failure settings and records each created buffer, a create-call
 * count and a live-buffer count. Each CFakeBuffer method takes the buffer's own mutex, so a test
 * can read cursors, samples and counts while another thread writes the buffer.
 */
#include "FakeSoundDevice.h"

#include <algorithm>
#include <cstring>

namespace
{
// A buffer that keeps the log's count of live buffers.
class CLoggedBuffer : public CFakeBuffer
{
public:
    CLoggedBuffer(int nBytes, FakeDeviceLog& log) : CFakeBuffer(nBytes), m_log(log)
    {
        // Paired with the destructor, so m_nLiveBuffers shows how many buffers from CreateBuffer
        // are still alive.
        ++m_log.m_nLiveBuffers;
    }
    ~CLoggedBuffer() override { --m_log.m_nLiveBuffers; }

private:
    FakeDeviceLog& m_log;
};

class CFakeDevice : public CSoundDevice
{
public:
    explicit CFakeDevice(std::shared_ptr<FakeDeviceLog> pLog) : m_pLog(std::move(pLog)) {}

    bool Open(int nRate) override
    {
        m_nRate = nRate;
        // The rate is stored even when opening fails.
        return !m_pLog->m_bFailOpen;
    }
    int Rate() const override { return m_nRate; }

    std::unique_ptr<CSoundBuffer> CreateBuffer(int nBytes) override
    {
        std::lock_guard<std::mutex> lock(m_pLog->m_mutex);
        // The index counts every call, including the failing one: with m_nFailBuffer 1, the second
        // call returns null and the third call gets index 2.
        const int nIndex = m_pLog->m_nCreateCalls++;
        if (nIndex == m_pLog->m_nFailBuffer)
            return nullptr;
        auto pBuffer = std::make_unique<CLoggedBuffer>(nBytes, *m_pLog);
        m_pLog->m_buffers.push_back(pBuffer.get());
        return pBuffer;
    }

private:
    std::shared_ptr<FakeDeviceLog> m_pLog;
    int m_nRate = 0;
};
} // namespace

void CFakeBuffer::GetCurrentPosition(int* pPlay, int* pWrite)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_counts.m_nPositionQueries;
    *pPlay = m_nPlay;
    *pWrite = m_nWrite;
}

bool CFakeBuffer::Lock(int nOffset, int nBytes, void** ppPart1, int* pBytes1, void** ppPart2, int* pBytes2)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bFailLock)
    {
        ++m_counts.m_nFailedLocks;
        return false;
    }
    ++m_counts.m_nLocks;
    m_counts.m_nLastLockOffset = nOffset;
    m_counts.m_nLastLockBytes = nBytes;
    const int nSize = static_cast<int>(m_data.size());
    // A lock running past the end wraps to the start: with 1000 bytes, offset 900 and 300 bytes,
    // part 1 is the last 100 bytes and part 2 is the first 200.
    const int nFirst = std::min(nBytes, nSize - nOffset);
    *ppPart1 = m_data.data() + nOffset;
    *pBytes1 = nFirst;
    *ppPart2 = nFirst < nBytes ? m_data.data() : nullptr;
    *pBytes2 = nBytes - nFirst;
    return true;
}

void CFakeBuffer::Unlock(void*, int, void*, int)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_counts.m_nUnlocks;
}

void CFakeBuffer::SetCurrentPosition(int nOffset)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only rewinds to 0 are counted, and the cursors set by SetCursors are left as they are.
    if (nOffset == 0)
        ++m_counts.m_nRestarts;
}

void CFakeBuffer::Play()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_counts.m_nPlays;
    m_counts.m_bPlaying = true;
}

void CFakeBuffer::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_counts.m_nStops;
    m_counts.m_bPlaying = false;
}

void CFakeBuffer::SetCursors(int nPlay, int nWrite)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nPlay = nPlay;
    m_nWrite = nWrite;
}

void CFakeBuffer::SetFailLock(bool bFail)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bFailLock = bFail;
}

int16_t CFakeBuffer::Sample(int nFrame, int nChannel) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int16_t nSample;
    // Each frame takes four bytes, two per channel, and memcpy copies them without needing an
    // aligned int16_t address.
    std::memcpy(&nSample, m_data.data() + 4 * static_cast<size_t>(nFrame) + 2 * static_cast<size_t>(nChannel),
                sizeof nSample);
    return nSample;
}

CFakeBuffer::Counts CFakeBuffer::GetCounts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returned by value under the lock, so the caller gets one consistent snapshot.
    return m_counts;
}

CFakeBuffer* FakeDeviceLog::Buffer(int v)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return v < static_cast<int>(m_buffers.size()) ? m_buffers[v] : nullptr;
}

int FakeDeviceLog::CreateCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nCreateCalls;
}

SoundDeviceFactory MakeFakeDeviceFactory(std::shared_ptr<FakeDeviceLog> pLog)
{
    // Each device holds the shared log, so the log stays alive as long as the factory or any
    // device does.
    return [pLog] { return std::make_unique<CFakeDevice>(pLog); };
}

std::vector<std::unique_ptr<CSoundBuffer>> MakeFakeBuffers(FakeDeviceLog& log, int nCount, int nBytes)
{
    std::vector<std::unique_ptr<CSoundBuffer>> buffers;
    for (int v = 0; v < nCount; ++v)
    {
        // These are plain CFakeBuffer objects rather than the logged kind, so they change neither
        // m_nLiveBuffers nor m_nCreateCalls.
        auto pBuffer = std::make_unique<CFakeBuffer>(nBytes);
        log.m_buffers.push_back(pBuffer.get());
        buffers.push_back(std::move(pBuffer));
    }
    return buffers;
}
