#pragma once

#include "EngineThreadParams.h"
#include "Tone.h"

#include <cstdint>
#include <vector>

struct RenderContext;

// The second oscillator thread beside a render loop that runs on the caller's own thread: it shares
// every chunk rendered through `context` by a voice made with the dual-thread flag. The loop is
// always busy, so the run event stays set for the thread's whole life. The destructor stops the
// thread and waits until it has signed off.
class CScoreSecondThread
{
public:
    explicit CScoreSecondThread(RenderContext& context);
    ~CScoreSecondThread();
    CScoreSecondThread(const CScoreSecondThread&) = delete;
    CScoreSecondThread& operator=(const CScoreSecondThread&) = delete;

private:
    EngineThreadParams m_params;
};

// RenderNote (RenderNote.h) with nThreads oscillator threads: above 1, a second thread shares every
// render call. The samples are the same either way.
std::vector<int16_t> RenderNoteWithThreads(const CTone& tone, int nKey, int nFrames, int nReleaseFrame,
                                           int nThreads);
