/*
 * Checks the editor's value scales, which turn slider positions (0..10000, and 0..1200 for Pitch)
 * into parameter values and back, along with the clamp, snap and truncation helpers they use. Each
 * test pins the exact double or integer a scale gives at its ends, its middle and at hostile
 * inputs such as NaN, infinities, subnormals and INT_MIN. A change to any formula or rounding step
 * therefore shows up as a failed equality. For Freq, Level, Phase, Pitch, Setting and ModDepth,
 * position 0 is the top of the range.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "EditText.h"
#include "ValueScales.h"

// Expected values are worked out by hand from the scales: position p of 10000 gives
// Level (1 - p)^2 x 100, Freq 16^(1 - 2p), and so on.
namespace
{
TEST(FreqRatios, SixteenDownToOneThenReciprocals)
{
    // 31 entries: indices 0..15 hold the whole ratios 16 down to 1, and indices 16..30 hold 1/2
    // down to 1/16, so index n + 14 is 1/n.
    ASSERT_EQ(FREQ_RATIOS.size(), 31u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(FREQ_RATIOS[static_cast<std::size_t>(i)], 16.0 - i) << i;
    for (int n = 2; n <= 16; ++n)
        EXPECT_EQ(FREQ_RATIOS[static_cast<std::size_t>(n + 14)], 1.0 / n) << n;
}

TEST(FreqScale, SliderEndsAndMiddle)
{
    // Position 5000 is the geometric middle: 16^(1 - 2 x 0.5) = 16^0 = 1. Position 10000 gives
    // 16^-1 = 0.0625.
    EXPECT_EQ(FormatEditDouble(FreqFromSlider(0, false)), "16.000000");
    EXPECT_EQ(FormatEditDouble(FreqFromSlider(5000, false)), "1.000000");
    EXPECT_EQ(FormatEditDouble(FreqFromSlider(10000, false)), "0.062500");
    // Snapped, the ends are the exact ratios.
    EXPECT_EQ(FreqFromSlider(0, false), 16.0);
    EXPECT_EQ(FreqFromSlider(10000, false), 0.0625);
    // Fine, they are the continuous scale.
    EXPECT_EQ(FormatEditDouble(FreqFromSlider(0, true)), "16.000000");
    EXPECT_NEAR(FreqFromSlider(10000, true), 0.0625, 1e-15);
}

TEST(FreqScale, SnapsUnlessFine)
{
    // Position 4000: 16^0.2 = 1.7411011...
    EXPECT_EQ(FreqFromSlider(4000, false), 2.0);
    EXPECT_EQ(FormatEditDouble(FreqFromSlider(4000, true)), "1.741101");
}

// A raw ratio paired with the table entry SnapFreqRatio should return for it.
struct SnapCase
{
    double dRatio;
    double dSnapped;
};

TEST(FreqScale, SnapTakesNearestAndFirstOnTies)
{
    // Ties go to the earlier table entry, which is the larger ratio. For example, 1.5 lies midway
    // between 2 and 1 and gives 2, and 0.75 lies midway between 1 and 1/2 and gives 1. Inputs
    // beyond either end snap to 16 or 1/16. 0.3 is 0.033 from 1/3 but 0.05 from 1/4.
    const SnapCase cases[] = {
        {1.5, 2.0},
        {0.75, 1.0},
        {15.5, 16.0},
        {100.0, 16.0},
        {2.4, 2.0},
        {0.45, 1.0 / 2.0},
        {0.3, 1.0 / 3.0},
        {0.001, 1.0 / 16.0},
        {1.0 / 7.0, 1.0 / 7.0},
        // Between 1/2 and 1/3 the midpoint 5/12 ties only in exact arithmetic; just above it is 1/2.
        {5.0 / 12.0 + 1e-9, 0.5},
    };
    for (const SnapCase& c : cases)
        EXPECT_EQ(SnapFreqRatio(c.dRatio), c.dSnapped) << c.dRatio;
}

TEST(FreqScale, TypedValuesToSlider)
{
    // A typed ratio is only held to 0.0625..16, never snapped, so 3.3 stays 3.3.
    EXPECT_EQ(ClampFreq(20.0), 16.0);
    EXPECT_EQ(ClampFreq(0.0), 0.0625);
    EXPECT_EQ(ClampFreq(3.3), 3.3);
    // 16 sits at fraction 1 of the log range, so position 0. 1 sits at fraction 0.5, so position
    // 5000.
    EXPECT_EQ(FreqToSlider(16.0), 0);
    EXPECT_EQ(FreqToSlider(0.0625), 10000);
    EXPECT_EQ(FreqToSlider(1.0), 5000);
    // (ln 3.3 + ln 16) / (2 ln 16) = 0.71530..., so 10000 x 0.28469... truncated.
    EXPECT_EQ(FreqToSlider(3.3), 2846);
    // Outside the range the fraction is held to 0..1.
    EXPECT_EQ(FreqToSlider(0.0), 10000);
    EXPECT_EQ(FreqToSlider(1000.0), 0);
}

TEST(LevelScale, QuadraticBothWays)
{
    // Worked through the quadratic: 5000 gives 0.5^2 x 100 = 25, and 7500 gives 0.25^2 x 100 =
    // 6.25.
    EXPECT_EQ(LevelFromSlider(0), 100.0);
    EXPECT_EQ(FormatEditDouble(LevelFromSlider(5000)), "25.000000");
    EXPECT_EQ(LevelFromSlider(7500), 6.25);
    EXPECT_EQ(LevelFromSlider(10000), 0.0);
    EXPECT_EQ(LevelToSlider(25.0), 5000);
    EXPECT_EQ(LevelToSlider(100.0), 0);
    EXPECT_EQ(LevelToSlider(0.0), 10000);
    // sqrt(0.5) = 0.70710...: 2928.93... truncates to 2928.
    EXPECT_EQ(LevelToSlider(50.0), 2928);
    // The typed path clamps to 0..100 before positioning.
    EXPECT_EQ(ClampLevel(150.0), 100.0);
    EXPECT_EQ(ClampLevel(-3.0), 0.0);
    EXPECT_EQ(LevelToSlider(ClampLevel(150.0)), 0);
    EXPECT_EQ(LevelToSlider(400.0), 0); // s held to 1
}

// Typed degrees paired with the angle in [0, 360) that ReducePhaseDegrees should give.
struct PhaseCase
{
    double dTyped;
    double dReduced;
};

TEST(PhaseScale, ReducesIntoOneTurn)
{
    // Negative angles are wrapped up into the turn: -90 becomes 270 and -720.25 becomes 359.75.
    // Whole turns and -0.0 must come out as a positive zero.
    const PhaseCase cases[] = {
        {450.0, 90.0},
        {-90.0, 270.0},
        {360.0, 0.0},
        {-360.0, 0.0},
        {0.0, 0.0},
        {-0.0, 0.0},
        {359.5, 359.5},
        {-720.25, 359.75},
        // 10^20 = 2^20 x 5^20 is 0 mod 8 and 10 mod 45, so 280 mod 360.
        {1e20, 280.0},
        {-1e20, 80.0},
    };
    for (const PhaseCase& c : cases)
    {
        const double d = ReducePhaseDegrees(c.dTyped);
        EXPECT_EQ(d, c.dReduced) << c.dTyped;
        // -0.0 compares equal to 0.0, so the sign bit needs its own check.
        EXPECT_FALSE(std::signbit(d)) << c.dTyped;
    }
}

TEST(PhaseScale, EveryFiniteInputLandsInRange)
{
    // Values at the edges of the double range, subnormals on both sides of zero, and a value a
    // hair above -360. Each must reduce into [0, 360).
    const double inputs[] = {DBL_MAX,
                             -DBL_MAX,
                             1e300,
                             -1e300,
                             123456789012345678.0,
                             -1e-20,
                             -DBL_TRUE_MIN,
                             DBL_TRUE_MIN,
                             -359.99999999999994,
                             1e17 + 8};
    for (double x : inputs)
    {
        const double d = ReducePhaseDegrees(x);
        EXPECT_GE(d, 0.0) << x;
        EXPECT_LT(d, 360.0) << x;
    }
    // A negative hair whose complement rounds up to 360 is the same angle as 0.
    EXPECT_EQ(ReducePhaseDegrees(-1e-20), 0.0);
    // Infinities have no angle; the test expects them to give 0.
    EXPECT_EQ(ReducePhaseDegrees(HUGE_VAL), 0.0);
    EXPECT_EQ(ReducePhaseDegrees(-HUGE_VAL), 0.0);
}

TEST(PhaseScale, SliderBothWays)
{
    // Position p gives 1 - p/10000 turns: 0 is a full turn, shown as 360 degrees, and 7500 is a
    // quarter turn.
    EXPECT_EQ(PhaseFromSlider(0), 1.0);
    EXPECT_EQ(FormatEditDouble(PhaseFromSlider(0) * 360.0), "360.000000");
    EXPECT_EQ(PhaseFromSlider(10000), 0.0);
    EXPECT_EQ(PhaseFromSlider(7500), 0.25);
    EXPECT_EQ(PhaseToSlider(0.25), 7500);
    EXPECT_EQ(PhaseToSlider(0.75), 2500);
    EXPECT_EQ(PhaseToSlider(0.0), 10000);
    EXPECT_EQ(PhaseToSlider(1.0), 0);
}

// A slider position, whether fine adjustment is on, and the cents PitchFromSlider returns.
struct PitchCase
{
    int nPos;
    bool bFine;
    int nCents;
};

TEST(PitchScale, SliderSnapsToSemitonesUnlessFine)
{
    // Cents are 600 - position. Fine mode keeps that raw value, as 1 gives 599. Snapped values go
    // to the nearest 100, with halves going to the higher cents. So 650 (-50) gives 0, 550 (+50)
    // gives 100, 1150 (-550) gives -500, and 1151 (-551) gives -600.
    const PitchCase cases[] = {
        {650, false, 0},     {550, false, 100},   {650, true, -50},    {550, true, 50}, {0, false, 600},
        {1200, false, -600}, {600, false, 0},     {549, false, 100},   {551, false, 0}, {1, true, 599},
        {1149, false, -500}, {1150, false, -500}, {1151, false, -600},
    };
    for (const PitchCase& c : cases)
        EXPECT_EQ(PitchFromSlider(c.nPos, c.bFine), c.nCents) << c.nPos << (c.bFine ? " fine" : "");
}

TEST(PitchScale, TypedValuesToSlider)
{
    // ClampPitch holds typed cents to -600..600, even for INT_MIN.
    EXPECT_EQ(ClampPitch(1000), 600);
    EXPECT_EQ(ClampPitch(-601), -600);
    EXPECT_EQ(ClampPitch(INT_MIN), -600);
    EXPECT_EQ(PitchToSlider(600), 0);
    EXPECT_EQ(PitchToSlider(-600), 1200);
    // 12 cents is at position 600 - 12 = 588.
    EXPECT_EQ(PitchToSlider(12), 588);
    // Far outside the range the position stays defined.
    EXPECT_EQ(PitchToSlider(INT_MIN), INT_MAX);
    EXPECT_EQ(SnapPitch(-5000), 0); // nothing is nearer than the starting distance of 1000
}

TEST(Truncation, TowardZeroNeverRounding)
{
    // 0.57 x 10000 is 5699.999999999999 in doubles.
    EXPECT_EQ(DutyToSlider(0.57), 5699);
    // The expected 4301 is 10000 - 5699, the complement of the Duty position for the same 0.57.
    EXPECT_EQ(SettingToSlider(0.57), 4301);
    EXPECT_EQ(DutyToSlider(0.58), 5800);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(TruncToInt(2.9), 2);
    // Truncation saturates at the int limits and turns NaN into 0.
    EXPECT_EQ(TruncToInt(1e30), INT_MAX);
    EXPECT_EQ(TruncToInt(-1e30), INT_MIN);
    EXPECT_EQ(TruncToInt(NAN), 0);
    // A hugely negative setting gives a position far above the range, which saturates at INT_MAX.
    EXPECT_EQ(SettingToSlider(-1e30), INT_MAX);
}

TEST(LinearScales, DutySettingDepthPan)
{
    // Duty is pos/10000 and Setting is 1 - pos/10000, so 7500 gives 0.25.
    EXPECT_EQ(DutyFromSlider(0), 0.0);
    EXPECT_EQ(DutyFromSlider(2500), 0.25);
    EXPECT_EQ(DutyToSlider(0.25), 2500);
    EXPECT_EQ(SettingFromSlider(0), 1.0);
    EXPECT_EQ(SettingFromSlider(10000), 0.0);
    EXPECT_EQ(SettingFromSlider(7500), 0.25);
    EXPECT_EQ(SettingToSlider(0.25), 7500);

    // ModDepth is 1 - 2 x pos/10000, so the middle of the slider is no modulation.
    EXPECT_EQ(ModDepthFromSlider(0), 1.0);
    EXPECT_EQ(ModDepthFromSlider(5000), 0.0);
    EXPECT_EQ(ModDepthFromSlider(10000), -1.0);
    EXPECT_EQ(ModDepthToSlider(1.0), 0);
    EXPECT_EQ(ModDepthToSlider(0.0), 5000);
    EXPECT_EQ(ModDepthToSlider(-1.0), 10000);
    EXPECT_EQ(ClampModDepth(5.0), 1.0);
    EXPECT_EQ(ClampModDepth(-5.0), -1.0);

    // Pan is 2 x pos/10000 - 1, so 2500 gives -0.5.
    EXPECT_EQ(PanFromSlider(2500), -0.5);
    EXPECT_EQ(PanFromSlider(5000), 0.0);
    EXPECT_EQ(PanFromSlider(10000), 1.0);
    EXPECT_EQ(PanToSlider(0.0), 5000);
    EXPECT_EQ(PanToSlider(-0.5), 2500);
    EXPECT_EQ(PanToSlider(-1.0), 0);
}

TEST(OctaveScale, ButtonsHighToLow)
{
    // Index 0 is octave 6 and index 7 is octave -1, so index = 6 - octave, and octave 2 is index
    // 4.
    EXPECT_EQ(OctaveFromIndex(0), 6);
    EXPECT_EQ(OctaveFromIndex(7), -1);
    EXPECT_EQ(OctaveToIndex(6), 0);
    EXPECT_EQ(OctaveToIndex(-1), 7);
    EXPECT_EQ(OctaveToIndex(2), 4);
    // Octaves off the eight buttons, including INT_MIN and INT_MAX, must map to an index outside
    // 0..7.
    for (int nOctave : {8, -2, INT_MIN, INT_MAX})
    {
        const int nIndex = OctaveToIndex(nOctave);
        EXPECT_TRUE(nIndex < 0 || nIndex > 7) << nOctave;
    }
}
} // namespace
