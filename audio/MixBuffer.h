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
// Cursors: the play cursor is the play position, the frame the mixer takes next. The write cursor
// leads it by the largest pull the device has made between two looks of the streaming thread (one
// period, or a burst of several), so that data written at the write cursor is never already due:
// the device may take everything up to the write cursor in one go.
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
    // Moves the play position; a playing buffer goes on playing from there.
    void SetCurrentPosition(int nOffset) override;
    void Play() override;
    void Stop() override;

    // Mixer side. If the buffer is playing, moves the play position on by nFrames, sets *pStart to
    // the frame where that period began and returns true.
    bool TakePeriod(int nFrames, int* pStart) noexcept;
    // Adds nFrames frames from frame nStart (wrapping) into pSum, two 32-bit sums per frame.
    void AddTo(int32_t* pSum, int nStart, int nFrames) const noexcept;

    // The cursor word after a period of nFrames taken from nCursor in a ring of nLength frames;
    // false, with nothing taken, when nCursor is not playing. The playing flag and the position share
    // one word, so a Stop that lands between the mixer's look and its update makes the update fail
    // and the retry sees the stop.
    static bool NextCursor(uint64_t nCursor, uint32_t nFrames, uint32_t nLength, uint64_t* pNext) noexcept;
    static constexpr uint64_t kPlayingBit = uint64_t{1} << 32; // above the 32-bit position

    // TakePeriod's update of a cursor word (an std::atomic<uint64_t>, or a stand-in with its load and
    // compare_exchange_weak): the flag is looked at again on every retry.
    template <class Cursor>
    static bool TakePeriodFrom(Cursor& cursor, uint32_t nFrames, uint32_t nLength, int* pStart) noexcept
    {
        uint64_t nCursor = cursor.load();
        uint64_t nNext = 0;
        do
        {
            if (!NextCursor(nCursor, nFrames, nLength, &nNext))
                return false;
        } while (!cursor.compare_exchange_weak(nCursor, nNext));
        *pStart = static_cast<int>(nCursor & 0xFFFFFFFFu);
        return true;
    }

private:
    void CommitRegion(const void* pPart, int nBytes);

    std::shared_ptr<CSoundMixer> m_pMixer;
    const int m_nFrames;
    std::unique_ptr<std::atomic<uint32_t>[]> m_ring; // frame bytes as they lie in memory
    std::vector<uint8_t> m_staging;                  // streaming thread only
    // Low 32 bits the play position in frames, kPlayingBit while the buffer plays.
    std::atomic<uint64_t> m_nCursor{0};
};

// A buffer of nBytes (whole frames, at least one) registered with the mixer; null when nBytes is
// not a whole positive number of frames or the mixer has no free slot.
std::unique_ptr<CSoundBuffer> CreateMixBuffer(const std::shared_ptr<CSoundMixer>& pMixer, int nBytes);
