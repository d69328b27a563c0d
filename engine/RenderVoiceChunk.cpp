#include "RenderVoiceChunk.h"

#include "CpuRelax.h"
#include "EnvGen.h"
#include "FrameKernel.h"
#include "Globals.h"
#include "RenderContext.h"
#include "SoundChannel.h"
#include "Tone.h"

#include <cmath>
#include <limits>
#include <thread>

namespace
{
constexpr double kTwoPi = 6.283185307179586;

CEnvGen MakeEnvGen(const EnvParams& env, double dRate)
{
    return CEnvGen(EnvelopeLength(env.m_dAttack, dRate), EnvelopeLength(env.m_dDecay, dRate), env.m_dSustain,
                   EnvelopeLength(env.m_dRelease, dRate));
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

// Waits until the second thread reports its share. It is normally finishing its last frame, so the
// wait spins briefly; if that thread has lost its core, yielding lets it run. If it has left for good
// without taking the share, every frame has already been rendered here (the share's lower bound never
// moved), so there is nothing to wait for.
void WaitForWorker(const RenderContext& ctx)
{
    constexpr int kSpinsBeforeYield = 2000; // a few microseconds of pauses
    for (int nSpins = 0; !ctx.m_bWorkerDone.load(std::memory_order_acquire); ++nSpins)
    {
        if (ctx.m_bWorkerGone.load(std::memory_order_acquire) &&
            !ctx.m_bWorkerDone.load(std::memory_order_acquire))
            return;
        if (nSpins < kSpinsBeforeYield)
            CpuRelax();
        else
            std::this_thread::yield();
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

int RenderVoiceChunk(int16_t* out, const CTone* tone, CSoundChannel* voice, int frames)
{
    RenderContext& ctx = *voice->m_pContext;
    const double dRate = g_dSampleRate;

    ctx.m_pChannel = voice;
    ctx.m_nFrames = frames;
    ctx.m_nWorkerLow.store(frames, std::memory_order_relaxed);
    ctx.m_nMainHigh.store(-1, std::memory_order_relaxed);
    ctx.m_pOut = out;

    const double f = NoteFrequency(tone->m_nOctave, tone->m_dPitch, voice->m_nKey);
    const CEnvGen ampEnv = MakeEnvGen(tone->m_ampEnv, dRate);
    const CEnvGen modEnv = MakeEnvGen(tone->m_modEnv, dRate);

    // The note's end is fixed once, at the first chunk after the note-off, by the amplitude release.
    if (voice->m_nReleaseTime != 0 && voice->m_nEndTime == 0)
        voice->m_nEndTime = EndTime(voice->m_nReleaseTime, ampEnv.m_dRelease);

    ctx.m_pModEnv = &modEnv;
    ctx.m_pAmpEnv = &ampEnv;
    ctx.m_pTone = tone;
    SetPeriodsAndDepths(ctx, *tone, f, dRate);
    for (int k = 0; k < kOperatorCount; ++k)
    {
        CWave* pWave = voice->WaveForOperator(k, tone->m_op[k].m_nWave);
        pWave->SetParam(tone->m_op[k].m_dDuty);
        ctx.m_pOpWave[k] = pWave;
    }

    // Clear the report before offering the share, so a fast second thread cannot report this chunk
    // done before the report was cleared.
    ctx.m_bWorkerDone.store(0, std::memory_order_relaxed);
    ctx.m_bPending.store(1, std::memory_order_release);

    const FrameKernel kernel(ctx, *voice);
    for (int i = 0; i < frames; ++i)
    {
        kernel.Render(out + 2 * i, out + 2 * i + 1, i);
        if (i >= ctx.m_nWorkerLow.load(std::memory_order_acquire))
            break;
        ctx.m_nMainHigh.store(i, std::memory_order_release);
    }
    if (voice->m_bDualThread)
        WaitForWorker(ctx);

    voice->m_nSampleTime += frames;
    return frames;
}
