#pragma once

#include "AudioOptions.h"

// The sound system, device and period the program plays through, from the settings "AudioApi",
// "AudioDevice" and "BufferFrames". Written at start-up and by the settings dialog's OK, always on
// the user-interface thread and while no engine thread runs; read when the engine threads start.
extern AudioOptions g_audioOptions;

// The sampling rate the settings ask for, in frames per second; 0 when nothing set it (a tool or a
// test that sets g_nSampleRate itself). Each start of the engine threads asks the device for it; the
// engine's own rate, g_nSampleRate, is the one the device plays.
extern int g_nRequestedSampleRate;

// Most voices the program runs: a larger stored polyphony is clamped to it. Each voice holds one
// second of stereo at the rate played.
constexpr int kMaxPolyphony = 256;
