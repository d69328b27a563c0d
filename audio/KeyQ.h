#pragma once

#include <chrono>
#include <list>
#include <mutex>

#include "Sync.h"

// One note event: a key went down or up.
class CKeyQItem
{
public:
    CKeyQItem() = default;
    CKeyQItem(int nKey, int nTone, int bOn) : m_nKey(nKey), m_nTone(nTone), m_bOn(bOn) {}
    virtual ~CKeyQItem() = default;

    int m_nKey = 0;  // note number 0..45, semitones added to the tone's octave
    int m_nTone = 0; // live tone that plays it: 0 = All or Lower, 1 = Upper
    int m_bOn = 0;   // nonzero: note-on; 0: note-off
};

// First-in first-out queue of note events from the user-interface thread to the streaming thread.
// The queue owns the items it holds; Get hands an item over to its caller, who deletes it.
class CKeyQ
{
public:
    CKeyQ() = default;
    CKeyQ(const CKeyQ&) = delete;
    CKeyQ& operator=(const CKeyQ&) = delete;
    // Deletes the items still queued; no thread may use the queue any more.
    virtual ~CKeyQ();

    // Appends a freshly allocated item and wakes a waiting consumer. Never waits for the consumer.
    void Put(CKeyQItem* item);

    // The oldest item, or null. Without bWait, null at once when the queue is empty; with bWait,
    // sleeps until an item arrives (returning it) or hQuit is set (returning null). Items already
    // queued are returned even when hQuit is set.
    CKeyQItem* Get(bool bWait, CSyncEvent& hQuit);

    // As Get with bWait, but sleeps at most `timeout` in all; null when it runs out.
    CKeyQItem* Get(bool bWait, CSyncEvent& hQuit, std::chrono::nanoseconds timeout);

    // The event that Put sets, for watching the queue from outside.
    const CSyncEvent& Event() const { return m_hEvent; }

private:
    // Removes and returns the head item, or null when the list is empty. Caller holds m_mutex.
    CKeyQItem* PopHead();

    std::list<CKeyQItem*> m_list; // guarded by m_mutex
    std::mutex m_mutex;
    CSyncEvent m_hEvent; // set by every Put, reset only by a consumer that is about to wait
};

// The one note event queue of the program.
extern CKeyQ g_keyQ;
