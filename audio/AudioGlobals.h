#pragma once

#include "AudioOptions.h"

// The sound system, device and period the program plays through, from the settings "AudioApi",
// "AudioDevice" and "BufferFrames". Written at start-up and by the settings dialog's OK, always on
// the user-interface thread and while no engine thread runs; read when the engine threads start.
extern AudioOptions g_audioOptions;

// Most voices the program runs: a larger stored polyphony is clamped to it. Each voice holds one
// second of stereo at the rate played.
constexpr int kMaxPolyphony = 256;
