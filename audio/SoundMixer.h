#pragma once

#include <array>
#include <atomic>
#include <cstdint>

class CMixBuffer;

// Mixes the playing voice buffers of one device for the back end's audio callback.
//
// The callback side (Mix) takes no lock, allocates nothing and never waits: buffers are found through
// atomic slots, and a buffer is only freed after Remove has seen that no mix can still be reading it.
// One thread at a time calls Mix; buffers are added and removed by the streaming thread.
class CSoundMixer
{
public:
    // Voice buffers one device can hold at once: the most voices the program runs.
    static constexpr int kMaxBuffers = 256;
    // Pulls back to back that still count as one burst of the device: hosts pull two or three. More
    // pulls without a look mean the streaming thread sleeps (no voice sounds) or is held up.
    static constexpr int kMaxBurstPulls = 3;

    // Registers a buffer; false when every slot is taken.
    bool Add(CMixBuffer* pBuffer);
    // Unregisters a buffer and returns once no Mix call still reads it.
    void Remove(CMixBuffer* pBuffer);

    // Writes nFrames frames (left, right) of the sum of every playing buffer into pOut, clipped to
    // 16 bits, and moves each buffer's play position on by nFrames.
    void Mix(int16_t* pOut, int nFrames) noexcept;

    // Frames mixed since construction: how much the device has taken.
    int64_t FramesMixed() const { return m_nFramesMixed.load(std::memory_order_relaxed); }

    // The most frames the device has taken between two looks of the streaming thread at a cursor:
    // one period, or a burst of several periods pulled back to back. The buffers' write cursors
    // lead their play positions by this much.
    int Lead() const { return m_nLead.load(std::memory_order_relaxed); }
    // Called when the streaming thread reads a cursor: what the device takes from now on belongs to
    // the next burst.
    void NoteLook() { m_nSinceLook.store(0, std::memory_order_relaxed); }

private:
    // Frames summed at once in 32 bits on the stack.
    static constexpr int kBlockFrames = 256;

    std::array<std::atomic<CMixBuffer*>, kMaxBuffers> m_slots{};
    std::atomic<int> m_nMixing{0}; // Mix calls in progress
    std::atomic<int64_t> m_nFramesMixed{0};
    std::atomic<int64_t> m_nSinceLook{0}; // frames mixed since the last NoteLook
    std::atomic<int> m_nLead{0};          // written by Mix only
};
