#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "KeyQ.h"

using namespace std::chrono_literals;

namespace
{
// An item that counts its destructions, to see who deletes what.
class CCountedItem : public CKeyQItem
{
public:
    CCountedItem(int nKey, std::atomic<int>* pDeleted) : CKeyQItem(nKey, 0, 1), m_pDeleted(pDeleted) {}
    ~CCountedItem() override { ++*m_pDeleted; }

private:
    std::atomic<int>* m_pDeleted;
};

// Calls Get on another thread. If it has not returned within `limit`, sets hQuit so that the blocked
// call ends, and reports that it did not return in time through *pInTime.
CKeyQItem* GetWithin(CKeyQ& queue, bool bWait, CSyncEvent& hQuit, std::chrono::milliseconds limit,
                     bool* pInTime)
{
    auto result = std::async(std::launch::async, [&] { return queue.Get(bWait, hQuit); });
    *pInTime = result.wait_for(limit) == std::future_status::ready;
    if (!*pInTime)
        hQuit.Set();
    return result.get();
}

std::unique_ptr<CKeyQItem> Take(CKeyQItem* item)
{
    return std::unique_ptr<CKeyQItem>(item);
}
} // namespace

TEST(KeyQ, GetWithoutWaitOnEmptyQueueReturnsNullAndLeavesEventAlone)
{
    CKeyQ queue;
    CSyncEvent quit;
    queue.Put(new CKeyQItem(3, 0, 1));
    // Taking the item without waiting leaves the event set by Put.
    EXPECT_EQ(Take(queue.Get(false, quit))->m_nKey, 3);
    ASSERT_TRUE(queue.Event().IsSet());

    bool bInTime = false;
    EXPECT_EQ(GetWithin(queue, false, quit, 2s, &bInTime), nullptr);
    EXPECT_TRUE(bInTime);
    EXPECT_TRUE(queue.Event().IsSet());
}

TEST(KeyQ, QueuedItemsBeatASignalledQuit)
{
    CKeyQ queue;
    CSyncEvent quit;
    queue.Put(new CKeyQItem(1, 0, 1));
    queue.Put(new CKeyQItem(1, 0, 0));
    quit.Set();

    auto first = Take(queue.Get(true, quit));
    auto second = Take(queue.Get(true, quit));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->m_bOn, 1);
    EXPECT_EQ(second->m_bOn, 0);
}

TEST(KeyQ, EmptyQueueWithQuitSignalledReturnsNullAtOnce)
{
    CKeyQ queue;
    CSyncEvent quit;
    quit.Set();
    bool bInTime = false;
    EXPECT_EQ(GetWithin(queue, true, quit, 2s, &bInTime), nullptr);
    EXPECT_TRUE(bInTime);
}

TEST(KeyQ, QuitWakesAWaitingConsumer)
{
    CKeyQ queue;
    CSyncEvent quit;
    auto result = std::async(std::launch::async, [&] { return queue.Get(true, quit); });
    EXPECT_EQ(result.wait_for(50ms), std::future_status::timeout) << "Get returned with nothing to return";
    quit.Set();
    ASSERT_EQ(result.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(result.get(), nullptr);
}

// An item put after the consumer found the list empty but before it sleeps must wake it. The window
// is narrow, so the put is raced against the consumer's Get many times; a lost wake-up shows as a Get
// that does not return until the watchdog sets the quit event.
TEST(KeyQ, ItemPutWhileConsumerGoesToSleepWakesIt)
{
    CKeyQ queue;
    for (int i = 0; i < 2000; ++i)
    {
        CSyncEvent quit;
        std::thread producer(
            [&queue, i]
            {
                for (int nSpin = 0; nSpin < i % 50; ++nSpin)
                    std::this_thread::yield();
                queue.Put(new CKeyQItem(i % 46, 0, 1));
            });
        bool bInTime = false;
        auto item = Take(GetWithin(queue, true, quit, 2s, &bInTime));
        producer.join();
        ASSERT_TRUE(bInTime) << "consumer slept past an item on round " << i;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nKey, i % 46);
    }
}

TEST(KeyQ, ItemsArriveFirstInFirstOutAcrossThreads)
{
    constexpr int kItems = 5000;
    CKeyQ queue;
    CSyncEvent quit;
    std::thread producer(
        [&]
        {
            for (int i = 0; i < kItems; ++i)
                queue.Put(new CKeyQItem(i, i % 2, i % 3));
        });
    std::vector<int> keys;
    // Alternate waiting and polling gets, as the streaming thread does.
    while (static_cast<int>(keys.size()) < kItems)
    {
        auto item = Take(queue.Get(keys.size() % 2 == 0, quit));
        if (item == nullptr)
            continue;
        const int i = item->m_nKey;
        EXPECT_EQ(item->m_nTone, i % 2);
        EXPECT_EQ(item->m_bOn, i % 3);
        keys.push_back(i);
    }
    producer.join();
    for (int i = 0; i < kItems; ++i)
        ASSERT_EQ(keys[i], i);
    EXPECT_EQ(queue.Get(false, quit), nullptr);
}

TEST(KeyQ, LeftoverItemsAreDeletedWithTheQueue)
{
    std::atomic<int> nDeleted{0};
    {
        CKeyQ queue;
        CSyncEvent quit;
        for (int i = 0; i < 4; ++i)
            queue.Put(new CCountedItem(i, &nDeleted));
        Take(queue.Get(false, quit)).reset();
        EXPECT_EQ(nDeleted.load(), 1);
    }
    EXPECT_EQ(nDeleted.load(), 4);
}

TEST(KeyQ, TimedGetRunsOutWithNull)
{
    CKeyQ queue;
    CSyncEvent quit;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(queue.Get(true, quit, 20ms), nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
}

TEST(KeyQ, TimedGetReturnsAnItemPutDuringTheWait)
{
    CKeyQ queue;
    CSyncEvent quit;
    std::thread producer(
        [&]
        {
            std::this_thread::sleep_for(20ms);
            queue.Put(new CKeyQItem(7, 1, 1));
        });
    const auto start = std::chrono::steady_clock::now();
    auto item = Take(queue.Get(true, quit, 10s));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    producer.join();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_nKey, 7);
    EXPECT_LT(elapsed, 5s);
}

TEST(KeyQ, TimedGetWithQuitSignalledReturnsNullAtOnce)
{
    CKeyQ queue;
    CSyncEvent quit;
    quit.Set();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(queue.Get(true, quit, 10s), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(KeyQ, TimedGetResetsTheEventBeforeWaiting)
{
    CKeyQ queue;
    CSyncEvent quit;
    queue.Put(new CKeyQItem(1, 0, 1));
    Take(queue.Get(false, quit)).reset();
    ASSERT_TRUE(queue.Event().IsSet());
    // A stale set event must not end the wait early: the consumer resets it before it sleeps.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(queue.Get(true, quit, 20ms), nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
    EXPECT_FALSE(queue.Event().IsSet());
}
