#pragma once

#include "ChunkParams.h"
#include "EnvGen.h"

#include <cstdint>

class CSoundChannel;
struct CTone;

// The setup of one render call, before any frame is computed: the voice's context is filled for the
// chunk (voice, frame count, output, envelopes, tone, operator periods and depths, each operator's
// waveform object with its duty), the note's end time is fixed at the first chunk after the
// note-off, and the block kernels' inputs are gathered once and published in the context. The two
// envelope generators and those inputs live in this object, so it must outlive the chunk's frames.
// The handshake fields are not touched.
class ChunkSetup
{
public:
    ChunkSetup(int16_t* out, const CTone* tone, CSoundChannel* voice, int frames);
    ChunkSetup(const ChunkSetup&) = delete;
    ChunkSetup& operator=(const ChunkSetup&) = delete;

    const ChunkParams& Params() const { return m_params; }

private:
    const CEnvGen m_ampEnv;
    const CEnvGen m_modEnv;
    ChunkParams m_params;
};

// Note frequency in Hz of key nKey for a tone's octave and pitch (cents): key 2 at octave 2 is 220 Hz.
double NoteFrequency(int nOctave, double dPitch, int nKey);

// An envelope setting 0..1 as a length in samples: setting^2 x 10 seconds.
double EnvelopeLength(double dSetting, double dRate);
