#pragma once

#include "Tone.h"

#include <cstdint>

// An independent, straightforward computation of a voice's output, written from the synthesizer's
// documented formulas, one frame at a time with nothing shared with the engine but the tone record.
// The engine's output is checked against it sample for sample.

struct RefNote
{
    CTone m_tone;
    int m_nKey = 14;
    double m_dRate = 44100.0;
    int m_nReleaseTime = 0; // sample time of the note-off; 0 while the key is held throughout
};

struct RefFrame
{
    int16_t m_nLeft;
    int16_t m_nRight;
};

// Waveform nWave (0 sine .. 5 pulse) at phase x in cycles.
double RefWave(int nWave, double dDuty, double x);

// Note frequency in Hz of key nKey for the tone's octave and pitch.
double RefNoteFrequency(const CTone& tone, int nKey);

// Level 0..1 of an envelope with the given settings at sample time t; nReleaseTime 0 = not released.
double RefEnvelope(const EnvParams& env, double dRate, int t, int nReleaseTime);

// The frame at sample time t of the note.
RefFrame RefRenderFrame(const RefNote& note, int t);
