/*
 * Builds and frees a voice's waveform objects: one shared object per waveform number, plus a
 * separate pulse object for each operator after Main.
 */
#include "SoundChannel.h"

CSoundChannel::CSoundChannel(RenderContext* pContext, int bDualThread)
    : m_pWave{new CSineWave,   new CTriangleWave, new CSawWave,
              new CRevSawWave, new CSquareWave,   new CPulseWave},
      m_pContext(pContext), m_bDualThread(bDualThread)
{
    m_pOpPulse[0] = static_cast<CPulseWave*>(m_pWave[kWavePulse]);
    for (int k = 1; k < kOperatorCount; ++k)
        m_pOpPulse[k] = new CPulseWave;
}

CSoundChannel::~CSoundChannel()
{
    // Start at 1: Main's pulse is also held in m_pWave, so the next loop frees it exactly once.
    for (int k = 1; k < kOperatorCount; ++k)
        delete m_pOpPulse[k];
    for (CWave* pWave : m_pWave)
        delete pWave;
}
