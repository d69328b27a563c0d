#pragma once

struct EngineThreadParams;

// The voice streaming thread: takes over the open device params->m_pDevice, makes one looping buffer
// per voice on it (g_nPolyphony voices at g_nSampleRate), then takes note events from g_keyQ and
// keeps every sounding voice's buffer filled until params->m_bStop is set. It sleeps on the queue while
// no voice sounds, and for at most params->m_idleRefillWait while voices sound but none needs a chunk.
// Releases params->m_hExitSemaphore once on every way out. Returns 0 after a normal end, 1 when there
// is no device or one of its buffers cannot be set up. It runs at a raised priority where the system
// allows it.
unsigned SoundThreadProc(EngineThreadParams* params);
