#include "EngineDriver.h"
#include "ReferenceVoice.h"
#include "SampleMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Operator settings in the order of the tone record: waveform, ratio, level, phase, duty.
ToneOperator Op(int nWave, double dFreq, double dLevel, double dPhase = 0.0, double dDuty = 0.5)
{
    ToneOperator op;
    op.m_nWave = nWave;
    op.m_dFreq = dFreq;
    op.m_dLevel = dLevel;
    op.m_dPhase = dPhase;
    op.m_dDuty = dDuty;
    return op;
}

CTone Chain()
{
    CTone tone;
    tone.m_op[1] = Op(kWaveSine, 2.0, 2.0, 0.1);
    tone.m_op[2] = Op(kWaveSine, 3.0, 1.5, 0.2);
    tone.m_op[3] = Op(kWaveSine, 0.5, 0.8, 0.3);
    return tone;
}

CTone ParallelMixedWaves()
{
    CTone tone;
    tone.m_nAlgorithm = 1;
    tone.m_dPan = 0.3;
    tone.m_op[0] = Op(kWaveSquare, 1.0, 1.0);
    tone.m_op[1] = Op(kWaveTriangle, 1.0, kTwoPi, 0.25);
    tone.m_op[2] = Op(kWaveSaw, 1.5, 1.2, 0.0);
    tone.m_op[3] = Op(kWaveRevSaw, 7.0, 0.5, 0.9);
    return tone;
}

CTone TwoBranches()
{
    CTone tone;
    tone.m_nAlgorithm = 2;
    tone.m_nOctave = 0;
    tone.m_dPitch = -250.0;
    tone.m_dVolume = 0.6;
    tone.m_op[0] = Op(kWaveTriangle, 2.0, 1.0);
    tone.m_op[1] = Op(kWavePulse, 1.0, 3.0, 0.5, 0.25);
    tone.m_op[2] = Op(kWaveSquare, 0.25, 2.0, 0.75);
    tone.m_op[3] = Op(kWaveSine, 16.0, 4.0, 0.125);
    return tone;
}

CTone LfoOnMod1()
{
    CTone tone;
    tone.m_nAlgorithm = 3;
    tone.m_nOctave = 5;
    tone.m_dVolume = 0.9;
    tone.m_op[1] = Op(kWaveSine, 1.0, 2.5);
    tone.m_op[2] = Op(kWaveSine, 2.0, 1.0, 0.3);
    tone.m_op[3] = Op(kWaveTriangle, 1.5, 60.0, 0.4);
    return tone;
}

CTone LfoOnMod2()
{
    CTone tone;
    tone.m_nAlgorithm = 4;
    tone.m_dPan = -0.6;
    tone.m_op[1] = Op(kWaveSine, 1.0, 1.0);
    tone.m_op[2] = Op(kWaveSine, 2.0, 5.0);
    tone.m_op[3] = Op(kWaveSquare, 0.0625, 100.0, 0.2);
    return tone;
}

CTone ModEnvelopeBothDepths()
{
    CTone tone = Chain();
    tone.m_dMod1Lv = 0.8;
    tone.m_dMod2Lv = -0.5;
    tone.m_modEnv = {0.05, 0.08, 0.3, 0.1};
    return tone;
}

CTone ModEnvelopeFullSwing()
{
    CTone tone = TwoBranches();
    tone.m_dMod1Lv = -1.0;
    tone.m_dMod2Lv = 1.0;
    tone.m_modEnv = {0.0, 0.0, 1.0, 0.03};
    return tone;
}

CTone AmpEnvelopePannedRight()
{
    CTone tone;
    tone.m_dPan = 1.0;
    tone.m_op[1] = Op(kWaveSaw, 1.0, 1.0);
    tone.m_ampEnv = {0.1, 0.1, 0.7, 0.2};
    return tone;
}

// Three pulse operators with three duties; a shared pulse object would give them all the last one.
CTone PulsesWithOwnDuties()
{
    CTone tone;
    tone.m_nAlgorithm = 1;
    tone.m_op[0] = Op(kWavePulse, 1.0, 1.0, 0.0, 0.5);
    tone.m_op[1] = Op(kWavePulse, 1.0, 2.0, 0.0, 0.25);
    tone.m_op[2] = Op(kWavePulse, 2.0, 3.0, 0.1, 0.75);
    tone.m_op[3] = Op(kWavePulse, 0.5, 1.0, 0.0, 0.1);
    return tone;
}

// Values beyond the editor's ranges, as a foreign tone file could hold them: the output saturates.
CTone Overdriven()
{
    CTone tone = Chain();
    tone.m_dVolume = 4.0;
    tone.m_dPan = -0.2;
    return tone;
}

