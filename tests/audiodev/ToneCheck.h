#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// What a recording of one steady tone played through a real device must show.
struct ToneExpectation
{
    double m_dRate;       // frames per second
    double m_dFrequency;  // Hz
    double m_dAmplitude;  // peak, in sample units
    double m_dMinSeconds; // the sound lasts at least this long ...
    double m_dMaxSeconds; // ... and at most this (late periods on a loaded machine stretch it)
    int m_nCycles;        // cycles counted, within 3; 0 when the length is not exact
    std::initializer_list<double> m_otherFrequencies; // none of them may stand out
};

// Checks both channels of interleaved stereo `recorded` with GoogleTest assertions.
void ExpectSteadyTone(const std::vector<int16_t>& recorded, const ToneExpectation& expected);
