// The streaming thread as a thread: start-up failures, the stop sequence, its waits, and the run
// event it holds for the second oscillator thread.

#include "EngineThreadFixture.h"
#include "FakeSoundDevice.h"

#include "EngineThreadParams.h"
#include "EngineThreads.h"
#include "RenderContext.h"
#include "SoundThread.h"

#include <memory>

namespace
{
// Closing must be prompt: the threads end at once when idle, or after one refill pass.
constexpr double kPromptMs = 1000.0;

// A device that cannot be set up, and how.
struct FailureCase
{
    const char* m_szName;
    bool m_bNoDevice;
    bool m_bFailOpen;
    int m_nFailBuffer;
    int m_nExpectedCreateCalls; // every buffer is tried even after one fails
};

const FailureCase kFailureCases[] = {
    {"NoDevice", true, false, -1, 0},
    {"OpenFails", false, true, -1, 0},
    {"FirstBufferFails", false, false, 0, 4},
    {"LastBufferFails", false, false, 3, 4},
};

class DeviceFailureTest : public EngineThreadFixture, public ::testing::WithParamInterface<FailureCase>
{
protected:
    SoundDeviceFactory Factory(const std::shared_ptr<FakeDeviceLog>& pLog)
    {
        if (GetParam().m_bNoDevice)
            return [] { return std::unique_ptr<CSoundDevice>(); };
        pLog->m_bFailOpen = GetParam().m_bFailOpen;
        pLog->m_nFailBuffer = GetParam().m_nFailBuffer;
        return MakeFakeDeviceFactory(pLog);
    }
};

TEST_P(DeviceFailureTest, ThreadEndsWithCodeOneAndReleasesTheSemaphoreOnce)
{
    auto pLog = std::make_shared<FakeDeviceLog>();
    EngineThreadParams params;
    RenderContext context;
    // The device as StartEngineThreads hands it over: opened, or none.
    params.m_pDevice = Factory(pLog)();
    if (params.m_pDevice && !params.m_pDevice->Open(kTestRate))
        params.m_pDevice.reset();
    params.m_hQuitEvent = std::make_unique<CSyncEvent>();
    params.m_hExitSemaphore = std::make_unique<CSyncSemaphore>();
    params.m_hRunEvent = std::make_unique<CSyncEvent>();
    params.m_pContext = &context;

    EXPECT_EQ(SoundThreadProc(&params), 1u);
    EXPECT_EQ(params.m_hExitSemaphore->Count(), 1);
    EXPECT_EQ(pLog->CreateCalls(), GetParam().m_nExpectedCreateCalls);
    EXPECT_EQ(pLog->m_nLiveBuffers.load(), 0);
}

TEST_P(DeviceFailureTest, ClosingIsStillPromptWithEitherThreadCount)
{
    for (int nThreads : {1, 2})
    {
        UseSettings(4, nThreads);
        auto pLog = std::make_shared<FakeDeviceLog>();
        EngineThreadParams params;
        RenderContext context;
        StartEngineThreads(params, context, Factory(pLog));
        // Events keep collecting in the queue while there is no sound.
        PutNote(5, 0, 1);
        ASSERT_TRUE(WaitUntil([&] { return params.m_hExitSemaphore->Count() == 1; }));
        EXPECT_LT(MillisecondsOf([&] { StopEngineThreads(params); }), kPromptMs) << nThreads << " threads";
        CSyncEvent quit;
        CKeyQItem* item = g_keyQ.Get(false, quit);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nKey, 5);
        delete item;
    }
}

INSTANTIATE_TEST_SUITE_P(Device, DeviceFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& caseInfo)
                         { return std::string(caseInfo.param.m_szName); });

class EngineStopTest : public EngineThreadFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(EngineStopTest, IdleThreadsEndThroughTheQuitEvent)
{
    UseSettings(4, GetParam());
    auto pLog = std::make_shared<FakeDeviceLog>();
    EngineThreadParams params;
    RenderContext context;
    StartEngineThreads(params, context, MakeFakeDeviceFactory(pLog));
    ASSERT_TRUE(WaitUntil([&] { return pLog->m_nLiveBuffers.load() == 4; }));
    EXPECT_EQ(params.m_oscillatorThread.joinable(), GetParam() > 1);

    EXPECT_LT(MillisecondsOf([&] { StopEngineThreads(params); }), kPromptMs);
    EXPECT_EQ(pLog->m_nLiveBuffers.load(), 0); // the thread freed its working state
    EXPECT_EQ(params.m_hExitSemaphore, nullptr);
    EXPECT_FALSE(params.m_soundThread.joinable());
    EXPECT_FALSE(params.m_oscillatorThread.joinable());
}

