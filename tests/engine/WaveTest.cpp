/*
 * Checks the waveform classes' GetValue at exact phase points and across whole-cycle wrapping.
 * MakeWave builds one waveform from an index and a duty, and each table case compares its result
 * for exact equality. Two further tests check that shifts of whole cycles land on the same value
 * for every waveform, and that a pulse of duty 0.5 matches the square at 129 phases.
 */
#include "Wave.h"
#include "Tone.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<CWave> MakeWave(int nWave, double dDuty)
{
    std::unique_ptr<CWave> pWave;
    // Indices 0 to 4 give sine, triangle, rising saw, falling saw and square.
    switch (nWave)
    {
    case 0:
        pWave = std::make_unique<CSineWave>();
        break;
    case 1:
        pWave = std::make_unique<CTriangleWave>();
        break;
    case 2:
        pWave = std::make_unique<CSawWave>();
        break;
    case 3:
        pWave = std::make_unique<CRevSawWave>();
        break;
    case 4:
        pWave = std::make_unique<CSquareWave>();
        break;
    // Any other index, a negative one included, builds a pulse.
    default:
        pWave = std::make_unique<CPulseWave>();
        break;
    }
    // The duty is passed to every shape, not only the pulse; the table gives the other shapes 0.5,
    // and their expected values do not depend on it.
    pWave->SetParam(dDuty);
    return pWave;
}

struct WaveCase
{
    const char* m_szWhat;
    int m_nWave;
    double m_dDuty;
    // Phase may be negative or beyond one cycle. The expected values show it wrapping into one
    // period: -0.25 gives the value at 0.75, and 2.25 gives the value at 0.25.
    double m_dPhase; // cycles
    double m_dExpected;
};

// Exact values: every non-sine waveform is piecewise linear with dyadic break points, and the sine's
// quarter points are exact in double precision.
const WaveCase kWaveCases[] = {
    {"minus one cycle is the end of the period: rising saw", 2, 0.5, -1.0, 1.0},
    {"minus one cycle: falling saw", 3, 0.5, -1.0, -1.0},
    {"minus one cycle: triangle", 1, 0.5, -1.0, -1.0},
    {"minus one cycle: square", 4, 0.5, -1.0, -1.0},
    {"minus one cycle: pulse duty 0.5", 5, 0.5, -1.0, -1.0},
    {"minus one cycle: pulse duty 1", 5, 1.0, -1.0, -1.0},
    {"minus two cycles: rising saw", 2, 0.5, -2.0, 1.0},
    {"zero: rising saw", 2, 0.5, 0.0, -1.0},
    {"zero: falling saw", 3, 0.5, 0.0, 1.0},
    {"zero: triangle", 1, 0.5, 0.0, -1.0},
    {"zero: square", 4, 0.5, 0.0, 1.0},
    {"zero: sine", 0, 0.5, 0.0, 0.0},
    {"zero: pulse duty 0.5", 5, 0.5, 0.0, 1.0},
    {"zero: pulse duty 1", 5, 1.0, 0.0, 1.0},
    {"zero: pulse small duty", 5, 0.01, 0.0, 1.0},
    {"zero: pulse duty 0", 5, 0.0, 0.0, -1.0},
    {"pulse duty 0 mid-period", 5, 0.0, 0.3, -1.0},
    {"pulse duty 0 near the end", 5, 0.0, 0.999, -1.0},
    {"pulse duty 1 mid-period", 5, 1.0, 0.5, 1.0},
    {"pulse duty 1 near the end", 5, 1.0, 0.999, 1.0},
    {"pulse duty 0.25 at its edge", 5, 0.25, 0.25, -1.0},
    {"pulse duty 0.25 just before its edge", 5, 0.25, 0.2499, 1.0},
    {"triangle quarter", 1, 0.5, 0.25, 0.0},
    {"triangle half", 1, 0.5, 0.5, 1.0},
    {"triangle three quarters", 1, 0.5, 0.75, 0.0},
    {"square exactly half", 4, 0.5, 0.5, -1.0},
    {"square just before half", 4, 0.5, 0.4999, 1.0},
    {"rising saw quarter", 2, 0.5, 0.25, -0.5},
    {"falling saw quarter", 3, 0.5, 0.25, 0.5},
    {"sine quarter", 0, 0.5, 0.25, 1.0},
    {"sine three quarters", 0, 0.5, 0.75, -1.0},
    {"negative quarter is three quarters: rising saw", 2, 0.5, -0.25, 0.5},
    {"negative quarter: triangle", 1, 0.5, -0.25, 0.0},
    {"beyond one period: rising saw at 2.25", 2, 0.5, 2.25, -0.5},
    {"beyond one period: sine at 3.75", 0, 0.5, 3.75, -1.0},
};

class WaveValue : public testing::TestWithParam<WaveCase>
{
};

TEST_P(WaveValue, MatchesTheShape)
{
    const WaveCase& c = GetParam();
    // EXPECT_EQ rather than a tolerance, because every expected value is exact.
    EXPECT_EQ(MakeWave(c.m_nWave, c.m_dDuty)->GetValue(c.m_dPhase), c.m_dExpected) << c.m_szWhat;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, WaveValue, testing::ValuesIn(kWaveCases));

// Whole cycles added or taken away land on the same position, for every waveform.
TEST(Wave, PhaseWrapsByWholeCycles)
{
    for (int nWave = 0; nWave < kWaveCount; ++nWave)
    {
        // A duty of 0.3 keeps the pulse different from the square, so wrapping is tested on an
        // asymmetric edge as well.
        const auto pWave = MakeWave(nWave, 0.3);
        // Each pair differs by whole cycles: 2.25 - 2 = 0.25, -0.25 + 1 = 0.75, -1.625 + 2 =
        // 0.375. All are binary fractions, so the shift itself adds no rounding.
        EXPECT_EQ(pWave->GetValue(2.25), pWave->GetValue(0.25)) << nWave;
        EXPECT_EQ(pWave->GetValue(-0.25), pWave->GetValue(0.75)) << nWave;
        EXPECT_EQ(pWave->GetValue(-1.625), pWave->GetValue(0.375)) << nWave;
    }
}

TEST(Wave, PulseOfHalfDutyIsTheSquare)
{
    const auto pPulse = MakeWave(kWavePulse, 0.5);
    const auto pSquare = MakeWave(kWaveSquare, 0.5);
    for (int n = -64; n <= 64; ++n)
    {
        // x runs from -1.99 to 2.01 in steps of 1/32. The 0.01 offset keeps every point off the
        // half-cycle and whole-cycle edges.
        const double x = n / 32.0 + 0.01;
        EXPECT_EQ(pPulse->GetValue(x), pSquare->GetValue(x)) << x;
    }
}
} // namespace
