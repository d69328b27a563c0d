#pragma once

#include "ChunkParams.h"

// The block kernels of one instruction set: one per algorithm and one per waveform. The chunk setup
// picks the algorithm's kernel and each operator's waveform from one table, once per chunk.
struct KernelTable
{
    BlockFn m_pfnBlock[5];    // algorithms 0..4
    WaveBlockFn m_pfnWave[6]; // waveforms 0 sine .. 5 pulse
    // Zeros in place of an operator whose output is multiplied by a depth of exactly 0 everywhere it
    // goes: its product would be +-0 anyway, and adding +-0 changes no phase position.
    WaveBlockFn m_pfnUnheard;
};

// Defined by the processor-specific source files; the vector ones exist only in builds with them.
extern const KernelTable g_kernelsScalar;
extern const KernelTable g_kernelsSse2;
extern const KernelTable g_kernelsAvx2;
extern const KernelTable g_kernelsAvx512;
