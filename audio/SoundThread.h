#pragma once

#include <chrono>

struct EngineThreadParams;

// Longest sleep of the streaming thread while voices sound but none needed a chunk in the last refill
// pass: far below a chunk (20 ms), so the voices stay ahead of the device, and long enough that the
// thread no longer keeps a processor busy. A note event still wakes it at once.
constexpr std::chrono::milliseconds kIdleRefillWait{1};

// The voice streaming thread: opens the device made by params->m_deviceFactory with one looping
// buffer per voice (g_nPolyphony voices at g_nSampleRate), then takes note events from g_keyQ and
// keeps every sounding voice's buffer filled until params->m_bStop is set. Releases
// params->m_hExitSemaphore once on every way out. Returns 0 after a normal end, 1 when the device or
// one of its buffers cannot be set up.
unsigned SoundThreadProc(EngineThreadParams* params);
