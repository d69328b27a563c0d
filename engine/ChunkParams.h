#pragma once

#include <cstdint>

// Frames one block kernel call computes at most, and the unit in which the two engine threads
// publish their progress through a chunk. A multiple of every vector width (8 doubles at most).
constexpr int kBlockFrames = 64;

// One envelope in sample units, as the block kernels read it.
struct EnvShape
{
    double m_dAttack;  // samples
    double m_dDecay;   // samples
    double m_dSustain; // level 0..1
    double m_dRelease; // samples
    double m_dFall;    // 1 - sustain: the span the decay falls through
};

struct ChunkParams;

// Computes frames nFirst .. nFirst + nFrames - 1 of the chunk (nFrames <= kBlockFrames) into pOut,
// interleaved 16-bit stereo. pOut has room for kBlockFrames frames; frames past nFrames up to the next
// whole vector may be written too.
using BlockFn = void (*)(const ChunkParams& params, int nFirst, int nFrames, int16_t* pOut);

// Evaluates one waveform at nLen phases (cycles, any value) from pPhase into pValue. nLen is a
// multiple of the kernel's vector width; both arrays are 64-byte aligned. dDuty is the pulse's duty.
using WaveBlockFn = void (*)(const double* pPhase, double* pValue, int nLen, double dDuty);

// Everything the frames of one chunk read, gathered once by the chunk setup: plain values and the
// kernels chosen for the tone's algorithm and its operators' waveforms. Both engine threads read it;
// nobody writes it while the chunk renders.
struct ChunkParams
{
    BlockFn m_pfnBlock;       // the kernel of the tone's algorithm
    WaveBlockFn m_pfnWave[4]; // Main, Mod1, Mod2, Mod3
    double m_dPeriod[4];      // samples per cycle
    double m_dPhase[4];       // cycles; Main's is never read
    double m_dDuty[4];        // pulse duty, fraction of the period at +1
    double m_dDepth1;         // cycles
    double m_dDepth2;         // cycles
    double m_dDepth3;         // cycles, or a fraction in algorithms 3 and 4
    double m_dMod1Lv;         // modulation envelope's signed depth on Mod1
    double m_dMod2Lv;         // the same on Mod2
    double m_dVolume;         // output gain, 1 = full scale
    double m_dGainLeft;       // pan factor of the left side, 1 when it is the louder one
    double m_dGainRight;      // the same for the right side
    EnvShape m_amp;
    EnvShape m_mod;
    int m_nSampleTime; // of the chunk's first frame
    int m_bReleased;
    int m_nReleaseTime;
};
