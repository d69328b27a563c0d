/*
 * Tests the event and semaphore primitives. WaitAny is checked over two manual-reset events, with
 * and without a timeout and when woken from another thread. The semaphore is checked as a counter
 * bounded by its constructor's maximum.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "Sync.h"

using namespace std::chrono_literals;

namespace
{
struct WaitAnyCase
{
    bool bFirstSet;
    bool bSecondSet;
    int nExpected;
};

class SyncWaitAny : public testing::TestWithParam<WaitAnyCase>
{
};
} // namespace

TEST_P(SyncWaitAny, ReportsTheFirstSetEventOrTimesOut)
{
    const WaitAnyCase& c = GetParam();
    CSyncEvent first;
    CSyncEvent second;
    if (c.bFirstSet)
        first.Set();
    if (c.bSecondSet)
        second.Set();
    // When both events are set the first wins with index 0, and when neither is set the result is
    // kWaitTimeout after the 10 ms.
    EXPECT_EQ(WaitAny(first, second, 10ms), c.nExpected);
    // Manual reset: waiting does not clear an event.
    EXPECT_EQ(first.IsSet(), c.bFirstSet);
    EXPECT_EQ(second.IsSet(), c.bSecondSet);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncWaitAny,
                         testing::Values(WaitAnyCase{true, true, 0}, WaitAnyCase{true, false, 0},
                                         WaitAnyCase{false, true, 1},
                                         WaitAnyCase{false, false, kWaitTimeout}));

TEST(Sync, WaitAnyWakesWhenAnotherThreadSetsTheSecondEvent)
{
    CSyncEvent first;
    CSyncEvent second;
    auto result = std::async(std::launch::async, [&] { return WaitAny(first, second); });
    // Having no result after 30 ms shows that WaitAny is blocking before the second event is set.
    EXPECT_EQ(result.wait_for(30ms), std::future_status::timeout);
    second.Set();
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(result.get(), 1);
}

TEST(Sync, WaitAnyTimeoutLastsAtLeastTheTimeout)
{
    CSyncEvent first;
    CSyncEvent second;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitAny(first, second, 25ms), kWaitTimeout);
    // A steady clock cannot jump, so the difference is the real time spent waiting.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 25ms);
}

TEST(Sync, EventStaysSetUntilReset)
{
    CSyncEvent event;
    event.Set();
    event.Wait();
    event.Wait();
    EXPECT_TRUE(event.IsSet());
    event.Reset();
    EXPECT_FALSE(event.IsSet());
}

TEST(Sync, SemaphoreRefusesToPassItsMaximum)
{
    CSyncSemaphore semaphore(2);
    EXPECT_TRUE(semaphore.Release(2));
    // The count already equals the maximum of 2, so one more release is refused and the count
    // stays at 2.
    EXPECT_FALSE(semaphore.Release());
    EXPECT_EQ(semaphore.Count(), 2);
    semaphore.Wait();
    // Wait took one unit, WaitFor(0ms) takes the second without blocking, and the third attempt
    // times out with the count at zero.
    EXPECT_TRUE(semaphore.WaitFor(0ms));
    EXPECT_FALSE(semaphore.WaitFor(10ms));
    EXPECT_EQ(semaphore.Count(), 0);
}

TEST(Sync, SemaphoreReleaseWakesAWaiter)
{
    CSyncSemaphore semaphore;
    auto waiter = std::async(std::launch::async, [&] { semaphore.Wait(); });
    // The waiter must still be blocked after 30 ms, before any release.
    EXPECT_EQ(waiter.wait_for(30ms), std::future_status::timeout);
    EXPECT_TRUE(semaphore.Release());
    EXPECT_EQ(waiter.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(semaphore.Count(), 0);
}
