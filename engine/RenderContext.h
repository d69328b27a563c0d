#pragma once

#include <atomic>
#include <cstdint>

class CEnvGen;
class CSoundChannel;
class CWave;
struct ChunkParams;
struct CTone;

// The parameters of the chunk being rendered, shared by the streaming thread and the second
// oscillator thread. The four handshake fields are atomics: m_bPending is published with release
// after every other field and read with acquire; the frame indices are read and written by both
// threads; m_bWorkerDone carries the second thread's samples to the caller (release / acquire).
// Each thread's progress index sits on a cache line of its own, so that publishing it does not take
// the line the other thread is writing away from it.
struct RenderContext
{
    RenderContext() { Reset(); }
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Zero every field, as before the engine threads start.
    void Reset();

    std::atomic<int> m_bPending;    // a chunk is set up; the second thread may take its share
    std::atomic<int> m_bWorkerDone; // the second thread finished its share
    CSoundChannel* m_pChannel;
    double m_dPeriod[4]; // samples per cycle of Main, Mod1, Mod2, Mod3
    double m_dDepth1;    // Mod1 depth, cycles
    double m_dDepth2;    // Mod2 depth, cycles
    double m_dDepth3;    // Mod3 depth: cycles (algorithms 0..2) or a fraction (3 and 4)
    const CTone* m_pTone;
    const CEnvGen* m_pModEnv;
    const CEnvGen* m_pAmpEnv;
    const CWave* m_pOpWave[4];
    int16_t* m_pOut; // interleaved stereo frames of the chunk
    int m_nFrames;   // frames in the chunk
    // The block kernels' inputs for the chunk, gathered once by its setup.
    const ChunkParams* m_pChunk;
    // Set by the second thread once it has left for good. A render call waiting for a share that
    // will never be taken then returns: its own loop has already rendered every frame.
    std::atomic<int> m_bWorkerGone;

    static constexpr int kCacheLine = 64;              // bytes
    alignas(kCacheLine) std::atomic<int> m_nWorkerLow; // lowest frame index the second thread finished
    alignas(kCacheLine) std::atomic<int> m_nMainHigh;  // highest frame index the calling thread finished
};
