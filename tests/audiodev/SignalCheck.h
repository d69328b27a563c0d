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

// Frequency in Hz from the rising zero crossings between nBegin and nEnd: crossings counted between
// the first and the last one, divided by the time between them.
double ZeroCrossingFrequency(const std::vector<double>& signal, size_t nBegin, size_t nEnd, double dRate);

// Power of the signal at dFrequency over nBegin..nEnd (the Goertzel recurrence), normalised by the
// length squared, so a sine of amplitude A gives about A * A / 4.
double TonePower(const std::vector<double>& signal, size_t nBegin, size_t nEnd, double dFrequency,
                 double dRate);
