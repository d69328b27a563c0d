#include "ChunkSetup.h"

#include "Globals.h"
#include "KernelIsa.h"
#include "KernelTable.h"
#include "RenderContext.h"
#include "SoundChannel.h"
#include "Tone.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double kTwoPi = 6.283185307179586;

CEnvGen MakeEnvGen(const EnvParams& env, double dRate)
{
    return CEnvGen(EnvelopeLength(env.m_dAttack, dRate), EnvelopeLength(env.m_dDecay, dRate), env.m_dSustain,
                   EnvelopeLength(env.m_dRelease, dRate));
}

EnvShape ShapeOf(const CEnvGen& env)
{
    return {env.m_dAttack, env.m_dDecay, env.m_dSustain, env.m_dRelease, 1.0 - env.m_dSustain};
}

// Periods in samples and depths of the four operators for a note of frequency f Hz. In algorithms 3
// and 4 Mod3 is a low-frequency oscillator at 4 x ratio Hz whatever the note, and its level is a
// percentage of Mod1's or Mod2's depth.
void SetPeriodsAndDepths(RenderContext& ctx, const CTone& tone, double f, double dRate)
{
    for (int k = 0; k < 3; ++k)
        ctx.m_dPeriod[k] = dRate / (f * tone.m_op[k].m_dFreq);
    ctx.m_dDepth1 = tone.m_op[1].m_dLevel / kTwoPi;
    ctx.m_dDepth2 = tone.m_op[2].m_dLevel / kTwoPi;
    if (tone.m_nAlgorithm == 3 || tone.m_nAlgorithm == 4)
    {
        ctx.m_dPeriod[3] = dRate / (4.0 * tone.m_op[3].m_dFreq);
        ctx.m_dDepth3 = tone.m_op[3].m_dLevel / 100.0;
    }
    else
    {
        ctx.m_dPeriod[3] = dRate / (f * tone.m_op[3].m_dFreq);
        ctx.m_dDepth3 = tone.m_op[3].m_dLevel / kTwoPi;
    }
}

// The sample time at which a release of dRelease samples from nReleaseTime reaches 0. Settings beyond
// the editor's range (only from damaged files) could give lengths past the int range; the end is then
// held far enough below INT_MAX that the streaming thread's stop test cannot overflow either.
int EndTime(int nReleaseTime, double dRelease)
{
    constexpr double kLatestEnd = std::numeric_limits<int>::max() / 2;
    const double dEnd = nReleaseTime + std::ceil(dRelease);
    return dEnd < kLatestEnd ? static_cast<int>(dEnd) : static_cast<int>(kLatestEnd);
}

// The block kernel of an algorithm number; numbers the editor never gives act as algorithm 4, as the
// one-frame formulas treat them.
int KernelIndexOf(int nAlgorithm)
{
    return nAlgorithm >= 0 && nAlgorithm <= 3 ? nAlgorithm : 4;
}

// Which modulators are heard: an operator whose output reaches the carrier only through a depth of
// exactly 0 (Mod1 or Mod2 at level 0, whatever the envelope adds, since it scales that level; Mod3 at
// level 0) or through an operator that is not heard itself changes no sample (with waveform values
// always finite), so its waveform need not be evaluated.
void FindHeardOperators(const RenderContext& ctx, int nAlgorithm, bool bHeard[kOperatorCount])
{
    const bool bMod1 = ctx.m_dDepth1 != 0.0;
    const bool bMod2 = ctx.m_dDepth2 != 0.0;
    const bool bMod3 = ctx.m_dDepth3 != 0.0;
    bHeard[0] = true;
    bHeard[1] = bMod1;
    switch (nAlgorithm)
    {
    case 0: // Mod3 -> Mod2 -> Mod1 -> Main
        bHeard[2] = bMod2 && bMod1;
        bHeard[3] = bMod3 && bHeard[2];
        break;
    case 1: // each on Main
        bHeard[2] = bMod2;
        bHeard[3] = bMod3;
        break;
    case 2: // Mod2 -> Mod1 -> Main, Mod3 on Main
        bHeard[2] = bMod2 && bMod1;
        bHeard[3] = bMod3;
        break;
    case 3: // Mod3 varies Mod1's depth
        bHeard[2] = bMod2 && bMod1;
        bHeard[3] = bMod3 && bMod1;
        break;
    default: // Mod3 varies Mod2's depth
        bHeard[2] = bMod2 && bMod1;
        bHeard[3] = bMod3 && bHeard[2];
        break;
    }
}