TEST_P(EngineStopTest, SoundingThreadsEndAfterTheirPass)
{
    UseSettings(4, GetParam());
    auto pLog = std::make_shared<FakeDeviceLog>();
    EngineThreadParams params;
    RenderContext context;
    StartEngineThreads(params, context, MakeFakeDeviceFactory(pLog));
    PutNote(5, 0, 1);
    PutNote(9, 1, 1);
    ASSERT_TRUE(WaitUntil([&] { return pLog->Buffer(1) && pLog->Buffer(1)->GetCounts().m_nPlays == 1; }));

    EXPECT_LT(MillisecondsOf([&] { StopEngineThreads(params); }), kPromptMs);
    EXPECT_EQ(pLog->m_nLiveBuffers.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Threads, EngineStopTest, ::testing::Values(1, 2));

// The streaming thread with one sounding voice whose buffer needs nothing: the device's write cursor
// stays at 0 while the voice's data reaches 1102 frames ahead.
class IdleRefillTest : public EngineThreadFixture
{
protected:
    void StartWithOneNote(int nThreads, std::chrono::nanoseconds idleWait)
    {
        UseSettings(4, nThreads);
        m_params.m_idleRefillWait = idleWait;
        StartEngineThreads(m_params, m_context, MakeFakeDeviceFactory(m_pLog));
        PutNote(5, 0, 1);
        ASSERT_TRUE(
            WaitUntil([&] { return m_pLog->Buffer(0) && m_pLog->Buffer(0)->GetCounts().m_nPlays == 1; }));
    }

    void TearDown() override
    {
        if (m_params.m_hQuitEvent)
            StopEngineThreads(m_params);
        EngineThreadFixture::TearDown();
    }

    // Cursor queries of voice 0 during nMs milliseconds.
    int QueriesDuring(int nMs)
    {
        const int nBefore = m_pLog->Buffer(0)->GetCounts().m_nPositionQueries;
        std::this_thread::sleep_for(std::chrono::milliseconds(nMs));
        return m_pLog->Buffer(0)->GetCounts().m_nPositionQueries - nBefore;
    }

    std::shared_ptr<FakeDeviceLog> m_pLog = std::make_shared<FakeDeviceLog>();
    EngineThreadParams m_params;
    RenderContext m_context;
};

TEST_F(IdleRefillTest, ThreadSleepsAboutAMillisecondBetweenPassesThatWriteNothing)
{
    StartWithOneNote(1, kIdleRefillWait);
    // Polling without a pause would query the cursors hundreds of thousands of times in 300 ms. With
    // the wait the thread still comes back to the voice every millisecond or so.
    const int nQueries = QueriesDuring(300);
    EXPECT_LE(nQueries, 450);
    EXPECT_GE(nQueries, 10);
}

TEST_F(IdleRefillTest, NoteEventWakesTheWaitingThreadAtOnce)
{
    StartWithOneNote(1, std::chrono::seconds(30));
    // Asleep in the timed wait: the run event is clear, and the thread looks at no cursor.
    ASSERT_TRUE(WaitUntil([&] { return !m_params.m_hRunEvent->IsSet(); }));
    EXPECT_LE(QueriesDuring(50), 1);

    PutNote(7, 0, 1);
    const double dMs = MillisecondsOf(
        [&] { ASSERT_TRUE(WaitUntil([&] { return m_pLog->Buffer(1)->GetCounts().m_nPlays == 1; })); });
    EXPECT_LT(dMs, kPromptMs);
}

TEST_F(IdleRefillTest, SecondThreadSleepsWhileTheStreamingThreadWaits)
{
    StartWithOneNote(2, std::chrono::seconds(30));
    ASSERT_TRUE(WaitUntil([&] { return !m_params.m_hRunEvent->IsSet(); }));
    EXPECT_LE(QueriesDuring(50), 1);

    // Offer an empty share by hand: an asleep second thread leaves it alone.
    m_context.m_nFrames = 0;
    m_context.m_bWorkerDone.store(0);
    m_context.m_bPending.store(1, std::memory_order_release);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(m_context.m_bPending.load(), 1);
    EXPECT_EQ(m_context.m_bWorkerDone.load(), 0);

    // Awake again (as the streaming thread is after a note event), it takes the share at once.
    m_params.m_hRunEvent->Set();
    EXPECT_TRUE(
        WaitUntil([&] { return m_context.m_bWorkerDone.load() == 1; }, std::chrono::milliseconds(1000)));
    EXPECT_EQ(m_context.m_bPending.load(), 0);
    m_params.m_hRunEvent->Reset();
}

// Whether the voices carry the dual-thread flag, seen from the handshake a note-on leaves behind.
struct FlagCase
{
    int m_nThreads;
    int m_bPendingAfter;    // one thread: nobody takes the share the render call offered
    int m_bWorkerDoneAfter; // two threads: the second thread took it and reported
};

class DualThreadFlagTest : public IdleRefillTest, public ::testing::WithParamInterface<FlagCase>
{
};

TEST_P(DualThreadFlagTest, VoicesShareTheirChunksExactlyInTwoThreadMode)
{
    const FlagCase& c = GetParam();
    UseSettings(4, c.m_nThreads);
    m_params.m_idleRefillWait = std::chrono::seconds(30);
    StartEngineThreads(m_params, m_context, MakeFakeDeviceFactory(m_pLog));
    EXPECT_EQ(m_params.m_oscillatorThread.joinable(), c.m_nThreads > 1);
    // A handshake that would hold any waiting render call forever: no report, nobody gone.
    m_context.m_bWorkerDone.store(0);
    m_context.m_bWorkerGone.store(0);

    PutNote(5, 0, 1);
    ASSERT_TRUE(WaitUntil([&] { return m_pLog->Buffer(0) && m_pLog->Buffer(0)->GetCounts().m_nPlays == 1; }));
    EXPECT_EQ(m_context.m_bPending.load(), c.m_bPendingAfter);
    EXPECT_EQ(m_context.m_bWorkerDone.load(), c.m_bWorkerDoneAfter);
}

INSTANTIATE_TEST_SUITE_P(Threads, DualThreadFlagTest,
                         ::testing::Values(FlagCase{1, 1, 0}, FlagCase{2, 0, 1}));
} // namespace
