#pragma once

#include "Globals.h"
#include "KeyQ.h"
#include "LiveTones.h"
#include "Underruns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

constexpr int kTestRate = 22050;

// Settings for engine thread tests: 22050 Hz, the given polyphony and thread count, default live
// tones, no underruns counted, and an empty note event queue before and after each test (the queue is
// the program's one global queue).
class EngineThreadFixture : public ::testing::Test
{
protected:
    void UseSettings(int nPolyphony, int nThreads)
    {
        SetSampleRate(kTestRate);
        g_nPolyphony = nPolyphony;
        g_nThreads = nThreads;
    }

    void SetUp() override
    {
        UseSettings(4, 1);
        {
            std::lock_guard<std::mutex> lock(g_toneLock);
            g_tones[0] = CTone();
            g_tones[1] = CTone();
        }
        g_nUnderruns.store(0);
        DrainQueue();
    }

    void TearDown() override { DrainQueue(); }

    static void DrainQueue()
    {
        CSyncEvent quit;
        while (CKeyQItem* item = g_keyQ.Get(false, quit))
            delete item;
    }

    static void PutNote(int nKey, int nTone, int bOn) { g_keyQ.Put(new CKeyQItem(nKey, nTone, bOn)); }
};

// Polls bDone every millisecond until it holds or the timeout runs out; returns its last answer.
inline bool WaitUntil(const std::function<bool()>& bDone,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!bDone())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return bDone();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Milliseconds f takes.
inline double MillisecondsOf(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
