/*
 * Measures a recorded tone from interleaved stereo 16-bit samples. Channel extracts one channel as
 * doubles, and FindSound bounds its loud part. The other functions look only at indices from
 * nBegin up to but not including nEnd, and RisingCrossings feeds MedianCrossingFrequency.
 */
#include "SignalCheck.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<double> Channel(const std::vector<int16_t>& samples, int nChannel)
{
    std::vector<double> signal;
    signal.reserve(samples.size() / 2);
    // Stepping by 2 from nChannel assumes two interleaved channels.
    for (size_t i = static_cast<size_t>(nChannel); i < samples.size(); i += 2)
        signal.push_back(samples[i]);
    return signal;
}

SoundSpan FindSound(const std::vector<double>& signal, double dThreshold)
{
    SoundSpan span;
    bool bFound = false;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        // Only magnitudes strictly above the threshold count, and quiet samples between loud ones
        // do not split the span.
        if (std::abs(signal[i]) <= dThreshold)
            continue;
        if (!bFound)
            span.nBegin = i;
        bFound = true;
        span.nEnd = i + 1;
    }
    return span;
}

std::vector<double> RisingCrossings(const std::vector<double>& signal, size_t nBegin, size_t nEnd)
{
    std::vector<double> crossings;
    for (size_t i = nBegin + 1; i < nEnd; ++i)
    {
        if (signal[i - 1] < 0.0 && signal[i] >= 0.0)
            crossings.push_back(static_cast<double>(i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]));
    }
    return crossings;
}

double MedianCrossingFrequency(const std::vector<double>& crossings, double dRate)
{
    if (crossings.size() < 2)
        return 0.0;
    std::vector<double> periods;
    for (size_t i = 1; i < crossings.size(); ++i)
        periods.push_back(crossings[i] - crossings[i - 1]);
    // With an even count this is the upper middle: periods 100, 250, 100, 100 give 100, and at
    // 44100 Hz that is 441 Hz.
    const auto middle = periods.begin() + static_cast<std::ptrdiff_t>(periods.size() / 2);
    std::nth_element(periods.begin(), middle, periods.end());
    return dRate / *middle;
}

double Peak(const std::vector<double>& signal, size_t nBegin, size_t nEnd)
{
    // Starting at zero makes an empty range return 0.
    double dPeak = 0.0;
    for (size_t i = nBegin; i < nEnd; ++i)
        dPeak = std::max(dPeak, std::abs(signal[i]));
    return dPeak;
}

double TonePower(const std::vector<double>& signal, size_t nBegin, size_t nEnd, double dFrequency,
                 double dRate)
{
    const double dCoefficient = 2.0 * std::cos(2.0 * std::numbers::pi * dFrequency / dRate);
    double dPrevious = 0.0;
    double dBeforePrevious = 0.0;
    for (size_t i = nBegin; i < nEnd; ++i)
    {
        const double dCurrent = signal[i] + dCoefficient * dPrevious - dBeforePrevious;
        dBeforePrevious = dPrevious;
        dPrevious = dCurrent;
    }
    const double dPower = dPrevious * dPrevious + dBeforePrevious * dBeforePrevious -
                          dCoefficient * dPrevious * dBeforePrevious;
    const auto dLength = static_cast<double>(nEnd - nBegin);
    return dPower / (dLength * dLength);
}
