#pragma once

// Program-wide settings read by the engine and the streaming thread. They are written once at
// start-up (from the settings store, or by a tool or test) before any engine thread exists, and are
// only read afterwards. Zero until then.

extern int g_nPolyphony;     // voices
extern int g_nSampleRate;    // frames per second, 22050 or 44100
extern double g_dSampleRate; // the same rate as a double
extern int g_nThreads;       // oscillator threads; above 1 means two

// Sets g_nSampleRate and g_dSampleRate together.
void SetSampleRate(int nRate);
