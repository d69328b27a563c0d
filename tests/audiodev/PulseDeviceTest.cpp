#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

#include "PulseServer.h"
#include "RtAudioDevice.h"
#include "ToneCheck.h"

// The RtAudio back end playing into a PulseAudio server of the test's own, recorded from the null
// sink's monitor. Needs pulseaudio, pactl and parec, but no sound card.

using namespace std::chrono_literals;

namespace
{
constexpr int kRate = 44100;
constexpr double kToneHz = 440.0;
constexpr double kAmplitude = 12000.0;

// One second of a 440 Hz sine in both channels: a whole number of cycles, so it loops seamlessly.
std::vector<int16_t> OneSecondOfTone()
{
    std::vector<int16_t> samples(2 * kRate);
    for (int i = 0; i < kRate; ++i)
    {
        const auto nSample = static_cast<int16_t>(
            std::lround(kAmplitude * std::sin(2.0 * std::numbers::pi * kToneHz * i / kRate)));
        samples[2 * static_cast<size_t>(i)] = nSample;
        samples[2 * static_cast<size_t>(i) + 1] = nSample;
    }
    return samples;
}

AudioOptions PulseOptions()
{
    AudioOptions options;
    options.m_api = AudioApi::Pulse;
    options.m_bKeepTrying = false;
    return options;
}

class PulseDevice : public testing::Test
{
protected:
    // A fresh null sink renders its first two seconds in one block and then waits them out, taking
    // nothing from its streams meanwhile. A recording with a short latency brings the sink's latency
    // down, so it is started, and seen to run, before anything plays.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start()) << m_server.Error();
        m_server.UseInThisProcess();
        ASSERT_TRUE(m_recorder.Start(m_server, kRate));
        ASSERT_TRUE(m_recorder.WaitForFrames(kRate / 10, 10s)) << "parec recorded nothing";
    }

    CPulseServer m_server;
    CPulseRecorder m_recorder;
};
} // namespace

TEST_F(PulseDevice, PlaysOneSecondOf440HzIntoTheNullSink)
{
    CRtAudioDevice device(PulseOptions());
    ASSERT_TRUE(device.Open(kRate));
    // What PulseAudio granted, read back: the default period at this rate, three of them queued.
    EXPECT_EQ(device.PeriodFrames(), static_cast<unsigned int>(DefaultPeriodFrames(kRate)));
    EXPECT_EQ(device.BufferPeriods(), kBufferPeriods);
    EXPECT_EQ(device.Rate(), kRate);
    // Two seconds: the tone, then a second of silence, so that however late this thread stops the
    // buffer after the first second has been taken, only silence follows the tone.
    auto pBuffer = device.CreateBuffer(2 * kRate * 4);
    ASSERT_NE(pBuffer, nullptr);

    std::vector<int16_t> tone = OneSecondOfTone();
    tone.resize(4 * static_cast<size_t>(kRate), 0);
    void* pPart1 = nullptr;
    void* pPart2 = nullptr;
    int nBytes1 = 0;
    int nBytes2 = 0;
    ASSERT_TRUE(pBuffer->Lock(0, 2 * kRate * 4, &pPart1, &nBytes1, &pPart2, &nBytes2));
    ASSERT_EQ(nBytes1, 2 * kRate * 4);
    std::memcpy(pPart1, tone.data(), static_cast<size_t>(nBytes1));
    pBuffer->Unlock(pPart1, nBytes1, pPart2, nBytes2);
    pBuffer->SetCurrentPosition(0);

    // Play until the device has taken the tone, then stop.
    const int64_t nStart = device.FramesMixed();
    pBuffer->Play();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (device.FramesMixed() - nStart < kRate && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    pBuffer->Stop();
    ASSERT_GE(device.FramesMixed() - nStart, kRate) << "the device stopped taking sound";
    ASSERT_LT(device.FramesMixed() - nStart, 2 * kRate) << "the tone came round again";
    // The end reaches the sink and the recording: half a second more of it.
    ASSERT_TRUE(m_recorder.WaitForFrames(m_recorder.FramesRecorded() + kRate / 2, 10s));
    const std::vector<int16_t> recorded = m_recorder.Stop();

    // The device took exactly one second of the buffer: 440 cycles at full level. On a loaded machine
    // the server may play a little silence between late periods, so the sound is allowed to spread a
    // little, and the pitch is measured cycle by cycle.
    ExpectSteadyTone(
        recorded, {kRate, kToneHz, kAmplitude, 0.98, 1.3, static_cast<int>(kToneHz), {220.0, 660.0, 880.0}});
}

// The server's buffer is kept short: the device takes sound at the pace it plays it, never seconds
// ahead, so the cursors the streaming thread reads stay close to what is heard. (On a loaded machine
// it may fall behind; that is the machine, not the buffer.)
TEST_F(PulseDevice, TakesSoundAtThePaceItPlays)
{
    CRtAudioDevice device(PulseOptions());
    ASSERT_TRUE(device.Open(kRate));
    // The stream runs: the server has taken its first periods.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (device.FramesMixed() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_GT(device.FramesMixed(), 0);
    const int64_t nBefore = device.FramesMixed();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1s);
    const double dTaken = static_cast<double>(device.FramesMixed() - nBefore) / kRate;
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(dTaken, dSeconds + 0.1);
    EXPECT_GE(dTaken, dSeconds / 2);
}

TEST_F(PulseDevice, ServerStopsByItsProcessId)
{
    const pid_t pid = m_server.Pid();
    ASSERT_GT(pid, 0);
    m_recorder.Stop();
    m_server.Stop();
    EXPECT_NE(kill(pid, 0), 0) << "pulseaudio is still running";
    CRtAudioDevice device(PulseOptions());
    EXPECT_FALSE(device.Open(kRate));
}
