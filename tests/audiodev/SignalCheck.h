#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Plain measurements of a recorded tone, for tests that play through a real device.

// One channel (0 left, 1 right) of interleaved stereo samples.
std::vector<double> Channel(const std::vector<int16_t>& samples, int nChannel);

// First and one-past-last index whose magnitude exceeds nThreshold; nBegin == nEnd when none does.
struct SoundSpan
{
    size_t nBegin = 0;
    size_t nEnd = 0;
};
SoundSpan FindSound(const std::vector<double>& signal, double dThreshold);

// Positions (in frames, interpolated between samples) where the signal rises through zero between
// nBegin and nEnd: one per cycle of a tone.
std::vector<double> RisingCrossings(const std::vector<double>& signal, size_t nBegin, size_t nEnd);

// Frequency in Hz from the median time between successive crossings, so that a gap in the sound
// (a late period on a loaded machine) does not shift it.
double MedianCrossingFrequency(const std::vector<double>& crossings, double dRate);

// Largest magnitude between nBegin and nEnd.
double Peak(const std::vector<double>& signal, size_t nBegin, size_t nEnd);

// Power of the signal at dFrequency over nBegin..nEnd (the Goertzel recurrence), normalised by the
// length squared, so a sine of amplitude A gives about A * A / 4.
double TonePower(const std::vector<double>& signal, size_t nBegin, size_t nEnd, double dFrequency,
                 double dRate);
