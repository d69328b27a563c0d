#pragma once

#include "EnvGen.h"
#include "RenderContext.h"
#include "SoundChannel.h"
#include "Tone.h"
#include "Wave.h"

#include <atomic>
#include <cmath>
#include <cstdint>

// A double becomes a sample by truncation toward zero, saturated to the 16-bit range (values beyond
// it only come from out-of-range tone values; converting them unchecked would be undefined).
inline int16_t ToSample(double v)
{
    if (v >= 32767.0)
        return 32767;
    if (v <= -32768.0)
        return -32768;
    if (v != v)
        return 0;
    return static_cast<int16_t>(static_cast<int>(v));
}

// Everything a frame reads, gathered from the render context, the voice and the tone, and the
// one-frame computation on it through the bound waveform objects: RenderFrame's work. It holds values
// only; a frame computed through it is the same whatever thread computes it.
class FrameKernel
{
public:
    FrameKernel(const RenderContext& ctx, const CSoundChannel& voice)
        : m_w0(*ctx.m_pOpWave[0]), m_w1(*ctx.m_pOpWave[1]), m_w2(*ctx.m_pOpWave[2]), m_w3(*ctx.m_pOpWave[3]),
          m_modEnv(*ctx.m_pModEnv), m_ampEnv(*ctx.m_pAmpEnv), m_dPeriod{ctx.m_dPeriod[0], ctx.m_dPeriod[1],
                                                                        ctx.m_dPeriod[2], ctx.m_dPeriod[3]},
          m_dDepth1(ctx.m_dDepth1), m_dDepth2(ctx.m_dDepth2), m_dDepth3(ctx.m_dDepth3),
          m_dPhase1(ctx.m_pTone->m_op[1].m_dPhase), m_dPhase2(ctx.m_pTone->m_op[2].m_dPhase),
          m_dPhase3(ctx.m_pTone->m_op[3].m_dPhase), m_dMod1Lv(ctx.m_pTone->m_dMod1Lv),
          m_dMod2Lv(ctx.m_pTone->m_dMod2Lv), m_dVolume(ctx.m_pTone->m_dVolume), m_dPan(ctx.m_pTone->m_dPan),
          m_nAlgorithm(ctx.m_pTone->m_nAlgorithm), m_nSampleTime(voice.m_nSampleTime),
          m_bReleased(voice.m_bReleased), m_nReleaseTime(voice.m_nReleaseTime)
    {
    }

    // Computes frame i of the chunk and stores its two samples.
    void Render(int16_t* left, int16_t* right, int i) const
    {
        const double t = static_cast<double>(m_nSampleTime + i);
        const double pos0 = PositionInPeriod(t, m_dPeriod[0]);
        const double pos1 = PositionInPeriod(t, m_dPeriod[1]);
        const double pos2 = PositionInPeriod(t, m_dPeriod[2]);
        const double pos3 = PositionInPeriod(t, m_dPeriod[3]);
        const double d1 = m_dDepth1;
        const double d2 = m_dDepth2;
        const double d3 = m_dDepth3;

        // The modulation envelope scales the depths of Mod1 and Mod2 only; it is evaluated once
        // when both use it, since its level depends on nothing but the time.
        double m = 0.0;
        if (m_dMod1Lv != 0.0 || m_dMod2Lv != 0.0)
            m = m_modEnv.GetLevel(t, m_bReleased, m_nReleaseTime);
        double l1 = d1;
        if (m_dMod1Lv != 0.0)
            l1 = d1 + m * d1 * m_dMod1Lv;
        double l2 = d2;
        if (m_dMod2Lv != 0.0)
            l2 = d2 + m * d2 * m_dMod2Lv;

        double c;
        switch (m_nAlgorithm)
        {
        case 0: // chain: Mod3 -> Mod2 -> Mod1 -> Main
            c = m_w0.GetValue(
                pos0 + l1 * m_w1.GetValue(
                                m_dPhase1 + pos1 +
                                l2 * m_w2.GetValue(m_dPhase2 + pos2 + d3 * m_w3.GetValue(m_dPhase3 + pos3))));
            break;
        case 1: // Mod1, Mod2 and Mod3 each on Main
            c = m_w0.GetValue(pos0 + l1 * m_w1.GetValue(m_dPhase1 + pos1) +
                              l2 * m_w2.GetValue(m_dPhase2 + pos2) + d3 * m_w3.GetValue(m_dPhase3 + pos3));
            break;
        case 2: // Mod2 -> Mod1 -> Main, and Mod3 on Main
            c = m_w0.GetValue(pos0 +
                              l1 * m_w1.GetValue(m_dPhase1 + pos1 + l2 * m_w2.GetValue(m_dPhase2 + pos2)) +
                              d3 * m_w3.GetValue(m_dPhase3 + pos3));
            break;
        default: // 3 and 4: Mod3 is a low-frequency oscillator on the base depth of Mod1 or Mod2
        {
            const double lfo = m_w3.GetValue(m_dPhase3 + pos3);
            if (m_nAlgorithm == 3)
                l1 = l1 + lfo * d3 * d1;
            else
                l2 = l2 + lfo * d3 * d2;
            c = m_w0.GetValue(pos0 +
                              l1 * m_w1.GetValue(m_dPhase1 + pos1 + l2 * m_w2.GetValue(m_dPhase2 + pos2)));
            break;
        }
        }

        const double e = m_ampEnv.GetLevel(t, m_bReleased, m_nReleaseTime);
        const double v = c * e * m_dVolume * 32767.0;

        // The louder side keeps the full value; the other falls linearly to silence at full pan.
        double l = v;
        double r = v;
        if (m_dPan < 0.0)
            r = v * (1.0 + m_dPan);
        else if (m_dPan > 0.0)
            l = v * (1.0 - m_dPan);
        // Relaxed atomic stores: at the meeting point of a two-thread chunk both engine threads may
        // store the same frame at once (with the same values), which plain stores would make a data
        // race. They are ordinary 16-bit moves on common processors.
        std::atomic_ref<int16_t>(*left).store(ToSample(l), std::memory_order_relaxed);
        std::atomic_ref<int16_t>(*right).store(ToSample(r), std::memory_order_relaxed);
    }

private:
    // Position 0..1 within a period of the given length in samples.
    static double PositionInPeriod(double t, double dPeriod)
    {
        const double q = t / dPeriod;
        return q - std::floor(q);
    }

    const CWave& m_w0; // Main
    const CWave& m_w1; // Mod1
    const CWave& m_w2; // Mod2
    const CWave& m_w3; // Mod3
    const CEnvGen m_modEnv;
    const CEnvGen m_ampEnv;
    const double m_dPeriod[kOperatorCount]; // samples per cycle
    const double m_dDepth1;                 // cycles
    const double m_dDepth2;                 // cycles
    const double m_dDepth3;                 // cycles, or a fraction in algorithms 3 and 4
    const double m_dPhase1;                 // cycles
    const double m_dPhase2;
    const double m_dPhase3;
    const double m_dMod1Lv;
    const double m_dMod2Lv;
    const double m_dVolume;
    const double m_dPan;
    const int m_nAlgorithm;
    const int m_nSampleTime; // of the chunk's first frame
    const int m_bReleased;
    const int m_nReleaseTime;
};