struct ReferenceCase
{
    const char* m_szName;
    CTone (*m_pfnTone)();
    int m_nKey;
    int m_nRate;
    int m_nFrames;
    int m_nReleaseFrame; // -1: held throughout
};

// Decays to silence while the key is held, then is released: the frames after the decay are known to
// be silent before the note-off as after it.
CTone DecaysToSilence()
{
    CTone tone = TwoBranches();
    tone.m_ampEnv = {0.02, 0.1, 0.0, 0.1};
    return tone;
}

// Mod2 at level 0 among sounding modulators: its waveform is never heard.
CTone ParallelWithoutMod2()
{
    CTone tone = ParallelMixedWaves();
    tone.m_op[2].m_dLevel = 0.0;
    return tone;
}

const ReferenceCase kReferenceCases[] = {
    {"Algorithm0Chain", Chain, 9, 44100, 22050, -1},
    {"Algorithm1Parallel", ParallelMixedWaves, 20, 22050, 22050, -1},
    {"Algorithm1WithoutMod2", ParallelWithoutMod2, 20, 22050, 22050, -1},
    {"Algorithm2TwoBranches", TwoBranches, 40, 44100, 22050, -1},
    {"Algorithm3LowFrequencyOnMod1", LfoOnMod1, 0, 22050, 33075, -1},
    {"Algorithm4LowFrequencyOnMod2", LfoOnMod2, 33, 44100, 44100, -1},
    {"ModEnvelopeReleasedInItsDecay", ModEnvelopeBothDepths, 14, 44100, 22050, 3000},
    {"ModEnvelopeFullSwing", ModEnvelopeFullSwing, 25, 22050, 22050, 9000},
    {"AmpEnvelopeAndRelease", AmpEnvelopePannedRight, 14, 22050, 33075, 15000},
    {"DecaysToSilenceThenReleased", DecaysToSilence, 30, 22050, 44100, 30000},
    {"PulsesWithOwnDuties", PulsesWithOwnDuties, 17, 44100, 22050, -1},
    {"OverdrivenSaturates", Overdriven, 14, 44100, 8820, -1},
};

// The ways a frame can be computed: RenderFrame on its own, or the render call's block kernels of each
// instruction set. The ones on the standard library's sin are held to every sample.
struct PathCase
{
    const char* m_szName;
    bool m_bFrameByFrame;
    KernelIsa m_isa;
};

const PathCase kPathCases[] = {
    {"RenderFrame", true, KernelIsa::kScalar}, {"Scalar", false, KernelIsa::kScalar},
    {"Sse2", false, KernelIsa::kSse2},         {"Avx2", false, KernelIsa::kAvx2},
    {"Avx512", false, KernelIsa::kAvx512},
};

// Renders the note along the path.
EngineNote RenderAlong(const PathCase& path, const RefNote& ref, int nFrames, int nReleaseFrame)
{
    const int nRate = static_cast<int>(ref.m_dRate);
    return path.m_bFrameByFrame ? RenderFrameByFrame(ref.m_tone, ref.m_nKey, nRate, nFrames, nReleaseFrame)
                                : RenderWithEngine(ref.m_tone, ref.m_nKey, nRate, nFrames, nReleaseFrame);
}

// The bound a path is held to: every sample on the standard library's sin, else within one rarely.
testing::AssertionResult WithinItsBound(const PathCase& path, const SampleMatch& match)
{
    testing::Test::RecordProperty(std::string("differing_") + path.m_szName,
                                  std::to_string(match.m_nDiffering));
    return path.m_isa == KernelIsa::kScalar ? Identical(match) : WithinOneRarely(match);
}

class MatchesReference : public testing::TestWithParam<std::tuple<PathCase, ReferenceCase>>
{
};

TEST_P(MatchesReference, EveryFrame)
{
    const auto& [path, c] = GetParam();
    const UsingKernels kernels(path.m_isa);
    if (!kernels.Available())
        GTEST_SKIP() << "this processor or build has no " << KernelIsaName(path.m_isa) << " kernels";
    RefNote ref;
    ref.m_tone = c.m_pfnTone();
    ref.m_nKey = c.m_nKey;
    ref.m_dRate = c.m_nRate;
    const EngineNote note = RenderAlong(path, ref, c.m_nFrames, c.m_nReleaseFrame);
    ASSERT_EQ(c.m_nReleaseFrame >= 0, note.m_nReleaseTime > 0);
    ref.m_nReleaseTime = note.m_nReleaseTime;
    EXPECT_TRUE(WithinItsBound(path, CompareWithReference(note, ReferenceFrames(ref, c.m_nFrames))));
}

INSTANTIATE_TEST_SUITE_P(Tones, MatchesReference,
                         testing::Combine(testing::ValuesIn(kPathCases), testing::ValuesIn(kReferenceCases)),
                         [](const testing::TestParamInfo<MatchesReference::ParamType>& param) {
                             return std::string(std::get<1>(param.param).m_szName) + "_" +
                                    std::get<0>(param.param).m_szName;
                         });

