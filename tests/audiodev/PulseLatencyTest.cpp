// The real back end on a PulseAudio server of the test's own: the buffer latency the server reports
// for the stream at the default settings, eight voices held for 20 s without an underrun, and the
// loss and return of the server while a note is held.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "AudioGlobals.h"
#include "DeviceStatus.h"
#include "EngineThreadParams.h"
#include "EngineThreads.h"
#include "Globals.h"
#include "KeyQ.h"
#include "LiveTones.h"
#include "PulseServer.h"
#include "RenderContext.h"
#include "RtAudioDevice.h"
#include "Underruns.h"

using namespace std::chrono_literals;

namespace
{
// Most buffer latency the server may report for the stream, in microseconds: a player feels more
// than about 10 ms.
constexpr long kMostLatencyUs = 12000;

AudioOptions PulseOptions(bool bKeepTrying)
{
    AudioOptions options;
    options.m_api = AudioApi::Pulse;
    options.m_bKeepTrying = bKeepTrying;
    return options;
}

// Polls every millisecond until bDone holds or the timeout runs out; returns its last answer.
template <class Predicate> bool WaitUntil(Predicate bDone, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!bDone())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return bDone();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// "Buffer Latency: N usec" of every sink input the server lists.
std::vector<long> BufferLatencies(const CPulseServer& server)
{
    std::string strList;
    EXPECT_EQ(RunProgram({"pactl", "--server=" + server.Address(), "list", "sink-inputs"},
                         server.ClientEnvironment(), 10s, &strList),
              0);
    std::vector<long> latencies;
    const std::regex pattern(R"(Buffer Latency: (\d+) usec)");
    for (auto it = std::sregex_iterator(strList.begin(), strList.end(), pattern);
         it != std::sregex_iterator(); ++it)
        latencies.push_back(std::stol((*it)[1].str()));
    return latencies;
}

class PulseEngine : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start()) << m_server.Error();
        m_server.UseInThisProcess();
        SetSampleRate(GetParam());
        g_nRequestedSampleRate = 0;
        g_nPolyphony = 8;
        g_nThreads = 1;
        g_nUnderruns.store(0);
        ReportDeviceProblem("");
    }

    void TearDown() override
    {
        if (m_params.m_hQuitEvent)
            StopEngineThreads(m_params);
        CSyncEvent quit;
        while (CKeyQItem* pItem = g_keyQ.Get(false, quit))
            delete pItem;
    }

    void Start(bool bKeepTrying)
    {
        StartEngineThreads(m_params, m_context, MakeRtAudioDeviceFactory(PulseOptions(bKeepTrying)));
    }

    CPulseServer m_server;
    EngineThreadParams m_params;
    RenderContext m_context;
};

std::string RateName(const testing::TestParamInfo<int>& info)
{
    return std::to_string(info.param) + "Hz";
}
} // namespace

TEST_P(PulseEngine, ServerReportsAtMostTwelveMillisecondsOfBufferForTheStream)
{
    Start(false);
    std::vector<long> latencies;
    ASSERT_TRUE(WaitUntil([&] { return !(latencies = BufferLatencies(m_server)).empty(); }, 10s))
        << "the stream never reached the server";
    ASSERT_EQ(latencies.size(), 1u);
    EXPECT_LE(latencies[0], kMostLatencyUs) << "microseconds of buffer";
}

TEST_P(PulseEngine, EightVoicesHeldForTwentySecondsWithoutAnUnderrun)
{
    {
        std::lock_guard<std::mutex> lock(g_toneLock);
        g_tones[0] = CTone();
        g_tones[0].m_dVolume = 0.1; // eight voices below full scale
    }
    CPulseRecorder recorder;
    ASSERT_TRUE(recorder.Start(m_server, GetParam()));
    Start(false);
    for (int nKey = 10; nKey < 18; ++nKey)
        g_keyQ.Put(new CKeyQItem(nKey, 0, 1));
    // Twenty seconds as the server plays them, however late a loaded machine runs.
    const int64_t nFrom = recorder.FramesRecorded();
    ASSERT_TRUE(recorder.WaitForFrames(nFrom + 20LL * GetParam(), 90s));
    EXPECT_EQ(g_nUnderruns.load(), 0);
    recorder.Stop();
}

TEST_P(PulseEngine, LostServerIsSaidAndANewServerBringsTheSoundBackWithinThreeSeconds)
{
    Start(true);
    ASSERT_TRUE(WaitUntil([&] { return !BufferLatencies(m_server).empty(); }, 10s));
    g_keyQ.Put(new CKeyQItem(14, 0, 1));

    m_server.StopProcess();
    ASSERT_TRUE(
        WaitUntil([] { return DeviceProblem().rfind("No sound: lost the pulse stream", 0) == 0; }, 10s))
        << DeviceProblem();
    // The engine threads keep running: a new note is taken while there is no server.
    g_keyQ.Put(new CKeyQItem(20, 0, 1));

    ASSERT_TRUE(m_server.Restart()) << m_server.Error();
    const auto back = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([] { return DeviceProblem().empty(); }, 10s)) << DeviceProblem();
    EXPECT_LE(std::chrono::steady_clock::now() - back, 3s);
    // The held notes sound again on the new server.
    ASSERT_TRUE(WaitUntil([&] { return !BufferLatencies(m_server).empty(); }, 10s));
    CPulseRecorder recorder;
    ASSERT_TRUE(recorder.Start(m_server, GetParam()));
    ASSERT_TRUE(recorder.WaitForFrames(GetParam() / 2, 10s));
    const std::vector<int16_t> recorded = recorder.Stop();
    int nLoudest = 0;
    for (int16_t nSample : recorded)
        nLoudest = std::max(nLoudest, std::abs(static_cast<int>(nSample)));
    EXPECT_GT(nLoudest, 4000) << "the held notes are not heard on the new server";

    const auto stopStart = std::chrono::steady_clock::now();
    StopEngineThreads(m_params);
    EXPECT_LT(std::chrono::steady_clock::now() - stopStart, 5s);
}

INSTANTIATE_TEST_SUITE_P(Rates, PulseEngine, testing::Values(22050, 44100), RateName);
