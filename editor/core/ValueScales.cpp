/*
 * Converts between integer slider positions and tone values in both directions, all scaled by
 * kSliderScale. The FromSlider functions compute a value from a position, the ToSlider ones invert
 * them and truncate through TruncToInt, and the Clamp functions bound typed values. Freq and Pitch
 * positions can snap to the nearest entry of FREQ_RATIOS or PITCH_SNAP_POINTS. Difference and
 * TruncToInt keep out-of-range inputs defined.
 */
#include "ValueScales.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace
{
const double kLn16 = std::log(16.0);

double HoldToUnit(double d)
{
    return d < 0.0 ? 0.0 : (d > 1.0 ? 1.0 : d);
}

double Clamp(double d, double dLow, double dHigh)
{
    return d < dLow ? dLow : (d > dHigh ? dHigh : d);
}

// nFrom - n, held to the range of int: positions of far out-of-range tone fields stay defined.
int Difference(int nFrom, int n)
{
    const long long nDifference = static_cast<long long>(nFrom) - n;
    return static_cast<int>(std::clamp<long long>(nDifference, INT_MIN, INT_MAX));
}
} // namespace

int TruncToInt(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (d <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(d);
}

double LevelFromSlider(int nPos)
{
    // Example: position 5000 gives (1 - 0.5)^2 * 100 = 25, the middle; position 0 gives 100.
    const double dFromTop = 1.0 - nPos / kSliderScale;
    return dFromTop * dFromTop * 100.0;
}

int LevelToSlider(double dLevel)
{
    // HoldToUnit maps a level above 100 to position 0, the top.
    const double s = HoldToUnit(std::sqrt(dLevel / 100.0));
    return TruncToInt((1.0 - s) * kSliderScale);
}

double ClampLevel(double dLevel)
{
    return Clamp(dLevel, 0.0, 100.0);
}

double FreqFromSlider(int nPos, bool bFine)
{
    const double p = nPos / kSliderScale;
    // This is 16^(1 - 2p): position 0 gives 16, 5000 gives 1, 10000 gives 1/16.
    const double dRatio = std::exp((1.0 - 2.0 * p) * kLn16);
    return bFine ? dRatio : SnapFreqRatio(dRatio);
}

int FreqToSlider(double dRatio)
{
    // Maps log base 16 of the ratio from -1..1 onto 0..1; ratio 4 gives f = 0.75 and a position
    // near 2500.
    const double f = HoldToUnit((std::log(dRatio) + kLn16) / (2.0 * kLn16));
    return TruncToInt((1.0 - f) * kSliderScale);
}

double ClampFreq(double dRatio)
{
    return Clamp(dRatio, 1.0 / 16.0, 16.0);
}

double SnapFreqRatio(double dRatio)
{
    // Strict < keeps the first of equal distances; a ratio 1000 or more away from every target
    // comes back unchanged.
    double dBestDistance = 1000.0;
    double dBest = dRatio;
    for (double dCandidate : FREQ_RATIOS)
    {
        const double dDistance = std::fabs(dRatio - dCandidate);
        if (dDistance < dBestDistance)
        {
            dBestDistance = dDistance;
            dBest = dCandidate;
        }
    }
    return dBest;
}

double PhaseFromSlider(int nPos)
{
    return SettingFromSlider(nPos);
}

int PhaseToSlider(double dCycles)
{
    return SettingToSlider(dCycles);
}

double ReducePhaseDegrees(double dDegrees)
{
    if (!std::isfinite(dDegrees))
        return 0.0;
    // fmod is exact, so the remainder is right however large the input; x - 360 trunc(x / 360)
    // would lose every digit of it beyond about 1e17.
    double d = dDegrees >= 0.0 ? std::fmod(dDegrees, 360.0) : 360.0 - std::fmod(-dDegrees, 360.0);
    if (d >= 360.0)
        d = 0.0;
    return d + 0.0; // -0 becomes +0, so the box never shows "-0.000000"
}

int PitchFromSlider(int nPos, bool bFine)
{
    // Example: position 650 gives -50 cents, which snaps to 0, the earlier of the two equally near
    // points.
    const int nCents = Difference(600, nPos);
    return bFine ? nCents : SnapPitch(nCents);
}

int PitchToSlider(int nCents)
{
    return Difference(600, nCents);
}

int ClampPitch(int nCents)
{
    return nCents < -600 ? -600 : (nCents > 600 ? 600 : nCents);
}

int SnapPitch(int nCents)
{
    long long nBestDistance = 1000;
    int nBest = 0;
    for (int nPoint : PITCH_SNAP_POINTS)
    {
        const long long nDistance = std::llabs(static_cast<long long>(nCents) - nPoint);
        if (nDistance < nBestDistance)
        {
            nBestDistance = nDistance;
            nBest = nPoint;
        }
    }
    return nBest;
}

double DutyFromSlider(int nPos)
{
    return nPos / kSliderScale;
}

int DutyToSlider(double dDuty)
{
    return TruncToInt(dDuty * kSliderScale);
}

double SettingFromSlider(int nPos)
{
    return (kSliderMax - nPos) / kSliderScale;
}

int SettingToSlider(double dSetting)
{
    // Example: 0.75 gives 7500, so the position is 10000 - 7500 = 2500.
    return Difference(kSliderMax, TruncToInt(dSetting * kSliderScale));
}

double ModDepthFromSlider(int nPos)
{
    // Example: position 2500 gives 0.75 * 2 - 1 = 0.5.
    return (kSliderMax - nPos) / kSliderScale * 2.0 - 1.0;
}

int ModDepthToSlider(double dDepth)
{
    // Depth 0.5 maps to 7500 on the 0..10000 scale, so the position is 2500.
    return Difference(kSliderMax, TruncToInt((dDepth + 1.0) * 0.5 * kSliderScale));
}

double ClampModDepth(double dDepth)
{
    return Clamp(dDepth, -1.0, 1.0);
}

double PanFromSlider(int nPos)
{
    return (nPos / kSliderScale - 0.5) * 2.0;
}

int PanToSlider(double dPan)
{
    // The 5000 offset centers the slider: pan 0 gives 5000, pan -1 gives 0.
    return TruncToInt(dPan * 0.5 * kSliderScale + 5000.0);
}
