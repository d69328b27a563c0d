/*
 * Checks a recorded stereo tone channel by channel against a ToneExpectation. For each channel it
 * finds the loud span, then compares its length, cycle count, pitch, peak and purity.
 */
#include "ToneCheck.h"

#include "SignalCheck.h"

#include <gtest/gtest.h>

namespace
{
void ExpectChannel(const std::vector<double>& signal, const ToneExpectation& e)
{
    // The threshold is a quarter of the expected peak.
    const SoundSpan span = FindSound(signal, e.m_dAmplitude / 4);
    // At least half a second of sound is required: at 48000 Hz the span must exceed 24000 frames.
    // A failing ASSERT returns only from ExpectChannel, so the other channel is still checked.
    ASSERT_GT(span.nEnd, span.nBegin + static_cast<size_t>(e.m_dRate / 2)) << "no tone recorded";
    const double dSeconds = static_cast<double>(span.nEnd - span.nBegin) / e.m_dRate;
    EXPECT_GE(dSeconds, e.m_dMinSeconds);
    EXPECT_LE(dSeconds, e.m_dMaxSeconds);

    // The pitch is measured cycle by cycle, so a gap from a late period does not move it.
    const std::vector<double> crossings = RisingCrossings(signal, span.nBegin, span.nEnd);
    if (e.m_nCycles > 0)
    {
        EXPECT_NEAR(static_cast<double>(crossings.size()), e.m_nCycles, 3.0);
    }
    EXPECT_NEAR(MedianCrossingFrequency(crossings, e.m_dRate), e.m_dFrequency, 1.0);
    EXPECT_NEAR(Peak(signal, span.nBegin, span.nEnd), e.m_dAmplitude, e.m_dAmplitude * 0.05);
    const double dPower = TonePower(signal, span.nBegin, span.nEnd, e.m_dFrequency, e.m_dRate);
    for (const double dOther : e.m_otherFrequencies)
        EXPECT_LT(TonePower(signal, span.nBegin, span.nEnd, dOther, e.m_dRate), dPower / 100)
            << dOther << " Hz";
}
} // namespace

void ExpectSteadyTone(const std::vector<int16_t>& recorded, const ToneExpectation& expected)
{
    for (int nChannel = 0; nChannel < 2; ++nChannel)
    {
        SCOPED_TRACE(nChannel == 0 ? "left" : "right");
        ExpectChannel(Channel(recorded, nChannel), expected);
    }
}