ChunkParams GatherParams(const RenderContext& ctx, const CTone& tone, const CSoundChannel& voice)
{
    const KernelTable& kernels = CurrentKernels();
    const int nKernel = KernelIndexOf(tone.m_nAlgorithm);
    bool bHeard[kOperatorCount];
    FindHeardOperators(ctx, nKernel, bHeard);
    ChunkParams p{};
    p.m_pfnBlock = kernels.m_pfnBlock[nKernel];
    for (int k = 0; k < kOperatorCount; ++k)
    {
        p.m_pfnWave[k] = bHeard[k] ? kernels.m_pfnWave[tone.m_op[k].m_nWave] : kernels.m_pfnUnheard;
        p.m_dPeriod[k] = ctx.m_dPeriod[k];
        p.m_dPhase[k] = tone.m_op[k].m_dPhase;
        p.m_dDuty[k] = tone.m_op[k].m_dDuty;
    }
    p.m_dDepth1 = ctx.m_dDepth1;
    p.m_dDepth2 = ctx.m_dDepth2;
    p.m_dDepth3 = ctx.m_dDepth3;
    p.m_dMod1Lv = tone.m_dMod1Lv;
    p.m_dMod2Lv = tone.m_dMod2Lv;
    p.m_dVolume = tone.m_dVolume;
    // The louder side keeps the full value; the other falls linearly to silence at full pan.
    p.m_dGainLeft = tone.m_dPan > 0.0 ? 1.0 - tone.m_dPan : 1.0;
    p.m_dGainRight = tone.m_dPan < 0.0 ? 1.0 + tone.m_dPan : 1.0;
    p.m_amp = ShapeOf(*ctx.m_pAmpEnv);
    p.m_mod = ShapeOf(*ctx.m_pModEnv);
    p.m_nSampleTime = voice.m_nSampleTime;
    p.m_bReleased = voice.m_bReleased;
    p.m_nReleaseTime = voice.m_nReleaseTime;
    return p;
}
} // namespace

double NoteFrequency(int nOctave, double dPitch, int nKey)
{
    // In doubles throughout: an octave read from a damaged file must not overflow an int. Within the
    // editor's ranges every term is exact, so the result is the same as in integer arithmetic.
    return 55.0 * std::pow(2.0, (12.0 * nOctave + dPitch / 100.0 + nKey - 2) / 12.0);
}

double EnvelopeLength(double dSetting, double dRate)
{
    return dSetting * dSetting * 10.0 * dRate;
}

ChunkSetup::ChunkSetup(int16_t* out, const CTone* tone, CSoundChannel* voice, int frames)
    : m_ampEnv(MakeEnvGen(tone->m_ampEnv, g_dSampleRate)), m_modEnv(MakeEnvGen(tone->m_modEnv, g_dSampleRate))
{
    RenderContext& ctx = *voice->m_pContext;
    ctx.m_pChannel = voice;
    ctx.m_nFrames = frames;
    ctx.m_nWorkerLow.store(frames, std::memory_order_relaxed);
    ctx.m_nMainHigh.store(-1, std::memory_order_relaxed);
    ctx.m_pOut = out;

    // The note's end is fixed once, at the first chunk after the note-off, by the amplitude release.
    if (voice->m_nReleaseTime != 0 && voice->m_nEndTime == 0)
        voice->m_nEndTime = EndTime(voice->m_nReleaseTime, m_ampEnv.m_dRelease);

    ctx.m_pModEnv = &m_modEnv;
    ctx.m_pAmpEnv = &m_ampEnv;
    ctx.m_pTone = tone;
    const double f = NoteFrequency(tone->m_nOctave, tone->m_dPitch, voice->m_nKey);
    SetPeriodsAndDepths(ctx, *tone, f, g_dSampleRate);
    for (int k = 0; k < kOperatorCount; ++k)
    {
        CWave* pWave = voice->WaveForOperator(k, tone->m_op[k].m_nWave);
        pWave->SetParam(tone->m_op[k].m_dDuty);
        ctx.m_pOpWave[k] = pWave;
    }
    m_params = GatherParams(ctx, *tone, *voice);
    ctx.m_pChunk = &m_params;
}
