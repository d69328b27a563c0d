#pragma once

#include "Tone.h"
#include "Wave.h"

struct RenderContext;

// One polyphony voice: its waveform objects and the note state that carries from chunk to chunk.
class CSoundChannel
{
public:
    CSoundChannel(RenderContext* pContext, int bDualThread);
    virtual ~CSoundChannel();
    CSoundChannel(const CSoundChannel&) = delete;
    CSoundChannel& operator=(const CSoundChannel&) = delete;

    // The waveform object operator nOperator reads for waveform number nWave. Pulse operators each
    // get their own object so that each keeps its own duty for the chunk; the stateless waveforms
    // are shared.
    CWave* WaveForOperator(int nOperator, int nWave) const
    {
        return nWave == kWavePulse ? m_pOpPulse[nOperator] : m_pWave[nWave];
    }

    CWave* m_pWave[kWaveCount]; // index = waveform number; owned
    RenderContext* m_pContext;  // not owned
    int m_bDualThread;          // the second oscillator thread shares this voice's chunks
    int m_nSampleTime = 0;      // frames since note-on: sample time of the next chunk's first frame
    int m_nReleaseTime = 0;     // sample time of the note-off; 0 while held
    int m_nEndTime = 0;         // sample time at which the release reaches 0; 0 until known
    int m_bActive = 0;          // in use (the engine never reads it)
    int m_bReleased = 0;        // note-off arrived: both envelopes are in release
    int m_nKey = 0;             // key number of the note

private:
    CPulseWave* m_pOpPulse[kOperatorCount]; // Main's is m_pWave[kWavePulse]; the others owned here
};
