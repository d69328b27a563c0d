#pragma once

#include "Tone.h"

#include <cstdint>

// The scope shows one steady stretch of a single note of the edited tone, rendered by the engine
// with everything that varies over time switched off.

constexpr int PREVIEW_FRAMES = 400;

// A copy of `tone` with volume, pan, pitch, envelopes and envelope depths neutral, and the octave
// chosen so that key 1 lasts about 106 samples per cycle at either sampling rate (3 at 44100 Hz, 2
// at 22050 Hz). In the low-frequency modes Mod3's depth is zeroed: its slow wobble would make the
// picture depend on time.
CTone NeutralisedPreviewTone(const CTone& tone, int nSampleRate);

// Renders PREVIEW_FRAMES interleaved stereo frames of key 1 of the neutralised tone into out, on a
// private voice and render context (no second thread takes part).
void RenderScopePreview(const CTone& tone, int16_t* out);
