#pragma once

#include "MidiInput.h"
#include "SoundDevice.h"
#include "Sync.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

struct RenderContext;

// Longest sleep of the streaming thread while voices sound but none needed a chunk in the last refill
// pass: far below a chunk (20 ms), so the voices stay ahead of the device, yet long enough that the
// thread does not keep a processor busy. A note event still wakes it at once.
constexpr std::chrono::milliseconds kIdleRefillWait{1};

// The block shared by the voice streaming thread and the second oscillator thread. The owner fills it
// through StartEngineThreads and empties it through StopEngineThreads (EngineThreads.h).
struct EngineThreadParams
{
    // The device, opened by StartEngineThreads before the threads exist (its rate decides the
    // engine's); the streaming thread takes it over and closes it as it ends. Null when the factory
    // made none or it could not be opened. It stands where a window handle would give the device its
    // owner.
    std::unique_ptr<CSoundDevice> m_pDevice;
    // 0 while running; set to 1 once to end both engine threads.
    std::atomic<int> m_bStop{0};
    // Set together with m_bStop, to wake an engine thread that is waiting.
    std::unique_ptr<CSyncEvent> m_hQuitEvent;
    // Each engine thread releases it once, by 1, as the last thing it does, on every way out.
    std::unique_ptr<CSyncSemaphore> m_hExitSemaphore;
    // Set while the streaming thread is awake and may render; cleared around each of its waits. The
    // second oscillator thread polls only while it is set.
    std::unique_ptr<CSyncEvent> m_hRunEvent;
    // Shared by the two engine threads' render calls; not owned.
    RenderContext* m_pContext = nullptr;
    // The streaming thread's sleep between refill passes that wrote nothing (kIdleRefillWait).
    std::chrono::nanoseconds m_idleRefillWait = kIdleRefillWait;

    // The MIDI input opened with the engine threads when g_midiInputOptions asks for one, and why it
    // could not be opened ("" when it opened or none was asked for).
    std::unique_ptr<CMidiInput> m_pMidiInput;
    std::string m_strMidiProblem;

    // The engine threads themselves, joined by StopEngineThreads after they have signed off.
    std::thread m_soundThread;
    std::thread m_oscillatorThread;
};
