#pragma once

#include <cmath>
#include <cstdint>

// The default tone is a plain sine on Main at a quarter of full scale, with no envelope shaping (attack
// and decay 0, sustain 1, release 0) and centred. Frame t of a note at f Hz is then computed here
// straight from that description, independently of the engine.
// dVolume is the tone's volume (0.25 in the default tone).
inline int16_t ReferenceSineSample(double dFrequency, double dRate, int t, double dVolume = 0.25)
{
    constexpr double kTwoPi = 6.283185307179586;
    return static_cast<int16_t>(std::sin(kTwoPi * dFrequency * t / dRate) * dVolume * 32767.0);
}

// Key 14 of the default tone (octave 2) is an A at 440 Hz; every octave lower halves it.
constexpr int kKeyA = 14;
constexpr double kFrequencyA = 440.0;
