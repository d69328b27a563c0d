// The engine threads in real time on an offline device with its own steady clock: note events put on
// the queue while the device plays come out of the mix at their time, and no voice runs dry.

#include "EngineThreadFixture.h"
#include "SignalCheck.h"

#include "EngineThreadParams.h"
#include "EngineThreads.h"
#include "OfflineDevice.h"
#include "RenderContext.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace
{
using namespace std::chrono_literals;

constexpr int kPeriod = 256; // frames the device takes at a time
constexpr int kNotes = 8;
constexpr double kVolume = 0.1; // eight voices of the default sine sum to less than full scale
constexpr double kAmplitude = kVolume * 32767;
// How long after its event a note must be sounding in full. The note-on itself takes well under a
// period; the rest is room for a busy machine's scheduling.
constexpr int kOnsetAllowance = 4 * kPeriod;
constexpr size_t kWindow = 2048; // frames over which a note's power is measured

class LiveMixTest : public EngineThreadFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(LiveMixTest, OverlappingNotesSoundAtTheirTimesWithoutUnderruns)
{
    // Two spinning engine threads need two processors of their own to keep real time; the program
    // itself runs one thread on a machine with 2 processors or fewer. The two-thread mix is checked
    // frame by frame, without a clock, by the score tests.
    if (GetParam() > 1 && std::thread::hardware_concurrency() <= 2)
        GTEST_SKIP() << "two oscillator threads in real time need more than 2 processors";
    UseSettings(8, GetParam());
    {
        std::lock_guard<std::mutex> lock(g_toneLock);
        g_tones[0].m_dVolume = kVolume;
    }
    std::mutex recordedMutex;
    std::vector<int16_t> recorded;
    OfflineDeviceOptions options;
    options.nPeriodFrames = kPeriod;
    options.sink = [&](const int16_t* pSamples, int nFrames)
    {
        std::lock_guard<std::mutex> lock(recordedMutex);
        recorded.insert(recorded.end(), pSamples, pSamples + 2 * nFrames);
    };
    auto pOutput = std::make_shared<COfflineOutput>(options);
    EngineThreadParams params;
    RenderContext context;
    StartEngineThreads(params, context, MakeOfflineDeviceFactory(pOutput));
    ASSERT_TRUE(pOutput->WaitUntilOpen(5000ms));

    int64_t nPutAt[kNotes];
    double dFrequency[kNotes];
    // Time is the device's: each step waits until the device has played that much, however late a
    // loaded machine runs it.
    const auto playFor = [&](int nMs)
    {
        const int64_t nUntil = pOutput->FramesPulled() + int64_t{kTestRate} * nMs / 1000;
        ASSERT_TRUE(WaitUntil([&] { return pOutput->FramesPulled() >= nUntil; }, 20s));
    };
    for (int n = 0; n < kNotes; ++n)
    {
        playFor(150);
        const int nKey = 14 + 3 * n;
        dFrequency[n] = 440.0 * std::pow(2.0, (nKey - 14) / 12.0);
        nPutAt[n] = pOutput->FramesPulled();
        PutNote(nKey, 0, 1);
    }
    playFor(300);
    for (int n = 0; n < kNotes; ++n)
        PutNote(14 + 3 * n, 0, 0);
    playFor(300);
    StopEngineThreads(params);

    EXPECT_EQ(g_nUnderruns.load(), 0);
    std::vector<double> signal;
    {
        std::lock_guard<std::mutex> lock(recordedMutex);
        signal = Channel(recorded, 0);
    }
    const double dFullPower = kAmplitude * kAmplitude / 4;
    for (int n = 0; n < kNotes; ++n)
    {
        SCOPED_TRACE("note " + std::to_string(n) + " at " + std::to_string(dFrequency[n]) + " Hz");
        const size_t nPut = static_cast<size_t>(nPutAt[n]);
        ASSERT_GE(nPut, kWindow);
        ASSERT_LE(nPut + kOnsetAllowance + kWindow, signal.size());
        EXPECT_LT(TonePower(signal, nPut - kWindow, nPut, dFrequency[n], kTestRate), dFullPower / 100)
            << "sounding before its event";
        const double dPower = TonePower(signal, nPut + kOnsetAllowance, nPut + kOnsetAllowance + kWindow,
                                        dFrequency[n], kTestRate);
        EXPECT_NEAR(dPower, dFullPower, dFullPower * 0.1) << "not sounding in full after its event";
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, LiveMixTest, ::testing::Values(1, 2));
} // namespace
