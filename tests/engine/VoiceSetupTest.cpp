#include "ChunkSetup.h"
#include "EngineDriver.h"
#include "Globals.h"
#include "RenderContext.h"
#include "RenderVoiceChunk.h"
#include "SoundChannel.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
struct FrequencyCase
{
    int m_nOctave;
    double m_dPitch; // cents
    int m_nKey;
    double m_dHz;
};

const FrequencyCase kFrequencyCases[] = {
    {2, 0, 2, 220.0},   {2, 0, 14, 440.0},     {2, 0, 5, 261.6255653005986},
    {3, 0, 2, 440.0},   {-1, 0, 2, 27.5},      {6, 0, 26, 14080.0},
    {2, 100, 1, 220.0}, {2, -1200, 14, 220.0}, {0, 50, 2, 56.61162301539206},
};

class NoteFrequencyTest : public testing::TestWithParam<FrequencyCase>
{
};

TEST_P(NoteFrequencyTest, FollowsTheEqualTemperedScale)
{
    const FrequencyCase& c = GetParam();
    EXPECT_NEAR(NoteFrequency(c.m_nOctave, c.m_dPitch, c.m_nKey), c.m_dHz, c.m_dHz * 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Keys, NoteFrequencyTest, testing::ValuesIn(kFrequencyCases));

// Renders one chunk of the tone on a fresh voice and returns the context the chunk was set up in.
struct OneChunk
{
    RenderContext m_ctx;
    CSoundChannel m_voice{&m_ctx, 0};
    std::vector<int16_t> m_out;

    OneChunk(const CTone& tone, int nKey, int nRate, int nFrames = 64)
    {
        SetSampleRate(nRate);
        m_voice.m_nKey = nKey;
        m_out.resize(2 * static_cast<size_t>(nFrames));
        RenderVoiceChunk(m_out.data(), &tone, &m_voice, nFrames);
    }
};

TEST(VoiceSetup, PeriodsOfKey2At22050)
{
    const OneChunk chunk(CTone(), 2, 22050);
    for (double dPeriod : chunk.m_ctx.m_dPeriod)
        EXPECT_DOUBLE_EQ(dPeriod, 100.22727272727273);
}

TEST(VoiceSetup, RatiosDivideThePeriod)
{
    CTone tone;
    tone.m_op[1].m_dFreq = 2.0;
    tone.m_op[2].m_dFreq = 0.5;
    tone.m_op[3].m_dFreq = 16.0;
    const OneChunk chunk(tone, 14, 44100);
    EXPECT_DOUBLE_EQ(chunk.m_ctx.m_dPeriod[0], 44100.0 / 440.0);
    EXPECT_DOUBLE_EQ(chunk.m_ctx.m_dPeriod[1], 44100.0 / 880.0);
    EXPECT_DOUBLE_EQ(chunk.m_ctx.m_dPeriod[2], 44100.0 / 220.0);
    EXPECT_DOUBLE_EQ(chunk.m_ctx.m_dPeriod[3], 44100.0 / 7040.0);
}

TEST(VoiceSetup, DepthsAreLevelsInCycles)
{
    CTone tone;
    tone.m_op[1].m_dLevel = 6.283185307179586;
    tone.m_op[2].m_dLevel = 3.141592653589793;
    tone.m_op[3].m_dLevel = 50.0;
    const OneChunk chain(tone, 14, 44100);
    EXPECT_DOUBLE_EQ(chain.m_ctx.m_dDepth1, 1.0);
    EXPECT_DOUBLE_EQ(chain.m_ctx.m_dDepth2, 0.5);
    EXPECT_DOUBLE_EQ(chain.m_ctx.m_dDepth3, 50.0 / 6.283185307179586);
    tone.m_nAlgorithm = 4;
    const OneChunk lfo(tone, 14, 44100);
    EXPECT_DOUBLE_EQ(lfo.m_ctx.m_dDepth3, 0.5);
}

// In algorithms 3 and 4 Mod3 runs at 4 x ratio Hz whatever the key and octave.
TEST(VoiceSetup, LowFrequencyPeriodIgnoresTheNote)
{
    for (int nAlgorithm : {3, 4})
        for (int nOctave : {-1, 2, 6})
            for (int nKey : {0, 14, 45})
                for (int nRate : {22050, 44100})
                {
                    CTone tone;
                    tone.m_nAlgorithm = nAlgorithm;
                    tone.m_nOctave = nOctave;
                    const OneChunk chunk(tone, nKey, nRate);
                    EXPECT_EQ(chunk.m_ctx.m_dPeriod[3], nRate / 4.0);
                    tone.m_op[3].m_dFreq = 0.0625;
                    const OneChunk slow(tone, nKey, nRate);
                    EXPECT_EQ(slow.m_ctx.m_dPeriod[3], nRate / 0.25);
                }
}

TEST(VoiceSetup, HundredCentsIsTheNextKey)
{
    CTone raised;
    raised.m_dPitch = 100.0;
    raised.m_op[1].m_dLevel = 2.0;
    CTone plain = raised;
    plain.m_dPitch = 0.0;
    EXPECT_EQ(RenderWithEngine(raised, 5, 44100, 4410).m_samples,
              RenderWithEngine(plain, 6, 44100, 4410).m_samples);
}

TEST(VoiceSetup, OctaveDoublesEveryFrequency)
{
    CTone tone;
    tone.m_op[1].m_dFreq = 3.0;
    tone.m_op[3].m_dFreq = 0.25;
    const OneChunk low(tone, 7, 22050);
    tone.m_nOctave = 3;
    const OneChunk high(tone, 7, 22050);
    for (int k = 0; k < kOperatorCount; ++k)
        EXPECT_DOUBLE_EQ(high.m_ctx.m_dPeriod[k] * 2.0, low.m_ctx.m_dPeriod[k]) << k;
}

struct EndTimeCase
{
    int m_nRate;
    double m_dRelease; // setting
    int m_nExpectedLength;
};

// The note's end: the note-off time plus the amplitude release rounded up to whole frames.
const EndTimeCase kEndTimeCases[] = {
    {44100, 0.0, 0}, {44100, 0.5, 110250}, {22050, 0.5, 55125}, {22050, 0.01, 23}, {44100, 1.0, 441000},
};

class EndTime : public testing::TestWithParam<EndTimeCase>
{
};

TEST_P(EndTime, IsFixedAtTheFirstChunkAfterTheNoteOff)
{
    const EndTimeCase& c = GetParam();
    CTone tone;
    tone.m_ampEnv.m_dRelease = c.m_dRelease;
    SetSampleRate(c.m_nRate);
    RenderContext ctx;
    CSoundChannel voice(&ctx, 0);
    voice.m_nKey = 14;
    std::vector<int16_t> out(2 * 1000);
    RenderVoiceChunk(out.data(), &tone, &voice, 1000);
    EXPECT_EQ(voice.m_nEndTime, 0);
    EXPECT_EQ(voice.m_nSampleTime, 1000);

    voice.m_bReleased = 1;
    voice.m_nReleaseTime = voice.m_nSampleTime;
    RenderVoiceChunk(out.data(), &tone, &voice, 1000);
    EXPECT_EQ(voice.m_nEndTime, 1000 + c.m_nExpectedLength);

    // A later change of the release setting does not move the end.
    tone.m_ampEnv.m_dRelease = 0.7;
    RenderVoiceChunk(out.data(), &tone, &voice, 1000);
    EXPECT_EQ(voice.m_nEndTime, 1000 + c.m_nExpectedLength);
    EXPECT_EQ(voice.m_nSampleTime, 3000);
}

INSTANTIATE_TEST_SUITE_P(Releases, EndTime, testing::ValuesIn(kEndTimeCases));

TEST(EndTime, ZeroReleaseSilencesFromTheNoteOff)
{
    const EngineNote note = RenderWithEngine(CTone(), 14, 44100, 22050, 10000);
    ASSERT_GT(note.m_nReleaseTime, 0);
    EXPECT_EQ(note.m_nEndTime, note.m_nReleaseTime);
    int nLoud = 0;
    for (int t = 0; t < note.m_nReleaseTime; ++t)
        nLoud += note.Left(t) != 0;
    EXPECT_GT(nLoud, note.m_nReleaseTime / 2);
    for (int t = note.m_nReleaseTime; t < 22050; ++t)
        ASSERT_EQ(note.Left(t) | note.Right(t), 0) << t;
}

// Values only a damaged file can hold must not push the arithmetic past the int range: the end time is
// held well below INT_MAX (so the streaming thread's stop test cannot overflow) and a huge octave is
// computed in doubles. The sanitizer build turns any such overflow into a failure.
TEST(EndTime, ExtremeReleaseIsHeldBelowTheIntRange)
{
    CTone tone;
    tone.m_ampEnv.m_dRelease = 100.0; // 4.41e9 frames at 44100 Hz
    tone.m_nOctave = std::numeric_limits<int>::max();
    SetSampleRate(44100);
    RenderContext ctx;
    CSoundChannel voice(&ctx, 0);
    voice.m_nKey = 14;
    std::vector<int16_t> out(2 * 100);
    RenderVoiceChunk(out.data(), &tone, &voice, 100);
    voice.m_bReleased = 1;
    voice.m_nReleaseTime = voice.m_nSampleTime;
    RenderVoiceChunk(out.data(), &tone, &voice, 100);
    EXPECT_EQ(voice.m_nEndTime, std::numeric_limits<int>::max() / 2);
    EXPECT_EQ(voice.m_nSampleTime, 200);
}

struct HandshakeCase
{
    int m_bPending, m_bWorkerDone, m_nWorkerLow, m_nMainHigh, m_bWorkerGone;
};

// Whatever a previous chunk or a second thread left in the handshake fields, a chunk of a voice
// without the dual-thread flag renders every frame itself and returns without waiting. (A wait would
// hang the test until its timeout.)
const HandshakeCase kHandshakeCases[] = {
    {0, 0, 0, 0, 0}, {1, 0, 0, -1, 0}, {0, 1, 3, 700, 0}, {1, 1, -5, 99, 1}, {1, 0, 1 << 30, 0, 0},
};

class SingleThreadChunk : public testing::TestWithParam<HandshakeCase>
{
};

TEST_P(SingleThreadChunk, NeverWaits)
{
    const HandshakeCase& c = GetParam();
    CTone tone;
    tone.m_op[1].m_dLevel = 1.5;
    const OneChunk clean(tone, 14, 44100, 882);

    RenderContext ctx;
    ctx.m_bPending.store(c.m_bPending);
    ctx.m_bWorkerDone.store(c.m_bWorkerDone);
    ctx.m_nWorkerLow.store(c.m_nWorkerLow);
    ctx.m_nMainHigh.store(c.m_nMainHigh);
    ctx.m_bWorkerGone.store(c.m_bWorkerGone);
    CSoundChannel voice(&ctx, 0);
    voice.m_nKey = 14;
    std::vector<int16_t> out(2 * 882, 0x5555);
    EXPECT_EQ(RenderVoiceChunk(out.data(), &tone, &voice, 882), 882);
    EXPECT_EQ(out, clean.m_out);
    EXPECT_EQ(voice.m_nSampleTime, 882);
}

INSTANTIATE_TEST_SUITE_P(Handshakes, SingleThreadChunk, testing::ValuesIn(kHandshakeCases));
} // namespace
