#pragma once

struct RenderContext;

// The two engine threads' walks through the chunk set up in a render context (ChunkSetup.h), a block
// of kBlockFrames frames at a time on the same grid from frame 0, so that both compute a block the
// same way. Each thread publishes the frame index its last finished block reaches only after the
// block is written, and stops right after a block that reaches what the other has published: every
// frame is computed at least once, and only the block where they meet may be computed by both, with
// the same values.

// The render call's walk from the start up, publishing in m_nMainHigh. bShared: a second thread may
// write the same frames, so samples are stored as atomics.
void RenderChunkUpward(RenderContext& ctx, bool bShared);

// The second oscillator thread's walk from the end down, publishing in m_nWorkerLow.
void RenderChunkDownward(RenderContext& ctx);
