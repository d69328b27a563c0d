#include "RenderFrame.h"

#include "EnvGen.h"
#include "RenderContext.h"
#include "SoundChannel.h"
#include "Tone.h"

#include <cmath>

namespace
{
// Position 0..1 within a period of the given length in samples.
inline double PositionInPeriod(double t, double dPeriod)
{
    const double q = t / dPeriod;
    return q - std::floor(q);
}
} // namespace

void RenderFrame(int16_t* left, int16_t* right, const RenderContext* ctx, const CSoundChannel* voice, int i)
{
    const CTone& tone = *ctx->m_pTone;
    const CWave& w0 = *ctx->m_pOpWave[0];
    const CWave& w1 = *ctx->m_pOpWave[1];
    const CWave& w2 = *ctx->m_pOpWave[2];
    const CWave& w3 = *ctx->m_pOpWave[3];
    const double ph1 = tone.m_op[1].m_dPhase;
    const double ph2 = tone.m_op[2].m_dPhase;
    const double ph3 = tone.m_op[3].m_dPhase;
    const double d1 = ctx->m_dDepth1;
    const double d2 = ctx->m_dDepth2;
    const double d3 = ctx->m_dDepth3;

    const double t = static_cast<double>(voice->m_nSampleTime + i);
    const double pos0 = PositionInPeriod(t, ctx->m_dPeriod[0]);
    const double pos1 = PositionInPeriod(t, ctx->m_dPeriod[1]);
    const double pos2 = PositionInPeriod(t, ctx->m_dPeriod[2]);
    const double pos3 = PositionInPeriod(t, ctx->m_dPeriod[3]);

    // The modulation envelope scales the depths of Mod1 and Mod2 only.
    double l1 = d1;
    if (tone.m_dMod1Lv != 0.0)
        l1 = d1 + ctx->m_pModEnv->GetLevel(t, voice->m_bReleased, voice->m_nReleaseTime) * d1 * tone.m_dMod1Lv;
    if (tone.m_nAlgorithm == 3)
        l1 = l1 + w3.GetValue(ph3 + pos3) * d3 * d1;
    double l2 = d2;
    if (tone.m_dMod2Lv != 0.0)
        l2 = d2 + ctx->m_pModEnv->GetLevel(t, voice->m_bReleased, voice->m_nReleaseTime) * d2 * tone.m_dMod2Lv;
    if (tone.m_nAlgorithm == 4)
        l2 = l2 + w3.GetValue(ph3 + pos3) * d3 * d2;

    double c;
    switch (tone.m_nAlgorithm)
    {
    case 0: // chain: Mod3 -> Mod2 -> Mod1 -> Main
        c = w0.GetValue(pos0 + l1 * w1.GetValue(ph1 + pos1 + l2 * w2.GetValue(ph2 + pos2 + d3 * w3.GetValue(ph3 + pos3))));
        break;
    case 1: // Mod1, Mod2 and Mod3 each on Main
        c = w0.GetValue(pos0 + l1 * w1.GetValue(ph1 + pos1) + l2 * w2.GetValue(ph2 + pos2) +
                        d3 * w3.GetValue(ph3 + pos3));
        break;
    case 2: // Mod2 -> Mod1 -> Main, and Mod3 on Main
        c = w0.GetValue(pos0 + l1 * w1.GetValue(ph1 + pos1 + l2 * w2.GetValue(ph2 + pos2)) +
                        d3 * w3.GetValue(ph3 + pos3));
        break;
    default: // 3 and 4: Mod2 -> Mod1 -> Main; Mod3 only moves a depth
        c = w0.GetValue(pos0 + l1 * w1.GetValue(ph1 + pos1 + l2 * w2.GetValue(ph2 + pos2)));
        break;
    }

    const double e = ctx->m_pAmpEnv->GetLevel(t, voice->m_bReleased, voice->m_nReleaseTime);
    const double v = c * e * tone.m_dVolume * 32767.0;

    // The louder side keeps the full value; the other falls linearly to silence at full pan.
    const double p = tone.m_dPan;
    double l = v;
    double r = v;
    if (p < 0.0)
        r = v * (1.0 + p);
    else if (p > 0.0)
        l = v * (1.0 - p);
    *left = ToSample(l);
    *right = ToSample(r);
}
