/*
 * Runs a second oscillator thread beside a render loop on the caller's thread, or renders a note
 * with one, by filling an EngineThreadParams with its own sync objects.
 */
#include "ScoreSecondThread.h"

#include "OscillatorThread.h"
#include "RenderContext.h"
#include "RenderNote.h"

#include <memory>

CScoreSecondThread::CScoreSecondThread(RenderContext& context)
{
    m_params.m_hQuitEvent = std::make_unique<CSyncEvent>();
    m_params.m_hExitSemaphore = std::make_unique<CSyncSemaphore>();
    m_params.m_hRunEvent = std::make_unique<CSyncEvent>();
    // context is reset before the thread is given a pointer to it.
    context.Reset();
    m_params.m_pContext = &context;
    // The run event is set before the thread starts and is never cleared.
    m_params.m_hRunEvent->Set();
    m_params.m_oscillatorThread = std::thread(OscillatorThreadProc, &m_params);
}

CScoreSecondThread::~CScoreSecondThread()
{
    // The stop flag is published before the quit event wakes the thread, the exit semaphore
    // confirms it has signed off, and only then is it joined.
    m_params.m_bStop.store(1, std::memory_order_release);
    m_params.m_hQuitEvent->Set();
    m_params.m_hExitSemaphore->Wait();
    m_params.m_oscillatorThread.join();
}

std::vector<int16_t> RenderNoteWithThreads(const CTone& tone, int nKey, int nFrames, int nReleaseFrame,
                                           int nThreads)
{
    if (nThreads <= 1)
        return RenderNote(tone, nKey, nFrames, nReleaseFrame);
    RenderContext context;
    // The thread is declared after context, so it stops before context is destroyed and only after
    // RenderNote has returned.
    const CScoreSecondThread secondThread(context);
    return RenderNote(tone, nKey, nFrames, nReleaseFrame, &context);
}
