#pragma once

#include "Tone.h"

#include <cstdint>
#include <vector>

// Renders exactly nFrames frames of one note of tone at key nKey, interleaved 16-bit stereo, the way
// the voice streaming thread renders a voice: a first render call of rate / 20 frames, then calls of
// rate / 50 frames, each with a fresh copy of the tone; the last call is shortened to end at nFrames
// (a frame depends only on its sample time, so this changes no sample). With nReleaseFrame >= 0 the
// note-off is marked before the first call that starts at or after that frame, but never before the
// first call; -1 holds the note throughout. Uses the sample rate in force (SetSampleRate).
std::vector<int16_t> RenderNote(const CTone& tone, int nKey, int nFrames, int nReleaseFrame);
