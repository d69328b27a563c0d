#pragma once

#include "SoundDevice.h"

struct EngineThreadParams;
struct RenderContext;

// Starts the engine threads: fills params (stop flag clear, quit and run events clear, exit semaphore
// at 0 with a maximum of 100), zeroes context and shares it, makes the device with deviceFactory and
// opens it at g_nSampleRate on the calling thread (a device that runs at another fixed rate changes
// g_nSampleRate and g_dSampleRate to its own), then starts the voice streaming thread, which plays
// through that device, and, when g_nThreads > 1, the second oscillator thread. Then it opens the MIDI
// input when g_midiInputOptions asks for one (the reason why it could not is left in
// params.m_strMidiProblem). params and context must stay in place until StopEngineThreads has returned.
void StartEngineThreads(EngineThreadParams& params, RenderContext& context, SoundDeviceFactory deviceFactory);

// Stops them: closes the MIDI input, sets the stop flag and the quit event, waits until each engine thread
// has signed off on the exit semaphore (a sleeping thread wakes at once, a busy one finishes its refill
// pass), joins them and closes the events and the semaphore.
void StopEngineThreads(EngineThreadParams& params);
