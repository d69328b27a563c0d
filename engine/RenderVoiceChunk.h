#pragma once

#include <cstdint>

class CSoundChannel;
struct CTone;

// Renders `frames` frames of the voice playing `tone` into out (interleaved 16-bit stereo, left
// first) and advances the voice's sample time by as much. The tone must stay unchanged until the call
// returns. When the voice is marked dual-thread, the second oscillator thread renders frames from the
// end of the chunk down while this call renders from the start up, and the call returns once the
// second thread has reported its share. Frames are computed a block at a time by the kernels of the
// processor's widest vector instructions (KernelIsa.h). Returns `frames`.
int RenderVoiceChunk(int16_t* out, const CTone* tone, CSoundChannel* voice, int frames);
