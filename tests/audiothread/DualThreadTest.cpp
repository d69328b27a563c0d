// The second oscillator thread beside a render call made on the test's thread, which stands in for
// the streaming thread.

#include "EngineThreadFixture.h"
#include "ReferenceSine.h"

#include "EngineThreadParams.h"
#include "OscillatorThread.h"
#include "RenderContext.h"
#include "RenderVoiceChunk.h"
#include "SoundChannel.h"

#include <algorithm>
#include <future>
#include <random>
#include <vector>

namespace
{
using namespace std::chrono_literals;

class DualThreadTest : public EngineThreadFixture
{
protected:
    void SetUp() override
    {
        EngineThreadFixture::SetUp();
        UseSettings(4, 2);
        m_params.m_hQuitEvent = std::make_unique<CSyncEvent>();
        m_params.m_hExitSemaphore = std::make_unique<CSyncSemaphore>();
        m_params.m_hRunEvent = std::make_unique<CSyncEvent>();
        m_params.m_pContext = &m_context;
        m_worker = std::thread(OscillatorThreadProc, &m_params);
    }

    void TearDown() override
    {
        EndWorker();
        EngineThreadFixture::TearDown();
    }

    void EndWorker()
    {
        if (!m_worker.joinable())
            return;
        m_params.m_bStop.store(1);
        m_params.m_hQuitEvent->Set();
        m_worker.join();
    }

