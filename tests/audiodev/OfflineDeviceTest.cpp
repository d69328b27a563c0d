/*
 * Tests the offline sound device: its open rules, sharing one COfflineOutput between factory-made
 * devices, a clock thread that pulls periods at real-time pace, and buffer changes made while that
 * thread mixes. When the first MakeOptions argument is true, the tests wait for FramesPulled to
 * grow on its own. When it is false, they call Pull themselves. Sounds reach the tests either
 * through Pull's returned samples or through the sink callback given to MakeOptions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "OfflineDevice.h"
#include "OfflineOptions.h"

using namespace std::chrono_literals;

namespace
{
// Fills a whole buffer with frame i = (i, -i) through Lock and Unlock.
void WriteRamp(CSoundBuffer& buffer, int nFrames)
{
    // Samples interleave left and right, so frame i fills samples 2i and 2i+1.
    std::vector<int16_t> samples(2 * static_cast<size_t>(nFrames));
    for (int i = 0; i < nFrames; ++i)
    {
        samples[2 * static_cast<size_t>(i)] = static_cast<int16_t>(i);
        samples[2 * static_cast<size_t>(i) + 1] = static_cast<int16_t>(-i);
    }
    void* pPart1 = nullptr;
    void* pPart2 = nullptr;
    int nBytes1 = 0;
    int nBytes2 = 0;
    ASSERT_TRUE(buffer.Lock(0, nFrames * kFrameBytes, &pPart1, &nBytes1, &pPart2, &nBytes2));
    // A lock from offset 0 over the whole buffer must come back as one region with nothing
    // wrapped.
    ASSERT_EQ(nBytes1, nFrames * kFrameBytes);
    std::memcpy(pPart1, samples.data(), static_cast<size_t>(nBytes1));
    buffer.Unlock(pPart1, nBytes1, pPart2, nBytes2);
}
} // namespace

TEST(OfflineDevice, FailsToOpenOnRequest)
{
    // With the fourth MakeOptions argument true, Open fails. After that, no buffer can be made and
    // Pull yields nothing.
    auto pOutput = std::make_shared<COfflineOutput>(MakeOptions(true, 256, {}, true));
    COfflineDevice device(pOutput);
    EXPECT_FALSE(device.Open(44100));
    EXPECT_FALSE(pOutput->IsOpen());
    EXPECT_EQ(device.CreateBuffer(44100 * kFrameBytes), nullptr);
    EXPECT_TRUE(pOutput->Pull(256).empty());
}

TEST(OfflineDevice, NothingBeforeOpen)
{
    auto pOutput = std::make_shared<COfflineOutput>(MakeOptions(false));
    COfflineDevice device(pOutput);
    EXPECT_EQ(device.CreateBuffer(400), nullptr);
    EXPECT_TRUE(pOutput->Pull(10).empty());
    EXPECT_EQ(pOutput->Rate(), 0);
    // A zero rate is refused.
    EXPECT_FALSE(device.Open(0));
}

TEST(OfflineDevice, FactoryDevicesShareTheOutputOneAtATime)
{
    auto pOutput = std::make_shared<COfflineOutput>(MakeOptions(false));
    SoundDeviceFactory factory = MakeOfflineDeviceFactory(pOutput);
    auto pFirst = factory();
    auto pSecond = factory();
    ASSERT_TRUE(pFirst->Open(22050));
    EXPECT_TRUE(pOutput->IsOpen());
    EXPECT_EQ(pOutput->Rate(), 22050);
    // The output is held by one open device at a time: the second Open fails until the first
    // device is destroyed, which closes the output. The second device can then open it at a new
    // rate.
    EXPECT_FALSE(pSecond->Open(44100));
    pFirst.reset();
    EXPECT_FALSE(pOutput->IsOpen());
    EXPECT_TRUE(pSecond->Open(44100));
    EXPECT_EQ(pOutput->Rate(), 44100);
    // Pull returns interleaved samples, so 7 frames give 14 values, while FramesPulled counts
    // frames.
    EXPECT_EQ(pOutput->Pull(7).size(), 14u);
    EXPECT_EQ(pOutput->FramesPulled(), 7);
}

// The steady clock hands every frame of the looping buffer to the sink in order, in whole periods,
// and never runs ahead of real time.
TEST(OfflineDevice, ClockPullsPeriodsInRealTime)
{
    constexpr int kRate = 8000;
    // 80 frames at 8000 frames per second is 10 ms.
    constexpr int kPeriod = 80; // 10 ms
    constexpr int kBufferFrames = 300;
    std::mutex mutex;
    std::vector<int16_t> recorded;
    std::vector<int> periods;
    auto pOutput = std::make_shared<COfflineOutput>(MakeOptions(true, kPeriod,
                                                                [&](const int16_t* pSamples, int nFrames)
                                                                {
                                                                    // The sink runs on the clock thread, so the vectors
                                                                    // it fills are guarded by the mutex that the test
                                                                    // also takes when it reads them.
                                                                    std::lock_guard<std::mutex> lock(mutex);
                                                                    recorded.insert(recorded.end(), pSamples,
                                                                                    pSamples + 2 * nFrames);
                                                                    periods.push_back(nFrames);
                                                                }));
    {
        COfflineDevice device(pOutput);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(device.Open(kRate));
        auto pBuffer = device.CreateBuffer(kBufferFrames * kFrameBytes);
        ASSERT_NE(pBuffer, nullptr);
        WriteRamp(*pBuffer, kBufferFrames);
        // Silence until Play; the frames before it are not part of the buffer's sound.
        const int64_t nBefore = pOutput->FramesPulled();
        pBuffer->Play();
        while (pOutput->FramesPulled() < nBefore + 1000)
            std::this_thread::sleep_for(1ms);
        const int64_t nPulled = pOutput->FramesPulled();
        const double dElapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Every period but the first is pulled only once its predecessor's time has passed.
        EXPECT_GE(dElapsed, static_cast<double>(nPulled - kPeriod) / kRate);
    }

    std::lock_guard<std::mutex> lock(mutex);
    for (int nFrames : periods)
        ASSERT_EQ(nFrames, kPeriod);
    // Find where the buffer started (frame 0 has sample 0, so look for frame 1 right after it).
    size_t nFirst = 0;
    // Frame 0 is (0, 0), the same as silence, so the start is taken as the frame just before the
    // first left sample equal to 1.
    while (nFirst + 1 < recorded.size() / 2 && recorded[2 * (nFirst + 1)] != 1)
        ++nFirst;
    ASSERT_GE(recorded.size() / 2, nFirst + 1000);
    for (size_t i = 0; i < 1000; ++i)
    {
        // 1000 frames run over the 300-frame buffer more than three times, so frame 300 must read
        // 0 again and the loop wrap is checked.
        const auto nExpected = static_cast<int16_t>((i % kBufferFrames));
        ASSERT_EQ(recorded[2 * (nFirst + i)], nExpected) << "frame " << i;
        ASSERT_EQ(recorded[2 * (nFirst + i) + 1], -nExpected) << "frame " << i;
    }
}

// Buffers come and go, are written, started, repositioned and stopped while the clock thread mixes.
// Under ThreadSanitizer this shows the two sides share nothing unsynchronised.
TEST(OfflineDevice, BuffersChangeWhileTheClockMixes)
{
    // Counted on the clock thread and read here, hence atomic.
    std::atomic<int64_t> nLoudFrames{0};
    auto pOutput = std::make_shared<COfflineOutput>(MakeOptions(true, 32,
                                                                [&](const int16_t* pSamples, int nFrames)
                                                                {
                                                                    for (int i = 0; i < nFrames; ++i)
                                                                        if (pSamples[2 * i] != 0)
                                                                            ++nLoudFrames;
                                                                }));
    COfflineDevice device(pOutput);
    ASSERT_TRUE(device.Open(48000));
    for (int nRound = 0; nRound < 100; ++nRound)
    {
        // 480 frames is 10 ms at 48000 Hz. Each buffer is destroyed at the end of its round while
        // the clock may be mixing it.
        auto pBuffer = device.CreateBuffer(480 * kFrameBytes);
        ASSERT_NE(pBuffer, nullptr);
        WriteRamp(*pBuffer, 480);
        pBuffer->SetCurrentPosition(0);
        pBuffer->Play();
        // Wait until the device has taken at least one period of it.
        int nPlay = 0;
        int nWrite = 0;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        do
        {
            std::this_thread::yield();
            pBuffer->GetCurrentPosition(&nPlay, &nWrite);
        } while (nPlay == 0 && std::chrono::steady_clock::now() < deadline);
        ASSERT_NE(nPlay, 0) << "the clock did not take the buffer on round " << nRound;
        // Half the buffers are stopped before they are destroyed and half are destroyed while
        // playing, so both paths run against the mixer.
        if (nRound % 2 == 0)
            pBuffer->Stop();
    }
    // Every ramp frame but frame 0 has a nonzero left sample, so a positive count shows buffer
    // contents reached the sink.
    EXPECT_GT(nLoudFrames.load(), 0);
}
