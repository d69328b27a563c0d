#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "MixBuffer.h"
#include "OfflineDevice.h"
#include "OfflineOptions.h"
#include "SoundMixer.h"

// The device layer as the streaming thread uses it, on the offline back end pulled by hand.

namespace
{
struct Frame
{
    int16_t nLeft;
    int16_t nRight;
    bool operator==(const Frame&) const = default;
};

constexpr int kRate = 8000;
constexpr int kFrames = 100; // frames per test buffer

// A recognisable frame for each position in a buffer.
Frame PatternFrame(int nFrame)
{
    return {static_cast<int16_t>(100 + nFrame), static_cast<int16_t>(-7 * nFrame - 1)};
}

std::vector<Frame> ToFrames(const std::vector<int16_t>& samples)
{
    std::vector<Frame> frames(samples.size() / 2);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = {samples[2 * i], samples[2 * i + 1]};
    return frames;
}

class DeviceLayer : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_device.Open(kRate)); }

    std::unique_ptr<CSoundBuffer> MakeBuffer(int nFrames = kFrames)
    {
        auto pBuffer = m_device.CreateBuffer(nFrames * kFrameBytes);
        EXPECT_NE(pBuffer, nullptr);
        return pBuffer;
    }

    // Writes frames from frame nFirst on, through one Lock and Unlock, wrapping as the buffer does.
    static void Write(CSoundBuffer& buffer, int nFirst, const std::vector<Frame>& frames)
    {
        void* pPart1 = nullptr;
        void* pPart2 = nullptr;
        int nBytes1 = 0;
        int nBytes2 = 0;
        const int nBytes = static_cast<int>(frames.size()) * kFrameBytes;
        ASSERT_TRUE(buffer.Lock(nFirst * kFrameBytes, nBytes, &pPart1, &nBytes1, &pPart2, &nBytes2));
        ASSERT_EQ(nBytes1 + nBytes2, nBytes);
        std::memcpy(pPart1, frames.data(), static_cast<size_t>(nBytes1));
        if (nBytes2 > 0)
            std::memcpy(pPart2, reinterpret_cast<const uint8_t*>(frames.data()) + nBytes1,
                        static_cast<size_t>(nBytes2));
        buffer.Unlock(pPart1, nBytes1, pPart2, nBytes2);
    }

    static void WritePattern(CSoundBuffer& buffer, int nFrames = kFrames)
    {
        std::vector<Frame> frames(static_cast<size_t>(nFrames));
        for (int i = 0; i < nFrames; ++i)
            frames[static_cast<size_t>(i)] = PatternFrame(i);
        Write(buffer, 0, frames);
    }

    static void WriteConstant(CSoundBuffer& buffer, Frame frame)
    {
        Write(buffer, 0, std::vector<Frame>(kFrames, frame));
    }

    std::vector<Frame> Pull(int nFrames) { return ToFrames(m_pOutput->Pull(nFrames)); }

    static std::pair<int, int> Cursors(CSoundBuffer& buffer)
    {
        int nPlay = -1;
        int nWrite = -1;
        buffer.GetCurrentPosition(&nPlay, &nWrite);
        return {nPlay, nWrite};
    }

    std::shared_ptr<COfflineOutput> m_pOutput = std::make_shared<COfflineOutput>(MakeOptions(false, 32));
    COfflineDevice m_device{m_pOutput};
};

struct LockCase
{
    int nOffset;
    int nBytes;
    bool bOk;
    int nBytes1;
    int nBytes2;
};

class DeviceLayerLock : public DeviceLayer, public testing::WithParamInterface<LockCase>
{
};
} // namespace

