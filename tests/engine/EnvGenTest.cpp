/*
 * Checks the envelope generator's level against hand-worked values from a table of cases, one test
 * per case. It also checks how a setting becomes a length in samples.
 */
#include "EnvGen.h"
#include "ChunkSetup.h"
#include "Globals.h"
#include "RenderVoiceChunk.h"

#include <gtest/gtest.h>

namespace
{
struct EnvCase
{
    const char* m_szWhat;
    double m_dAttack, m_dDecay, m_dSustain, m_dRelease; // samples, samples, level, samples
    double m_dTime;                                     // sample time
    // The test passes "released" as nReleaseTime != 0, so a note-off at sample 0 cannot be
    // expressed.
    int m_nReleaseTime;                                 // 0 = held
    // For "decay is a parabola": u = 200 - 100 = 100 and ((200 - 100) / 200)^2 x 0.5 + 0.5 =
    // 0.625. For "release is linear from sustain": 100 of 400 samples gone, so 0.5 - 0.25 x 0.5 =
    // 0.375.
    double m_dExpected;
};

// Attack 100, decay 200, sustain 0.5, release 400 unless a case says otherwise. Expected values
// worked out by hand: the decay is ((D - u) / D)^2 x (1 - S) + S, the release falls linearly from S.
const EnvCase kEnvCases[] = {
    {"attack starts at 0", 100, 200, 0.5, 400, 0, 0, 0.0},
    {"attack is linear", 100, 200, 0.5, 400, 25, 0, 0.25},
    {"decay starts at full level", 100, 200, 0.5, 400, 100, 0, 1.0},
    {"decay is a parabola", 100, 200, 0.5, 400, 200, 0, 0.625},
    {"decay three quarters in", 100, 200, 0.5, 400, 250, 0, 0.53125},
    {"sustain after the decay", 100, 200, 0.5, 400, 300, 0, 0.5},
    {"sustain much later", 100, 200, 0.5, 400, 1e7, 0, 0.5},
    {"release starts from sustain even during the attack", 100, 200, 0.5, 400, 50, 50, 0.5},
    {"release is linear from sustain", 100, 200, 0.5, 400, 150, 50, 0.375},
    {"release half-way from a note-off in the decay", 100, 200, 0.5, 400, 350, 150, 0.25},
    {"release ends at 0", 100, 200, 0.5, 400, 550, 150, 0.0},
    {"silent after the release", 100, 200, 0.5, 400, 9000, 150, 0.0},
    {"zero attack starts at full level", 0, 200, 0.5, 400, 0, 0, 1.0},
    {"zero attack and decay start at sustain", 0, 0, 0.5, 400, 0, 0, 0.5},
    {"zero decay goes straight to sustain", 100, 0, 0.25, 400, 100, 0, 0.25},
    {"zero release silences at the note-off", 0, 0, 0.8, 0, 70, 70, 0.0},
    {"zero sustain releases from silence", 0, 0, 0.0, 400, 80, 70, 0.0},
};

class EnvelopeLevel : public testing::TestWithParam<EnvCase>
{
};

TEST_P(EnvelopeLevel, FollowsTheShape)
{
    const EnvCase& c = GetParam();
    // The times are passed straight as samples, not as settings, so no sample rate is involved.
    const CEnvGen env(c.m_dAttack, c.m_dDecay, c.m_dSustain, c.m_dRelease);
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the level must follow these
    // formulas almost exactly.
    EXPECT_DOUBLE_EQ(env.GetLevel(c.m_dTime, c.m_nReleaseTime != 0, c.m_nReleaseTime), c.m_dExpected)
        << c.m_szWhat;
}

// Each table entry becomes its own test instance.
INSTANTIATE_TEST_SUITE_P(Shapes, EnvelopeLevel, testing::ValuesIn(kEnvCases));

TEST(Envelope, SettingIsSquaredTimesTenSeconds)
{
    // Sets g_dSampleRate, which the next line reads.
    SetSampleRate(22050);
    // 0.5 x 0.5 x 10 x 22050 = 55125 samples.
    EXPECT_EQ(EnvelopeLength(0.5, g_dSampleRate), 55125.0);
    EXPECT_EQ(EnvelopeLength(1.0, 44100.0), 441000.0);
    // A zero setting gives a zero length, the case the zero-attack and zero-release rows exercise.
    EXPECT_EQ(EnvelopeLength(0.0, 44100.0), 0.0);
}
} // namespace
