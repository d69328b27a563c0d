/*
 * Tests RenderScopePreview, which fills an interleaved stereo buffer of PREVIEW_FRAMES frames from
 * a tone at the global sample rate. Preview sets that rate first, because it is shared state, and
 * then renders. The tests check four things: the default tone against a sine computed here, the
 * trace at two rates, edits that must not or must change the trace, and that
 * NeutralisedPreviewTone leaves the tone it is given untouched.
 */
#include "Globals.h"
#include "ScopePreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
std::vector<int16_t> Preview(const CTone& tone, int nRate)
{
    SetSampleRate(nRate);
    // Every slot starts at 12345, so any sample the renderer leaves unwritten breaks the exact
    // comparisons below.
    std::vector<int16_t> out(2 * PREVIEW_FRAMES, 12345);
    RenderScopePreview(tone, out.data());
    return out;
}
} // namespace

TEST(ScopePreview, DefaultToneIsASineOfKeyOneAtAQuarterOfFullScale)
{
    // Key 1 at octave 3 and 44100 Hz: 55 x 2^(35/12) = 415.30 Hz, about 106.2 samples per cycle.
    const double f = 55.0 * std::pow(2.0, 35.0 / 12.0);
    const std::vector<int16_t> out = Preview(CTone(), 44100);
    for (int i = 0; i < PREVIEW_FRAMES; ++i)
    {
        // The trace is truncated toward zero at a quarter of 32767, so a tolerance of one step
        // covers rounding in the sine.
        const double expected = std::sin(2.0 * M_PI * f * i / 44100.0) * 0.25 * 32767.0;
        ASSERT_NEAR(out[2 * i], std::trunc(expected), 1.0) << "frame " << i;
        // Left and right must match frame for frame, which is also why a pan edit cannot change
        // the trace.
        ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
    }
}

TEST(ScopePreview, SameTraceAtBothSamplingRates)
{
    CTone tone;
    // Operator 1 gets a level and a triangle wave, so the shape is more than a plain sine and a
    // rate-dependent time base would show.
    tone.m_op[1].m_dLevel = 3.0;
    tone.m_op[1].m_nWave = kWaveTriangle;
    const std::vector<int16_t> slow = Preview(tone, 22050);
    const std::vector<int16_t> fast = Preview(tone, 44100);
    for (int i = 0; i < PREVIEW_FRAMES; ++i)
        ASSERT_NEAR(slow[2 * i], fast[2 * i], 40) << "frame " << i;
}

TEST(ScopePreview, ChangesThatDoNotShapeTheWaveLeaveTheTraceUnchanged)
{
    CTone base;
    // Algorithm 3 with operators 1 and 2 active gives a modulated reference, so an edit that
    // reshaped the wave would be visible.
    base.m_nAlgorithm = 3;
    base.m_op[1].m_dLevel = 2.0;
    base.m_op[2].m_dLevel = 1.0;
    const std::vector<int16_t> reference = Preview(base, 44100);

    const std::vector<std::function<void(CTone&)>> edits = {
        [](CTone& t) { t.m_dVolume = 0.9; },
        [](CTone& t) { t.m_dPan = -0.7; },
        [](CTone& t) { t.m_dPitch = 350; },
        [](CTone& t) { t.m_nOctave = 5; },
        [](CTone& t) { t.m_ampEnv = EnvParams{0.8, 0.5, 0.2, 0.6}; },
        [](CTone& t) { t.m_modEnv = EnvParams{0.3, 0.4, 0.5, 0.6}; },
        [](CTone& t) { t.m_dMod1Lv = 1.0; },
        [](CTone& t) { t.m_dMod2Lv = -1.0; },
        [](CTone& t) { t.m_op[3].m_dLevel = 80.0; }, // the low-frequency depth is ignored
    };
    for (size_t k = 0; k < edits.size(); ++k)
    {
        // Each edit is applied to a fresh copy of base, so edits are judged one at a time.
        CTone edited = base;
        edits[k](edited);
        EXPECT_EQ(Preview(edited, 44100), reference) << "edit " << k;
    }
}

TEST(ScopePreview, WaveShapingChangesAlterTheTrace)
{
    const std::vector<int16_t> reference = Preview(CTone(), 44100);
    CTone square;
    square.m_op[0].m_nWave = kWaveSquare;
    EXPECT_NE(Preview(square, 44100), reference);
    CTone modulated;
    modulated.m_op[1].m_dLevel = 1.0;
    EXPECT_NE(Preview(modulated, 44100), reference);
}

TEST(ScopePreview, LiveToneIsNotModified)
{
    CTone tone;
    tone.m_dVolume = 0.8;
    tone.m_nAlgorithm = 4;
    tone.m_op[3].m_dLevel = 50.0;
    // The copy comes back with octave 2 and the low-frequency level zeroed, while the tone passed
    // in keeps volume 0.8 and level 50.
    const CTone neutral = NeutralisedPreviewTone(tone, 22050);
    EXPECT_EQ(neutral.m_nOctave, 2);
    EXPECT_EQ(neutral.m_op[3].m_dLevel, 0.0);
    EXPECT_EQ(tone.m_dVolume, 0.8);
    EXPECT_EQ(tone.m_op[3].m_dLevel, 50.0);
}
