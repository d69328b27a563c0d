#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "SoundDevice.h"

class CSoundMixer;

// One voice's looping buffer of 16-bit stereo frames, mixed by a CSoundMixer.
//
// The ring the mixer reads holds one atomic 32-bit word per frame. Lock hands out a staging copy at
// the same byte offsets and Unlock copies the committed regions into the ring, so the streaming
// thread and the audio callback never touch the same plain memory.
//
// Cursors: the play position is the frame the mixer takes next. The write cursor is the play
// position (everything before it has been taken by the device); the play cursor lags it by the
// last period the mixer took.
class CMixBuffer : public CSoundBuffer
{
public:
    static constexpr int kFrameBytes = 4; // left and right 16-bit samples

    CMixBuffer(std::shared_ptr<CSoundMixer> pMixer, int nFrames);
    ~CMixBuffer() override;
    CMixBuffer(const CMixBuffer&) = delete;
    CMixBuffer& operator=(const CMixBuffer&) = delete;

    void GetCurrentPosition(int* pPlay, int* pWrite) override;
    // Offsets and lengths must be whole frames, the offset inside the buffer and the length at most
    // the buffer's size; anything else fails.
    bool Lock(int nOffset, int nBytes, void** ppPart1, int* pBytes1, void** ppPart2, int* pBytes2) override;
    void Unlock(void* pPart1, int nBytes1, void* pPart2, int nBytes2) override;
    void SetCurrentPosition(int nOffset) override;
    void Play() override;
    void Stop() override;

    // Mixer side. If the buffer is playing, moves the play position on by nFrames, sets *pStart to
    // the frame where that period began and returns true.
    bool TakePeriod(int nFrames, int* pStart) noexcept;
    // Adds nFrames frames from frame nStart (wrapping) into pSum, two 32-bit sums per frame.
    void AddTo(int32_t* pSum, int nStart, int nFrames) const noexcept;

private:
    // Play position and last period in frames, packed into one word so that they are read and
    // changed together: low half the position, high half the period.
    static uint64_t Pack(uint32_t nPosition, uint32_t nPeriod);
    void CommitRegion(const void* pPart, int nBytes);

    std::shared_ptr<CSoundMixer> m_pMixer;
    const int m_nFrames;
    std::unique_ptr<std::atomic<uint32_t>[]> m_ring; // frame bytes as they lie in memory
    std::vector<uint8_t> m_staging;                  // streaming thread only
    std::atomic<uint64_t> m_nCursor{0};
    std::atomic<bool> m_bPlaying{false};
};

// A buffer of nBytes (whole frames, at least one) registered with the mixer; null when nBytes is
// not a whole positive number of frames or the mixer has no free slot.
std::unique_ptr<CSoundBuffer> CreateMixBuffer(const std::shared_ptr<CSoundMixer>& pMixer, int nBytes);
