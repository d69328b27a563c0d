#pragma once

#include "Tone.h"

#include <cstdint>
#include <vector>

struct RenderContext;

// Renders exactly nFrames frames of one note of tone at key nKey, interleaved 16-bit stereo, the way
// the voice streaming thread renders a voice: a first render call of rate / 20 frames, then calls of
// rate / 50 frames, each with a fresh copy of the tone; the last call is shortened to end at nFrames
// (a frame depends only on its sample time, so this changes no sample). With nReleaseFrame >= 0 the
// note-off is marked before the first call that starts at or after that frame, but never before the
// first call; -1 holds the note throughout. Uses the sample rate in force (SetSampleRate).
// pSharedContext: a context shared with a running second oscillator thread, which then takes part in
// every render call (the voice carries the dual-thread flag); null renders on this thread alone.
std::vector<int16_t> RenderNote(const CTone& tone, int nKey, int nFrames, int nReleaseFrame,
                                RenderContext* pSharedContext = nullptr);
