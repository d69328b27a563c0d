#pragma once

#include <cstdint>

class CSoundChannel;
struct CTone;

// Renders `frames` frames of the voice playing `tone` into out (interleaved 16-bit stereo, left
// first) and advances the voice's sample time by as much. The tone must stay unchanged until the call
// returns. When the voice is marked dual-thread, the second oscillator thread renders frames from the
// end of the chunk down while this call renders from the start up, and the call returns once the
// second thread has reported its share. Returns `frames`.
int RenderVoiceChunk(int16_t* out, const CTone* tone, CSoundChannel* voice, int frames);

// Note frequency in Hz of key nKey for a tone's octave and pitch (cents): key 2 at octave 2 is 220 Hz.
double NoteFrequency(int nOctave, double dPitch, int nKey);

// An envelope setting 0..1 as a length in samples: setting^2 x 10 seconds.
double EnvelopeLength(double dSetting, double dRate);