// The heaviest tone (four sines in a chain, the modulation envelope on both depths) for a minute at
// 44100 Hz along every path, released 2 s before the end so that its release and the silence after
// it are included. The reference is computed once for all paths.
TEST(HeaviestToneForAMinute, EveryPathFollowsTheReference)
{
    constexpr int kFrames = 60 * 44100;
    constexpr int kReleaseFrame = 58 * 44100;
    RefNote ref;
    ref.m_tone = ModEnvelopeBothDepths();
    ref.m_tone.m_ampEnv = {0.05, 0.2, 0.8, 0.3};
    ref.m_nKey = 14;
    ref.m_dRate = 44100;
    std::vector<RefFrame> expected;
    for (const PathCase& path : kPathCases)
    {
        SCOPED_TRACE(path.m_szName);
        const UsingKernels kernels(path.m_isa);
        if (!kernels.Available())
            continue;
        const EngineNote note = RenderAlong(path, ref, kFrames, kReleaseFrame);
        ASSERT_GT(note.m_nReleaseTime, 0);
        if (expected.empty())
        {
            ref.m_nReleaseTime = note.m_nReleaseTime;
            expected = ReferenceFrames(ref, kFrames);
        }
        ASSERT_EQ(note.m_nReleaseTime, ref.m_nReleaseTime);
        EXPECT_TRUE(WithinItsBound(path, CompareWithReference(note, expected)));
    }
}

// A modulator at level 0 is not evaluated where its output only meets that depth; everywhere else
// it still sounds. Each algorithm with each modulator silenced in turn (the others busy, the
// modulation envelope on both depths) follows the reference on the kernels in use.
class SilencedModulator : public testing::TestWithParam<int>
{
};

TEST_P(SilencedModulator, OthersStillSound)
{
    for (int nSilent = 1; nSilent < kOperatorCount; ++nSilent)
    {
        SCOPED_TRACE(testing::Message() << "Mod" << nSilent << " at level 0");
        RefNote ref;
        ref.m_tone = ModEnvelopeBothDepths();
        ref.m_tone.m_nAlgorithm = GetParam();
        if (GetParam() >= 3)
            ref.m_tone.m_op[3].m_dLevel = 50.0; // percent of the depth it varies
        ref.m_tone.m_op[nSilent].m_dLevel = 0.0;
        ref.m_nKey = 21;
        ref.m_dRate = 22050;
        const EngineNote note = RenderWithEngine(ref.m_tone, ref.m_nKey, 22050, 4410, 3000);
        ref.m_nReleaseTime = note.m_nReleaseTime;
        const SampleMatch match = CompareWithReference(note, ReferenceFrames(ref, 4410));
        EXPECT_TRUE(CurrentKernelIsa() == KernelIsa::kScalar ? Identical(match) : WithinOneRarely(match));
    }
}

INSTANTIATE_TEST_SUITE_P(Algorithms, SilencedModulator, testing::Range(0, kAlgorithmCount));

// sin(2 pi 440 t / 44100) x 0.25 x 32767 truncated toward zero: the default tone at key 14.
int16_t QuarterScale440(int t)
{
    return static_cast<int16_t>(std::sin(kTwoPi * 440.0 * t / 44100.0) * 0.25 * 32767.0);
}

// The default tone sounds Main alone, so every algorithm gives the same plain sine, centred.
TEST(DefaultTone, IsAQuarterScaleSineInEveryAlgorithm)
{
    for (int nAlgorithm = 0; nAlgorithm < kAlgorithmCount; ++nAlgorithm)
    {
        CTone tone;
        tone.m_nAlgorithm = nAlgorithm;
        const EngineNote note = RenderWithEngine(tone, 14, 44100, 44100);
        EXPECT_EQ(note.Left(0), 0);
        for (int t = 0; t < 44100; ++t)
        {
            ASSERT_EQ(note.Left(t), QuarterScale440(t)) << "algorithm " << nAlgorithm << " frame " << t;
            ASSERT_EQ(note.Right(t), note.Left(t)) << "algorithm " << nAlgorithm << " frame " << t;
        }
    }
}

struct PanCase
{
    double m_dPan;
    double m_dLeftGain;
    double m_dRightGain;
};

// The louder side keeps the full value; the other falls linearly to silence at full pan.
const PanCase kPanCases[] = {{1.0, 0.0, 1.0}, {-1.0, 1.0, 0.0}, {0.5, 0.5, 1.0}, {-0.25, 1.0, 0.75}};

class Pan : public testing::TestWithParam<PanCase>
{
};