    EngineThreadParams m_params;
    RenderContext m_context;
    std::thread m_worker;
};

// A random tone within the ranges the editor allows.
CTone RandomTone(std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> wave(0, 5);
    CTone tone;
    tone.m_nAlgorithm = std::uniform_int_distribution<int>(0, 4)(random);
    tone.m_nOctave = std::uniform_int_distribution<int>(0, 4)(random);
    tone.m_dPitch = 200.0 * unit(random) - 100.0;
    tone.m_dVolume = unit(random);
    tone.m_dPan = 2.0 * unit(random) - 1.0;
    for (ToneOperator& op : tone.m_op)
    {
        op.m_nWave = wave(random);
        op.m_dFreq = 0.5 + 4.0 * unit(random);
        op.m_dLevel = 6.0 * unit(random);
        op.m_dPhase = unit(random);
        op.m_dDuty = 0.05 + 0.9 * unit(random);
    }
    for (EnvParams* env : {&tone.m_ampEnv, &tone.m_modEnv})
    {
        env->m_dAttack = 0.1 * unit(random);
        env->m_dDecay = 0.2 * unit(random);
        env->m_dSustain = unit(random);
        env->m_dRelease = 0.2 * unit(random);
    }
    tone.m_dMod1Lv = 2.0 * unit(random) - 1.0;
    tone.m_dMod2Lv = 2.0 * unit(random) - 1.0;
    return tone;
}

// Chunk lengths: many very short chunks, where the two threads meet within a frame or two of the
// start or end, and lengths up to about 1000 frames.
int RandomChunk(std::mt19937& random)
{
    switch (std::uniform_int_distribution<int>(0, 2)(random))
    {
    case 0:
        return std::uniform_int_distribution<int>(1, 4)(random);
    case 1:
        return std::uniform_int_distribution<int>(1, 64)(random);
    default:
        return std::uniform_int_distribution<int>(1, 1000)(random);
    }
}

TEST_F(DualThreadTest, OutputIsIdenticalWithOneAndTwoThreads)
{
    m_params.m_hRunEvent->Set();
    std::mt19937 random(20240611);
    RenderContext singleContext;
    for (int nNote = 0; nNote < 12; ++nNote)
    {
        const CTone tone = RandomTone(random);
        CSoundChannel dual(&m_context, 1);
        CSoundChannel single(&singleContext, 0);
        for (CSoundChannel* voice : {&dual, &single})
        {
            voice->m_nKey = std::uniform_int_distribution<int>(0, 45)(random);
            voice->m_bActive = 1;
        }
        single.m_nKey = dual.m_nKey;
        const int nOffChunk = std::uniform_int_distribution<int>(5, 30)(random);
        for (int nChunk = 0; nChunk < 40; ++nChunk)
        {
            if (nChunk == nOffChunk)
            {
                for (CSoundChannel* voice : {&dual, &single})
                {
                    voice->m_bReleased = 1;
                    voice->m_nReleaseTime = voice->m_nSampleTime;
                }
            }
            const int nFrames = RandomChunk(random);
            std::vector<int16_t> out(2 * static_cast<size_t>(nFrames), 0x5A5A);
            std::vector<int16_t> expected(out.size(), 0);
            ASSERT_EQ(RenderVoiceChunk(out.data(), &tone, &dual, nFrames), nFrames);
            RenderVoiceChunk(expected.data(), &tone, &single, nFrames);
            ASSERT_EQ(m_context.m_bWorkerDone.load(), 1) << "the second thread did not report";
            for (int i = 0; i < 2 * nFrames; ++i)
                ASSERT_EQ(out[i], expected[i]) << "note " << nNote << " chunk " << nChunk << " of " << nFrames
                                               << " frames, sample " << i;
            ASSERT_EQ(dual.m_nSampleTime, single.m_nSampleTime);
            ASSERT_EQ(dual.m_nEndTime, single.m_nEndTime);
        }
    }
}

// A share that only reported done without rendering would pass the test above. Here long chunks are
// rendered until one shows the second thread's work: its published lower bound inside the chunk, the
// calling thread stopped below the end, and every frame still exactly the single-thread frame. On a
// loaded machine the second thread may miss some chunks; it cannot miss them all for seconds.
TEST_F(DualThreadTest, SecondThreadRendersTheTopOfALongChunk)
{
    m_params.m_hRunEvent->Set();
    constexpr int kFrames = 2 * kTestRate;
    CTone tone;
    tone.m_op[1].m_dLevel = 2.0;
    tone.m_op[2].m_dLevel = 1.0;
    tone.m_op[3].m_dLevel = 0.5;
    CSoundChannel dual(&m_context, 1);
    RenderContext singleContext;
    CSoundChannel single(&singleContext, 0);
    dual.m_nKey = single.m_nKey = kKeyA;
    std::vector<int16_t> out(2 * kFrames);
    std::vector<int16_t> expected(out.size());
    const bool bShared = WaitUntil(
        [&]
        {
            std::fill(out.begin(), out.end(), int16_t{0x5A5A});
            RenderVoiceChunk(out.data(), &tone, &dual, kFrames);
            RenderVoiceChunk(expected.data(), &tone, &single, kFrames);
            EXPECT_EQ(out, expected);
            return m_context.m_nWorkerLow.load() < kFrames;
        },
        std::chrono::seconds(20));
    ASSERT_TRUE(bShared) << "the second thread rendered no frame of any chunk";
    EXPECT_GT(m_context.m_nWorkerLow.load(), 0);
    EXPECT_LT(m_context.m_nMainHigh.load(), kFrames - 1);
}

TEST_F(DualThreadTest, OneFrameChunkReturnsAfterTheSecondThreadReports)
{
    m_params.m_hRunEvent->Set();
    CTone tone;
    CSoundChannel voice(&m_context, 1);
    voice.m_nKey = kKeyA;
    for (int t = 0; t < 2000; ++t)
    {
        int16_t frame[2] = {0x5A5A, 0x5A5A};
        RenderVoiceChunk(frame, &tone, &voice, 1);
        ASSERT_EQ(m_context.m_bWorkerDone.load(), 1) << "time " << t;
        ASSERT_EQ(m_context.m_bPending.load(), 0) << "time " << t;
        ASSERT_NEAR(frame[0], ReferenceSineSample(kFrequencyA, kTestRate, t), 1) << "time " << t;
        ASSERT_EQ(frame[1], frame[0]);
    }
}

TEST_F(DualThreadTest, RenderCallWaitsForTheReportOfASleepingSecondThread)
{
    // Run event clear: the second thread sleeps and the render call's own loop renders every frame,
    // but the call still returns only once the second thread has taken part. Once the call has
    // published its last frame it is waiting; it must go on waiting as long as the run event is clear.
    CTone tone;
    CSoundChannel voice(&m_context, 1);
    voice.m_nKey = kKeyA;
    int16_t frame[2] = {0, 0};
    auto render = std::async(std::launch::async, [&] { return RenderVoiceChunk(frame, &tone, &voice, 1); });
    ASSERT_TRUE(
        WaitUntil([&] { return m_context.m_bPending.load() == 1 && m_context.m_nMainHigh.load() == 0; }));
    EXPECT_EQ(render.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(m_context.m_bWorkerDone.load(), 0);
    m_params.m_hRunEvent->Set();
    ASSERT_EQ(render.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(render.get(), 1);
    EXPECT_EQ(m_context.m_bWorkerDone.load(), 1);
}

TEST_F(DualThreadTest, StopDuringAPendingShareLetsTheRenderCallFinishAlone)
{
    // The share is offered while the second thread sleeps, and the render call has rendered every
    // frame itself and waits; then the second thread is stopped. The render call must not wait for a
    // report that will never come, and its own frames are complete.
    CTone tone;
    CSoundChannel voice(&m_context, 1);
    voice.m_nKey = kKeyA;
    constexpr int kFrames = 500;
    std::vector<int16_t> out(2 * kFrames, 0x5A5A);
    auto render =
        std::async(std::launch::async, [&] { return RenderVoiceChunk(out.data(), &tone, &voice, kFrames); });
    ASSERT_TRUE(WaitUntil(
        [&] { return m_context.m_bPending.load() == 1 && m_context.m_nMainHigh.load() == kFrames - 1; }));
    EndWorker();
    ASSERT_EQ(render.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(m_params.m_hExitSemaphore->Count(), 1);
    for (int t = 0; t < kFrames; ++t)
        ASSERT_NEAR(out[2 * t], ReferenceSineSample(kFrequencyA, kTestRate, t), 1) << "time " << t;

    // Later chunks do not wait either.
    const double dMs = MillisecondsOf([&] { RenderVoiceChunk(out.data(), &tone, &voice, kFrames); });
    EXPECT_LT(dMs, 1000.0);
    for (int t = 0; t < kFrames; ++t)
        ASSERT_NEAR(out[2 * t], ReferenceSineSample(kFrequencyA, kTestRate, kFrames + t), 1) << "time " << t;
}

TEST_F(DualThreadTest, SleepingSecondThreadLeavesAnOfferedShareAlone)
{
    // Whether or not the second thread has reached its wait yet, it must not take the share before
    // the run event is set: 100 ms of watching cannot give a false failure on a slow machine.
    m_context.m_nFrames = 0;
    m_context.m_bPending.store(1, std::memory_order_release);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(m_context.m_bPending.load(), 1);
    EXPECT_EQ(m_context.m_bWorkerDone.load(), 0);

    m_params.m_hRunEvent->Set();
    EXPECT_TRUE(WaitUntil([&] { return m_context.m_bWorkerDone.load() == 1; }));
    EXPECT_EQ(m_context.m_bPending.load(), 0);
}

// How the second thread is told to end.
struct EndCase
{
    const char* m_szName;
    bool m_bRunning; // run event set: polling rather than asleep
    bool m_bQuit;    // quit event set
    bool m_bStop;    // stop flag set
};

const EndCase kEndCases[] = {
    {"QuitWhileAsleep", false, true, false},
    {"QuitWhilePolling", true, true, false},
    {"StopFlagWhilePolling", true, false, true},
};

class DualThreadEndTest : public DualThreadTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(DualThreadEndTest, SecondThreadEndsAndReleasesTheSemaphoreOnce)
{
    // First the second thread shows that it is in its loop by taking an empty share; then it is left
    // polling, or sent back to its wait by clearing the run event.
    const EndCase& c = GetParam();
    m_params.m_hRunEvent->Set();
    m_context.m_nFrames = 0;
    m_context.m_bPending.store(1, std::memory_order_release);
    ASSERT_TRUE(WaitUntil([&] { return m_context.m_bWorkerDone.load() == 1; }));
    if (!c.m_bRunning)
        m_params.m_hRunEvent->Reset();
    if (c.m_bStop)
        m_params.m_bStop.store(1);
    if (c.m_bQuit)
        m_params.m_hQuitEvent->Set();
    auto joined = std::async(std::launch::async, [&] { m_worker.join(); });
    ASSERT_EQ(joined.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(m_params.m_hExitSemaphore->Count(), 1);
    EXPECT_EQ(m_context.m_bWorkerGone.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(How, DualThreadEndTest, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase>& caseInfo)
                         { return std::string(caseInfo.param.m_szName); });

TEST(SingleThreadRender, RenderCallNeverWaitsWithoutTheFlagWhateverTheHandshakeHolds)
{
    SetSampleRate(kTestRate);
    RenderContext context;
    context.m_bWorkerDone.store(0);
    context.m_bWorkerGone.store(0);
    context.m_bPending.store(1);
    CTone tone;
    CSoundChannel voice(&context, 0);
    voice.m_nKey = kKeyA;
    constexpr int kFrames = 300;
    std::vector<int16_t> out(2 * kFrames);
    auto render =
        std::async(std::launch::async, [&] { return RenderVoiceChunk(out.data(), &tone, &voice, kFrames); });
    ASSERT_EQ(render.wait_for(5s), std::future_status::ready);
    for (int t = 0; t < kFrames; ++t)
        ASSERT_NEAR(out[2 * t], ReferenceSineSample(kFrequencyA, kTestRate, t), 1) << "time " << t;
}
} // namespace
