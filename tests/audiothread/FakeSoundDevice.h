#pragma once

#include "SoundDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A voice buffer whose cursors the test sets, which keeps what was written and counts the calls made
// on it. Every member is guarded by one mutex, so the test may look at it while a streaming thread
// uses it.
class CFakeBuffer : public CSoundBuffer
{
public:
    explicit CFakeBuffer(int nBytes) : m_data(static_cast<size_t>(nBytes), 0xAB) {}

    void GetCurrentPosition(int* pPlay, int* pWrite) override;
    bool Lock(int nOffset, int nBytes, void** ppPart1, int* pBytes1, void** ppPart2, int* pBytes2) override;
    void Unlock(void* pPart1, int nBytes1, void* pPart2, int nBytes2) override;
    void SetCurrentPosition(int nOffset) override;
    void Play() override;
    void Stop() override;

    // Test side.
    void SetCursors(int nPlay, int nWrite);
    void SetFailLock(bool bFail);
    // Frame nFrame of the buffer (left, right).
    int16_t Sample(int nFrame, int nChannel) const;
    int Frames() const { return static_cast<int>(m_data.size() / 4); }

    struct Counts
    {
        int m_nPositionQueries = 0;
        int m_nLocks = 0;       // successful locks
        int m_nFailedLocks = 0; // locks refused by SetFailLock
        int m_nUnlocks = 0;
        int m_nRestarts = 0; // SetCurrentPosition(0)
        int m_nPlays = 0;
        int m_nStops = 0;
        int m_nLastLockOffset = -1;
        int m_nLastLockBytes = -1;
        bool m_bPlaying = false;
    };
    Counts GetCounts() const;

private:
    mutable std::mutex m_mutex;
    std::vector<unsigned char> m_data; // 0xAB until written, so untouched bytes stand out
    int m_nPlay = 0;
    int m_nWrite = 0;
    bool m_bFailLock = false;
    Counts m_counts;
};

// Settings and records of the fake devices a factory makes; shared by the test and the streaming
// thread, and kept after the thread has destroyed its device.
struct FakeDeviceLog
{
    bool m_bFailOpen = false;
    int m_nFailBuffer = -1; // index of the buffer whose creation fails; -1: none

    std::mutex m_mutex;
    std::vector<CFakeBuffer*> m_buffers; // in creation order, valid while the device's user keeps them
    int m_nCreateCalls = 0;
    std::atomic<int> m_nLiveBuffers{0};

    CFakeBuffer* Buffer(int v);
    int CreateCalls();
};

// Makes fake devices that record into pLog. The log's settings must be made before the factory runs.
SoundDeviceFactory MakeFakeDeviceFactory(std::shared_ptr<FakeDeviceLog> pLog);

// Buffers of nBytes each for a voice bank used directly by a test, recorded in log.
std::vector<std::unique_ptr<CSoundBuffer>> MakeFakeBuffers(FakeDeviceLog& log, int nCount, int nBytes);
