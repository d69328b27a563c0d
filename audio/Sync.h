#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// Small synchronisation objects with the contracts the engine threads were designed around:
// manual-reset events, a counting semaphore, and a wait for whichever of two events is set first.

// A manual-reset event: once set it stays set, releasing every waiter, until Reset.
class CSyncEvent
{
public:
    CSyncEvent() = default;
    CSyncEvent(const CSyncEvent&) = delete;
    CSyncEvent& operator=(const CSyncEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    void Wait();

private:
    friend int WaitAny(CSyncEvent& first, CSyncEvent& second, std::chrono::nanoseconds timeout);
    // Written under the shared event mutex (so waiters never miss a Set); read without it by the
    // fast paths, which lets a thread poll a set event without contending for the mutex.
    std::atomic<bool> m_bSet{false};
};

// Result of WaitAny when the timeout ran out with neither event set.
constexpr int kWaitTimeout = -1;

// Waits until `first` or `second` is set and returns 0 or 1; when both are set, `first` wins.
// Returns kWaitTimeout if neither is set within `timeout`; a negative timeout waits forever.
int WaitAny(CSyncEvent& first, CSyncEvent& second,
            std::chrono::nanoseconds timeout = std::chrono::nanoseconds(-1));

// A counting semaphore that starts at 0.
class CSyncSemaphore
{
public:
    explicit CSyncSemaphore(int nMaximum = 100) : m_nMaximum(nMaximum) {}
    CSyncSemaphore(const CSyncSemaphore&) = delete;
    CSyncSemaphore& operator=(const CSyncSemaphore&) = delete;

    // Adds nCount, up to the maximum; returns false (adding nothing) if that would exceed it.
    bool Release(int nCount = 1);
    void Wait();
    // Takes one count if one is there within the timeout.
    bool WaitFor(std::chrono::nanoseconds timeout);
    int Count() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_nCount = 0;
    const int m_nMaximum;
};
