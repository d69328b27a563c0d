#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>

#include "Sync.h"

// Velocity of a computer-keyboard note, and of every note when velocity is turned off: full level.
constexpr int kFullVelocity = 127;
// m_nMidiNote of an event that comes from the computer keyboard.
constexpr int kNoMidiNote = -1;

// One note event: a key went down or up. Events from the computer keyboard carry only the first three
// fields; MIDI events also carry their note number and velocity, and may ask to silence every voice.
class CKeyQItem
{
public:
    CKeyQItem() = default;
    CKeyQItem(int nKey, int nTone, int bOn) : m_nKey(nKey), m_nTone(nTone), m_bOn(bOn) {}
    virtual ~CKeyQItem() = default;

    int m_nKey = 0;  // key number 0..45: semitones added to the tone's octave; unused when m_nMidiNote is set
    int m_nTone = 0; // live tone that plays it: 0 = All or Lower, 1 = Upper
    int m_bOn = 0;   // nonzero: note-on; 0: note-off
    int m_nVelocity = kFullVelocity; // 1..127; the note's amplitude is scaled by (velocity / 127)^2
    int m_nMidiNote = kNoMidiNote;   // MIDI note 0..127 the key number was made from, or kNoMidiNote
    int m_bSilenceAll = 0;           // nonzero: stop every voice at once; the other fields are unused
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

    // As Put while fewer than nLimit items are queued; otherwise the queue is left as it is, the item
    // stays the caller's and the result is false. Keeps a flood of events from growing the queue
    // without bound.
    bool TryPut(CKeyQItem* item, size_t nLimit);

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
