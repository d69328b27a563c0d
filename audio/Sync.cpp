#include "Sync.h"

namespace
{
// All events share one mutex and condition variable, so a thread can wait for either of two events.
// Only a handful of threads ever wait, so waking them all on every Set costs nothing that matters.
std::mutex& EventMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::condition_variable& EventSignal()
{
    static std::condition_variable cv;
    return cv;
}
} // namespace

void CSyncEvent::Set()
{
    {
        std::lock_guard<std::mutex> lock(EventMutex());
        m_bSet = true;
    }
    EventSignal().notify_all();
}

void CSyncEvent::Reset()
{
    std::lock_guard<std::mutex> lock(EventMutex());
    m_bSet = false;
}

bool CSyncEvent::IsSet() const
{
    return m_bSet.load();
}

void CSyncEvent::Wait()
{
    std::unique_lock<std::mutex> lock(EventMutex());
    EventSignal().wait(lock, [this] { return m_bSet.load(); });
}

int WaitAny(CSyncEvent& first, CSyncEvent& second, std::chrono::nanoseconds timeout)
{
    // A set event answers at once, without the mutex: the second oscillator thread polls the run
    // event this way for as long as the streaming thread keeps it set.
    if (first.m_bSet.load())
        return 0;
    if (second.m_bSet.load())
        return 1;
    std::unique_lock<std::mutex> lock(EventMutex());
    const auto anySet = [&] { return first.m_bSet.load() || second.m_bSet.load(); };
    if (timeout.count() < 0)
        EventSignal().wait(lock, anySet);
    else if (!EventSignal().wait_for(lock, timeout, anySet))
        return kWaitTimeout;
    return first.m_bSet.load() ? 0 : 1;
}

bool CSyncSemaphore::Release(int nCount)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_nCount + nCount > m_nMaximum)
            return false;
        m_nCount += nCount;
    }
    m_cv.notify_all();
    return true;
}

void CSyncSemaphore::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cv.wait(lock, [this] { return m_nCount > 0; });
    --m_nCount;
}

bool CSyncSemaphore::WaitFor(std::chrono::nanoseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_cv.wait_for(lock, timeout, [this] { return m_nCount > 0; }))
        return false;
    --m_nCount;
    return true;
}

int CSyncSemaphore::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nCount;
}
