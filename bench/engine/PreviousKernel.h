#pragma once

#include <cstdint>

class CSoundChannel;
struct CTone;

// The render call as it was before frames were computed a block at a time, kept to measure the block
// kernels against: the same chunk setup, then one frame after another through the one-frame
// computation (RenderFrame's), with the calling thread's progress published after every frame.
// Single-thread voices only.
int RenderVoiceChunkPerFrame(int16_t* out, const CTone* tone, CSoundChannel* voice, int frames);
