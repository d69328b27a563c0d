#include "EngineThreads.h"

#include "AudioGlobals.h"
#include "EngineThreadParams.h"
#include "Globals.h"
#include "OscillatorThread.h"
#include "RenderContext.h"
#include "SoundThread.h"

namespace
{
constexpr int kExitSemaphoreMaximum = 100;

bool TwoThreads()
{
    return g_nThreads > 1;
}
} // namespace

void StartEngineThreads(EngineThreadParams& params, RenderContext& context, SoundDeviceFactory deviceFactory)
{
    if (g_nRequestedSampleRate > 0)
        SetSampleRate(g_nRequestedSampleRate);
    params.m_pDevice = deviceFactory ? deviceFactory() : nullptr;
    if (params.m_pDevice && !params.m_pDevice->Open(g_nSampleRate))
        params.m_pDevice.reset();
    // A device that plays only at its own rate sets the engine's rate for this run: pitches in Hz and
    // envelope times in seconds stay what they are, and the buffers are filled at the rate played.
    // No engine thread exists yet, so every reader of the rate sees the new value.
    if (params.m_pDevice && params.m_pDevice->Rate() > 0 && params.m_pDevice->Rate() != g_nSampleRate)
        SetSampleRate(params.m_pDevice->Rate());
    params.m_bStop.store(0, std::memory_order_relaxed);
    params.m_hQuitEvent = std::make_unique<CSyncEvent>();
    params.m_hExitSemaphore = std::make_unique<CSyncSemaphore>(kExitSemaphoreMaximum);
    params.m_hRunEvent = std::make_unique<CSyncEvent>();
    context.Reset();
    params.m_pContext = &context;

    params.m_soundThread = std::thread(SoundThreadProc, &params);
    if (TwoThreads())
        params.m_oscillatorThread = std::thread(OscillatorThreadProc, &params);

    // The port goes on the queue the streaming thread now takes from.
    params.m_strMidiProblem.clear();
    if (g_midiInputOptions)
    {
        params.m_pMidiInput = std::make_unique<CMidiInput>();
        params.m_strMidiProblem = params.m_pMidiInput->Open(*g_midiInputOptions);
    }
}

void StopEngineThreads(EngineThreadParams& params)
{
    // No more MIDI events once the threads are asked to end.
    params.m_pMidiInput.reset();

    params.m_bStop.store(1, std::memory_order_release);
    params.m_hQuitEvent->Set();
    // Once per engine thread that was started.
    params.m_hExitSemaphore->Wait();
    if (params.m_oscillatorThread.joinable())
        params.m_hExitSemaphore->Wait();

    // Both threads have released the semaphore as their last act, so these joins end at once.
    params.m_soundThread.join();
    if (params.m_oscillatorThread.joinable())
        params.m_oscillatorThread.join();

    params.m_hQuitEvent.reset();
    params.m_hExitSemaphore.reset();
    params.m_hRunEvent.reset();
}