TEST_P(Pan, ScalesTheQuieterSide)
{
    const PanCase& c = GetParam();
    CTone tone;
    tone.m_dPan = c.m_dPan;
    const EngineNote note = RenderWithEngine(tone, 14, 44100, 4410);
    for (int t = 0; t < 4410; ++t)
    {
        const double v = std::sin(kTwoPi * 440.0 * t / 44100.0) * 0.25 * 32767.0;
        ASSERT_EQ(note.Left(t), static_cast<int16_t>(v * c.m_dLeftGain)) << t;
        ASSERT_EQ(note.Right(t), static_cast<int16_t>(v * c.m_dRightGain)) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, Pan, testing::ValuesIn(kPanCases));

// Out-of-range values clip at the ends of the 16-bit range instead of wrapping around.
TEST(Saturation, VolumeFourClipsInsteadOfWrapping)
{
    CTone tone;
    tone.m_dVolume = 4.0;
    const EngineNote note = RenderWithEngine(tone, 14, 44100, 4410);
    int nTop = 0;
    int nBottom = 0;
    for (int t = 0; t < 4410; ++t)
    {
        const double v = std::sin(kTwoPi * 440.0 * t / 44100.0) * 4.0 * 32767.0;
        const int16_t nExpected = static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
        ASSERT_EQ(note.Left(t), nExpected) << t;
        nTop += note.Left(t) == 32767;
        nBottom += note.Left(t) == -32768;
    }
    EXPECT_GT(nTop, 100);
    EXPECT_GT(nBottom, 100);
}

// Pairs of tones that must sound identically.
struct SameSoundCase
{
    const char* m_szWhat;
    CTone (*m_pfnFirst)();
    CTone (*m_pfnSecond)();
};

CTone Lfo3WithoutLevel()
{
    CTone tone = LfoOnMod1();
    tone.m_op[3].m_dLevel = 0.0;
    return tone;
}

CTone Lfo4WithoutLevel()
{
    CTone tone = Lfo3WithoutLevel();
    tone.m_nAlgorithm = 4;
    return tone;
}

CTone Branches2WithoutMod3()
{
    CTone tone = Lfo3WithoutLevel();
    tone.m_nAlgorithm = 2;
    return tone;
}

CTone Lfo3WithoutMod1()
{
    CTone tone = LfoOnMod1();
    tone.m_op[1].m_dLevel = 0.0;
    return tone;
}

CTone Lfo3WithoutMod1OrLfo()
{
    CTone tone = Lfo3WithoutMod1();
    tone.m_op[3].m_dLevel = 0.0;
    return tone;
}

// Mod1's depth doubled by a full modulation envelope, and the same depth set directly.
CTone Mod1DoubledByEnvelope()
{
    CTone tone = Chain();
    tone.m_dMod1Lv = 1.0;
    return tone;
}

CTone Mod1DoubledLevel()
{
    CTone tone = Chain();
    tone.m_op[1].m_dLevel *= 2.0;
    return tone;
}

CTone Mod2DoubledByEnvelope()
{
    CTone tone = TwoBranches();
    tone.m_dMod2Lv = 1.0;
    return tone;
}

CTone Mod2DoubledLevel()
{
    CTone tone = TwoBranches();
    tone.m_op[2].m_dLevel *= 2.0;
    return tone;
}

CTone MainLevelAndPhaseSet()
{
    CTone tone = Chain();
    tone.m_op[0].m_dLevel = 42.0;
    tone.m_op[0].m_dPhase = 0.37;
    return tone;
}

const SameSoundCase kSameSoundCases[] = {
    {"algorithm 3 and 4 without Mod3 level", Lfo3WithoutLevel, Lfo4WithoutLevel},
    {"algorithm 3 and 2 without Mod3 level", Lfo3WithoutLevel, Branches2WithoutMod3},
    {"the low-frequency oscillator scales Mod1's base depth", Lfo3WithoutMod1, Lfo3WithoutMod1OrLfo},
    {"a full modulation envelope doubles Mod1", Mod1DoubledByEnvelope, Mod1DoubledLevel},
    {"a full modulation envelope doubles Mod2", Mod2DoubledByEnvelope, Mod2DoubledLevel},
    {"Main's level and phase play no part", MainLevelAndPhaseSet, Chain},
};

class SameSound : public testing::TestWithParam<SameSoundCase>
{
};

TEST_P(SameSound, WhileHeld)
{
    const SameSoundCase& c = GetParam();
    EXPECT_EQ(RenderWithEngine(c.m_pfnFirst(), 21, 22050, 11025).m_samples,
              RenderWithEngine(c.m_pfnSecond(), 21, 22050, 11025).m_samples)
        << c.m_szWhat;
}

INSTANTIATE_TEST_SUITE_P(Pairs, SameSound, testing::ValuesIn(kSameSoundCases));
} // namespace
