/*
 * Restores a render context to its all-zero start state.
 */
#include "RenderContext.h"

void RenderContext::Reset()
{
    m_bPending.store(0);
    m_bWorkerDone.store(0);
    m_pChannel = nullptr;
    for (double& dPeriod : m_dPeriod)
        dPeriod = 0.0;
    m_dDepth1 = m_dDepth2 = m_dDepth3 = 0.0;
    m_pTone = nullptr;
    m_pModEnv = m_pAmpEnv = nullptr;
    for (const CWave*& pWave : m_pOpWave)
        pWave = nullptr;
    m_pOut = nullptr;
    m_nFrames = 0;
    m_pChunk = nullptr;
    // Both progress indices become zero, unlike a chunk setup, which sets them to frames and -1.
    m_nWorkerLow.store(0);
    m_nMainHigh.store(0);
    m_bWorkerGone.store(0);
}
