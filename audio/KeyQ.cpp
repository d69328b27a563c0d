#include "KeyQ.h"

#include <algorithm>

CKeyQ g_keyQ;

CKeyQ::~CKeyQ()
{
    // The engine threads have ended: nobody else can touch the list, so no lock.
    for (CKeyQItem* item : m_list)
        delete item;
    m_list.clear();
}

void CKeyQ::Put(CKeyQItem* item)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_list.push_back(item);
    // Set under the lock: a consumer that found the list empty reset the event under the same lock,
    // so it cannot miss this item.
    m_hEvent.Set();
}

bool CKeyQ::TryPut(CKeyQItem* item, size_t nLimit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_list.size() >= nLimit)
        return false;
    m_list.push_back(item);
    m_hEvent.Set();
    return true;
}

CKeyQItem* CKeyQ::PopHead()
{
    if (m_list.empty())
        return nullptr;
    CKeyQItem* item = m_list.front();
    m_list.pop_front();
    return item;
}

CKeyQItem* CKeyQ::Get(bool bWait, CSyncEvent& hQuit)
{
    return Get(bWait, hQuit, std::chrono::nanoseconds(-1));
}

CKeyQItem* CKeyQ::Get(bool bWait, CSyncEvent& hQuit, std::chrono::nanoseconds timeout)
{
    const bool bForever = timeout.count() < 0;
    const auto deadline =
        std::chrono::steady_clock::now() + (bForever ? std::chrono::nanoseconds(0) : timeout);
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (CKeyQItem* item = PopHead())
                return item;
            if (!bWait)
                return nullptr;
            m_hEvent.Reset();
        }
        std::chrono::nanoseconds remaining(-1);
        if (!bForever)
            remaining = std::max(deadline - std::chrono::steady_clock::now(), std::chrono::nanoseconds(0));
        // The quit event is first, so it wins when both are set.
        const int nWhich = WaitAny(hQuit, m_hEvent, remaining);
        if (nWhich != 1)
            return nullptr;
    }
}
