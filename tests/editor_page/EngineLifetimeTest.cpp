/*
 * Checks that Create starts a page's sound thread (plus an oscillator thread when more than one is
 * configured), and that OnCancel or the page's destructor stops them again. Each test runs with
 * one and with two oscillator threads. The audio device is given by a factory: one whose devices
 * fail to open and are counted, one that plays into an offline output, or none at all.
 * EngineStopped is the shared end check: both threads joined and the quit, exit and run handles
 * cleared.
 */
#include "FakeFrame.h"
#include "PageFixture.h"

#include "OfflineDevice.h"
#include "Sync.h"

#include <chrono>
#include <thread>

namespace
{
// Waits until the counter reaches nAtLeast; false after a generous deadline (a thread that never ran).
bool WaitForCount(const std::atomic<int>& nCount, int nAtLeast)
{
    // The 20 s deadline makes a thread that never runs fail the test instead of hanging it. The 1
    // ms sleep keeps the poll from spinning.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (nCount.load() < nAtLeast)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool EngineStopped(const EngineThreadParams& params)
{
    // Stopped means both threads are joined and all three synchronisation handles are null again.
    return !params.m_soundThread.joinable() && !params.m_oscillatorThread.joinable() &&
           !params.m_hQuitEvent && !params.m_hExitSemaphore && !params.m_hRunEvent;
}

class EngineLifetime : public ::testing::TestWithParam<int>
{
protected:
    // The parameter is the oscillator thread count. It is set before any page is built, because
    // the engine threads read it.
    void SetUp() override { SetEngineSettings(GetParam()); }

    CTone m_tone;
    CFakeFrame m_frame;
};

TEST_P(EngineLifetime, InitialisationStartsTheThreadsAndCancelStopsThemWithAFailingDevice)
{
    auto pMade = std::make_shared<std::atomic<int>>(0);
    CVelmoraDialog page(&m_frame, FailingDeviceFactory(pMade));
    page.m_pTone = &m_tone;
    page.Create(&m_frame);
    EXPECT_TRUE(page.m_engineParams.m_soundThread.joinable());
    // The oscillator thread exists only when more than one oscillator thread is configured.
    EXPECT_EQ(page.m_engineParams.m_oscillatorThread.joinable(), GetParam() > 1);
    EXPECT_EQ(page.m_engineParams.m_pContext, &page.m_renderContext);
    // The streaming thread ran: it asked for its device, which then failed to open.
    EXPECT_TRUE(WaitForCount(*pMade, 1));

    page.OnCancel();
    EXPECT_TRUE(EngineStopped(page.m_engineParams));
    EXPECT_FALSE(page.isVisible());
    // Still exactly one device: the cancel did not ask the factory for another.
    EXPECT_EQ(pMade->load(), 1);
}

TEST_P(EngineLifetime, CancelStopsThreadsThatPlayOnAWorkingDevice)
{
    auto pOutput = std::make_shared<COfflineOutput>();
    CVelmoraDialog page(&m_frame, MakeOfflineDeviceFactory(pOutput));
    page.m_pTone = &m_tone;
    page.Create(&m_frame);
    EXPECT_TRUE(pOutput->WaitUntilOpen(std::chrono::seconds(20)));
    page.OnCancel();
    EXPECT_TRUE(EngineStopped(page.m_engineParams));
}

TEST_P(EngineLifetime, APageWithoutADeviceFactoryRunsSilentlyAndStops)
{
    CVelmoraDialog page(&m_frame);
    page.m_pTone = &m_tone;
    page.Create(&m_frame);
    EXPECT_TRUE(page.m_engineParams.m_soundThread.joinable());
    page.OnCancel();
    EXPECT_TRUE(EngineStopped(page.m_engineParams));
}

TEST_P(EngineLifetime, DestroyingAPageWithoutCancelStillStopsItsThreads)
{
    auto pMade = std::make_shared<std::atomic<int>>(0);
    {
        CVelmoraDialog page(&m_frame, FailingDeviceFactory(pMade));
        page.m_pTone = &m_tone;
        page.Create(&m_frame);
        ASSERT_TRUE(WaitForCount(*pMade, 1));
    }
    // Reaching here means the threads were joined: a running std::thread destroyed would terminate.
    SUCCEED();
}

TEST_P(EngineLifetime, TheDeviceFactorySetLaterIsTheOneUsed)
{
    auto pUnused = std::make_shared<std::atomic<int>>(0);
    auto pMade = std::make_shared<std::atomic<int>>(0);
    CVelmoraDialog page(&m_frame, FailingDeviceFactory(pUnused));
    // Replacing the factory before Create must leave the constructor's factory unused.
    page.SetDeviceFactory(FailingDeviceFactory(pMade));
    page.m_pTone = &m_tone;
    page.Create(&m_frame);
    EXPECT_TRUE(WaitForCount(*pMade, 1));
    page.OnCancel();
    EXPECT_EQ(pUnused->load(), 0);
}

// Runs every test once with one and once with two oscillator threads.
INSTANTIATE_TEST_SUITE_P(OscillatorThreads, EngineLifetime, ::testing::Values(1, 2));
} // namespace
