/*
 * Evaluates each waveform at a position within one period (0 up to 1), giving values from -1 to
 * +1.
 */
#include "Wave.h"

namespace
{
constexpr double kTwoPi = 2.0 * 3.141592653589793;
}

double CSineWave::GetPeriodValue(double p) const
{
    return std::sin(kTwoPi * p);
}

double CTriangleWave::GetPeriodValue(double p) const
{
    // Rises from -1 at 0 to +1 at 0.5, then falls back; p = 0.25 gives 0.
    return p < 0.5 ? 4.0 * p - 1.0 : 4.0 * (1.0 - p) - 1.0;
}

double CSawWave::GetPeriodValue(double p) const
{
    return 2.0 * p - 1.0;
}

double CRevSawWave::GetPeriodValue(double p) const
{
    return 2.0 * (1.0 - p) - 1.0;
}

double CSquareWave::GetPeriodValue(double p) const
{
    return p < 0.5 ? 1.0 : -1.0;
}

double CPulseWave::GetPeriodValue(double p) const
{
    // The value is +1 below the duty and -1 from it on, so duty 0.25 is +1 for a quarter period.
    return p < m_dDuty ? 1.0 : -1.0;
}
