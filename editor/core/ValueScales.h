#pragma once

#include <array>

// Conversions between slider positions and tone values, the ranges of typed values and the snapping
// of the Freq and Pitch sliders. Slider positions are integers 0..10000 (Pitch 0..1200); a vertical
// slider has position 0 at its top, a horizontal one at its left end. Wherever a real number becomes a
// position it is truncated toward zero, never rounded.

constexpr int kSliderMax = 10000;     // every slider but Pitch: 0..10000
constexpr int kPitchSliderMax = 1200; // Pitch slider: 0..1200, cents 600 - position
constexpr double kSliderScale = 10000.0;

// Truncation toward zero; values beyond int are held to INT_MIN..INT_MAX and NaN gives 0, so tone
// fields of any value (a tone file may hold anything) give a defined position.
int TruncToInt(double d);

// The Freq snap targets: 16, 15, ..., 2, 1, then 1/2, 1/3, ..., 1/16, in this order.
inline constexpr int kFreqRatioCount = 31;
inline constexpr std::array<double, kFreqRatioCount> FREQ_RATIOS = []
{
    std::array<double, kFreqRatioCount> ratios{};
    for (int i = 0; i < 16; ++i)
        ratios[static_cast<std::size_t>(i)] = 16 - i;
    for (int n = 2; n <= 16; ++n)
        ratios[static_cast<std::size_t>(14 + n)] = 1.0 / n;
    return ratios;
}();

// The Pitch snap targets in cents: +600, +500, ..., -600, in this order.
inline constexpr std::array<int, 13> PITCH_SNAP_POINTS = {600,  500,  400,  300,  200,  100, 0,
                                                          -100, -200, -300, -400, -500, -600};

// Level of Mod1..Mod3, 0..100 on a quadratic scale: top 100, middle 25, bottom 0.
double LevelFromSlider(int nPos);
int LevelToSlider(double dLevel);
double ClampLevel(double dLevel); // 0..100

// Freq ratio of Mod1..Mod3, 1/16..16 on a logarithmic scale: top 16, middle 1, bottom 1/16.
// Unless bFine (Alt held), the ratio snaps to the nearest of FREQ_RATIOS.
double FreqFromSlider(int nPos, bool bFine);
int FreqToSlider(double dRatio);
double ClampFreq(double dRatio); // 0.0625..16
// The nearest of FREQ_RATIOS; on an exact tie the one listed first (the larger ratio) wins.
double SnapFreqRatio(double dRatio);

// Phase of Mod1..Mod3 in cycles (the box shows degrees): top 1.0, bottom 0.
double PhaseFromSlider(int nPos);
int PhaseToSlider(double dCycles);
// Typed degrees reduced into 0 <= d < 360, exactly, for every finite input however large. A value a
// hair below 0 whose reduction rounds up to 360 gives 0 (the same angle); an infinity gives 0.
double ReducePhaseDegrees(double dDegrees);

// Pitch in cents: position 0 is +600, 1200 is -600. Unless bFine (Alt held), snapped to a semitone.
int PitchFromSlider(int nPos, bool bFine);
int PitchToSlider(int nCents);
int ClampPitch(int nCents); // -600..600
// The nearest of PITCH_SNAP_POINTS; on an exact tie the higher point wins (+50 -> +100, -50 -> 0).
int SnapPitch(int nCents);

// Duty of Main..Mod3, 0..1, horizontal: left 0, right 1.
double DutyFromSlider(int nPos);
int DutyToSlider(double dDuty);

// A 0..1 setting on a vertical slider, top 1: envelope stages and Volume.
double SettingFromSlider(int nPos);
int SettingToSlider(double dSetting);

// Mod1Lv / Mod2Lv depth, -1..+1: top +1, middle 0, bottom -1.
double ModDepthFromSlider(int nPos);
int ModDepthToSlider(double dDepth);
double ClampModDepth(double dDepth); // -1..+1

// Panpot, -1..+1, horizontal: left -1, middle 0, right +1.
double PanFromSlider(int nPos);
int PanToSlider(double dPan);

// Octave radio buttons "High" (index 0) to "Low" (index 7): octave 6 - index. An octave outside
// -1..6 (a tone file may hold any) gives -1, an index outside the group: no button is selected.
constexpr int OctaveFromIndex(int nIndex)
{
    return 6 - nIndex;
}
constexpr int OctaveToIndex(int nOctave)
{
    return nOctave < -1 || nOctave > 6 ? -1 : 6 - nOctave;
}