TEST_P(DeviceLayerLock, GivesOneOrTwoRegionsThatLandWhereAsked)
{
    const LockCase& c = GetParam();
    auto pBuffer = MakeBuffer();
    void* pPart1 = nullptr;
    void* pPart2 = nullptr;
    int nBytes1 = -1;
    int nBytes2 = -1;
    ASSERT_EQ(pBuffer->Lock(c.nOffset, c.nBytes, &pPart1, &nBytes1, &pPart2, &nBytes2), c.bOk);
    if (!c.bOk)
        return;
    EXPECT_EQ(nBytes1, c.nBytes1);
    EXPECT_EQ(nBytes2, c.nBytes2);
    EXPECT_EQ(pPart2 == nullptr, c.nBytes2 == 0);
    pBuffer->Unlock(pPart1, nBytes1, pPart2, nBytes2);

    // Write the pattern's frames over the locked range and read the whole buffer back.
    const int nFirst = c.nOffset / kFrameBytes;
    std::vector<Frame> frames;
    for (int i = 0; i < c.nBytes / kFrameBytes; ++i)
        frames.push_back(PatternFrame((nFirst + i) % kFrames));
    Write(*pBuffer, nFirst, frames);
    pBuffer->Play();
    const std::vector<Frame> heard = Pull(kFrames);
    ASSERT_EQ(heard.size(), static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i)
    {
        const bool bWritten = (i - nFirst + kFrames) % kFrames < c.nBytes / kFrameBytes;
        EXPECT_EQ(heard[static_cast<size_t>(i)], bWritten ? PatternFrame(i) : Frame{}) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, DeviceLayerLock,
                         testing::Values(LockCase{0, 400, true, 400, 0}, LockCase{360, 80, true, 40, 40},
                                         LockCase{396, 4, true, 4, 0}, LockCase{200, 200, true, 200, 0},
                                         LockCase{4, 400, true, 396, 4}, LockCase{392, 16, true, 8, 8},
                                         LockCase{400, 4, false, 0, 0}, LockCase{-4, 4, false, 0, 0},
                                         LockCase{0, 0, false, 0, 0}, LockCase{0, 404, false, 0, 0},
                                         LockCase{2, 4, false, 0, 0}, LockCase{0, 6, false, 0, 0}));

namespace
{
struct MixCase
{
    int nA; // left sample of the first buffer; its right sample is -nA / 2
    int nB; // left sample of the second buffer; its right sample is nB / 3
};

class DeviceLayerMix : public DeviceLayer, public testing::WithParamInterface<MixCase>
{
};

int16_t Clip(int nSum)
{
    return static_cast<int16_t>(std::min(32767, std::max(-32768, nSum)));
}
} // namespace

TEST_P(DeviceLayerMix, SumsPlayingBuffersAndClipsTo16Bits)
{
    const MixCase& c = GetParam();
    auto pFirst = MakeBuffer();
    auto pSecond = MakeBuffer();
    auto pSilent = MakeBuffer(); // loud but never played
    WriteConstant(*pFirst, {static_cast<int16_t>(c.nA), static_cast<int16_t>(-c.nA / 2)});
    WriteConstant(*pSecond, {static_cast<int16_t>(c.nB), static_cast<int16_t>(c.nB / 3)});
    WriteConstant(*pSilent, {32767, -32768});
    pFirst->Play();
    pSecond->Play();

    const Frame expected{Clip(c.nA + c.nB), Clip(-c.nA / 2 + c.nB / 3)};
    for (const Frame& frame : Pull(300))
        ASSERT_EQ(frame, expected);
}

INSTANTIATE_TEST_SUITE_P(Sums, DeviceLayerMix,
                         testing::Values(MixCase{1000, 2000}, MixCase{-1000, 250}, MixCase{30000, 30000},
                                         MixCase{-30000, -30000}, MixCase{32767, -32768},
                                         MixCase{-32768, -32768}, MixCase{20000, 12767},
                                         MixCase{20000, 12768}, MixCase{-20000, -12768},
                                         MixCase{-20000, -12769}));

TEST_F(DeviceLayer, WriteCursorLeadsThePlayPositionByTheLargestBurst)
{
    auto pBuffer = MakeBuffer();
    WritePattern(*pBuffer);
    EXPECT_EQ(Cursors(*pBuffer), std::make_pair(0, 0));
    // Not playing yet: the device takes nothing from it, but the period it pulled sets the lead.
    EXPECT_EQ(Pull(30), std::vector<Frame>(30));
    EXPECT_EQ(Cursors(*pBuffer), std::make_pair(0, 120));

    pBuffer->Play();
    struct Step
    {
        std::vector<int> periods; // pulled back to back, then the cursors are read
        int nPlay;                // bytes
        int nWrite;               // bytes
    };
    // 100 frames = 400 bytes. The play cursor is the play position; the write cursor leads it by the
    // most frames pulled between two readings, up to three quarters of the buffer.
    const Step steps[] = {
        {{30}, 120, 240},        // play 30, lead 30
        {{30}, 240, 360},        // play 60, lead 30
        {{50}, 40, 240},         // play 10 (looped), lead 50
        {{20, 20}, 200, 0},      // a burst of 40 stays below the lead of 50
        {{30, 30, 30}, 160, 60}, // a burst of 90: the lead is held at 75
        {{10}, 200, 100},        // the lead stays at its largest
    };
    int nFrame = 0;
    for (const Step& step : steps)
    {
        for (int nPeriod : step.periods)
        {
            const std::vector<Frame> heard = Pull(nPeriod);
            for (int i = 0; i < nPeriod; ++i)
                ASSERT_EQ(heard[static_cast<size_t>(i)], PatternFrame((nFrame + i) % kFrames))
                    << "period " << nPeriod;
            nFrame = (nFrame + nPeriod) % kFrames;
        }
        EXPECT_EQ(Cursors(*pBuffer), std::make_pair(step.nPlay, step.nWrite)) << "after frame " << nFrame;
    }
}

TEST_F(DeviceLayer, StopSilencesAndHoldsThePosition)
{
    auto pBuffer = MakeBuffer();
    WritePattern(*pBuffer);
    pBuffer->Play();
    Pull(40);
    pBuffer->Stop();
    const int nHeld = Cursors(*pBuffer).first;
    EXPECT_EQ(Pull(50), std::vector<Frame>(50));
    EXPECT_EQ(Cursors(*pBuffer).first, nHeld);

    pBuffer->Play();
    const std::vector<Frame> heard = Pull(10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(heard[static_cast<size_t>(i)], PatternFrame(40 + i));
}

TEST_F(DeviceLayer, SetCurrentPositionRestartsFromThatFrame)
{
    auto pBuffer = MakeBuffer();
    WritePattern(*pBuffer);
    pBuffer->Play();
    Pull(70);
    pBuffer->SetCurrentPosition(0);
    EXPECT_EQ(Cursors(*pBuffer).first, 0);
    std::vector<Frame> heard = Pull(5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(heard[static_cast<size_t>(i)], PatternFrame(i));

    pBuffer->SetCurrentPosition(200);
    EXPECT_EQ(Cursors(*pBuffer).first, 200);
    heard = Pull(5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(heard[static_cast<size_t>(i)], PatternFrame(50 + i));
}

TEST_F(DeviceLayer, DestroyedBufferIsNoLongerMixed)
{
    auto pKept = MakeBuffer();
    auto pGone = MakeBuffer();
    WriteConstant(*pKept, {10, 20});
    WriteConstant(*pGone, {1000, 2000});
    pKept->Play();
    pGone->Play();
    EXPECT_EQ(Pull(1)[0], (Frame{1010, 2020}));
    pGone.reset();
    EXPECT_EQ(Pull(1)[0], (Frame{10, 20}));
}

TEST_F(DeviceLayer, BuffersRunOutAtTheMixerLimitAndFreeTheirSlots)
{
    std::vector<std::unique_ptr<CSoundBuffer>> buffers;
    for (int i = 0; i < CSoundMixer::kMaxBuffers; ++i)
        buffers.push_back(MakeBuffer(4));
    EXPECT_EQ(m_device.CreateBuffer(16), nullptr);
    buffers.pop_back();
    EXPECT_NE(m_device.CreateBuffer(16), nullptr);
}

TEST_F(DeviceLayer, RejectsBufferSizesThatAreNotWholeFrames)
{
    EXPECT_EQ(m_device.CreateBuffer(0), nullptr);
    EXPECT_EQ(m_device.CreateBuffer(-4), nullptr);
    EXPECT_EQ(m_device.CreateBuffer(6), nullptr);
    EXPECT_NE(m_device.CreateBuffer(kRate * kFrameBytes), nullptr);
}

TEST_F(DeviceLayer, BufferMayOutliveItsDevice)
{
    auto pOutput = std::make_shared<COfflineOutput>(MakeOptions(false));
    auto pDevice = std::make_unique<COfflineDevice>(pOutput);
    ASSERT_TRUE(pDevice->Open(kRate));
    auto pBuffer = pDevice->CreateBuffer(400);
    ASSERT_NE(pBuffer, nullptr);
    pBuffer->Play();
    pDevice.reset();
    EXPECT_FALSE(pOutput->IsOpen());
    EXPECT_TRUE(pOutput->Pull(10).empty());
    WritePattern(*pBuffer);
    EXPECT_EQ(Cursors(*pBuffer), std::make_pair(0, 0));
}

namespace
{
// A cursor word whose first update attempt is preceded by the streaming thread's moves: they land
// between the mixer's look at the word and its compare-exchange.
struct InterruptedCursor
{
    std::atomic<uint64_t> m_nWord;
    std::function<void(std::atomic<uint64_t>&)> m_interleave;

    uint64_t load() const { return m_nWord.load(); }
    bool compare_exchange_weak(uint64_t& nExpected, uint64_t nDesired)
    {
        if (m_interleave)
            std::exchange(m_interleave, {})(m_nWord);
        return m_nWord.compare_exchange_weak(nExpected, nDesired);
    }
};
} // namespace

TEST(MixBufferCursor, StopAndRestartAtZeroBetweenTheMixersLookAndUpdateLeaveTheBufferAtZero)
{
    // Playing at frame 40 when the mixer looks; stopped and put back to frame 0 before it updates.
    InterruptedCursor cursor{CMixBuffer::kPlayingBit | 40,
                             [](std::atomic<uint64_t>& word) { word.store(0); }};
    int nStart = -1;
    EXPECT_FALSE(CMixBuffer::TakePeriodFrom(cursor, 16, kFrames, &nStart));
    EXPECT_EQ(cursor.m_nWord.load(), 0u) << "the stopped buffer was moved on";
    EXPECT_EQ(nStart, -1);
}

TEST(MixBufferCursor, RepositionBetweenTheMixersLookAndUpdateIsMixedFromTheNewPosition)
{
    InterruptedCursor cursor{CMixBuffer::kPlayingBit | 40,
                             [](std::atomic<uint64_t>& word) { word.store(CMixBuffer::kPlayingBit | 90); }};
    int nStart = -1;
    EXPECT_TRUE(CMixBuffer::TakePeriodFrom(cursor, 16, kFrames, &nStart));
    EXPECT_EQ(nStart, 90);
    EXPECT_EQ(cursor.m_nWord.load(), CMixBuffer::kPlayingBit | 6) << "90 + 16 wraps to 6 in 100 frames";
}

// The same race on a real buffer with a mixing thread: after every stop and reposition to 0, the
// stopped buffer stays at 0 however the mixer's periods fall.
TEST(MixBufferCursor, StoppedBufferIsNeverMovedWhileAMixerRuns)
{
    auto pOutput = std::make_shared<COfflineOutput>(MakeOptions(true, 1));
    COfflineDevice device(pOutput);
    ASSERT_TRUE(device.Open(kRate));
    auto pBuffer = device.CreateBuffer(kFrames * kFrameBytes);
    ASSERT_NE(pBuffer, nullptr);
    for (int nRound = 0; nRound < 2000; ++nRound)
    {
        pBuffer->Play();
        pBuffer->Stop();
        pBuffer->SetCurrentPosition(0);
        // Two more periods mixed: any period that began before the stop has ended.
        const int64_t nUntil = pOutput->FramesPulled() + 2;
        while (pOutput->FramesPulled() < nUntil)
            std::this_thread::yield();
        int nPlay = -1;
        pBuffer->GetCurrentPosition(&nPlay, nullptr);
        ASSERT_EQ(nPlay, 0) << "round " << nRound;
    }
}
