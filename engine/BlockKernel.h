#pragma once

#include "ChunkParams.h"

#include <cstdint>

// The frame formulas of the synthesizer evaluated for a block of frames at a time, on any vector type
// of the Simd*.h interface. Each step runs over the whole block, one vector of frames after another:
// the four operator positions, the envelopes, then the operators of the tone's algorithm in the order
// their values feed each other, then amplitude, pan and the 16-bit samples. Every lane follows
// exactly the operations and their order of the one-frame formulas, in double precision, so a frame
// comes out the same whatever block or lane computes it.
//
// Each processor-specific source file instantiates these templates for its own vector type only and
// includes nothing else, so that no code built for one instruction set is shared with another.

// The block arrays are filled by loops up to the block's length and read back up to the same length;
// GCC cannot see that through the function pointers and the length, and would warn.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace BlockKernel
{
constexpr double kTwoPi = 2.0 * 3.141592653589793;

// Room for one value per frame of a block, aligned for the widest vector.
struct alignas(64) BlockArray
{
    double m_d[kBlockFrames];
};

// Position 0..1 within a period of a phase x in cycles; a negative whole number maps to 1, not 0.
template <class V> typename V::Reg PositionOf(typename V::Reg x)
{
    const auto negative = V::Less(x, V::Set(0.0));
    const auto y = V::Select(negative, V::Neg(x), x);
    const auto fraction = V::Sub(y, V::Floor(y));
    return V::Select(negative, V::Sub(V::Set(1.0), fraction), fraction);
}

// Waveform nWave (0 sine .. 5 pulse) at position p within its period.
template <class V, int nWave> typename V::Reg WaveAt(typename V::Reg p, double dDuty)
{
    const auto one = V::Set(1.0);
    if constexpr (nWave == 0)
        return V::Sin(V::Mul(V::Set(kTwoPi), p));
    else if constexpr (nWave == 1)
        return V::Select(V::Less(p, V::Set(0.5)), V::Sub(V::Mul(V::Set(4.0), p), one),
                         V::Sub(V::Mul(V::Set(4.0), V::Sub(one, p)), one));
    else if constexpr (nWave == 2)
        return V::Sub(V::Mul(V::Set(2.0), p), one);
    else if constexpr (nWave == 3)
        return V::Sub(V::Mul(V::Set(2.0), V::Sub(one, p)), one);
    else if constexpr (nWave == 4)
        return V::Select(V::Less(p, V::Set(0.5)), one, V::Set(-1.0));
    else
        return V::Select(V::Less(p, V::Set(dDuty)), one, V::Set(-1.0));
}

template <class V, int nWave> void WaveBlock(const double* pPhase, double* pValue, int nLen, double dDuty)
{
    for (int i = 0; i < nLen; i += V::kWidth)
        V::Store(pValue + i, WaveAt<V, nWave>(PositionOf<V>(V::Load(pPhase + i)), dDuty));
}

// Zeros: the output of an operator nobody hears.
template <class V> void ZeroBlock(const double* /*pPhase*/, double* pValue, int nLen, double /*dDuty*/)
{
    for (int i = 0; i < nLen; i += V::kWidth)
        V::Store(pValue + i, V::Set(0.0));
}

// Envelope levels at the sample times pTime into pLevel; true when every level is exactly 0. The
// segments are chosen lane by lane with the one-frame comparisons; a segment's division is done only
// when some lane is in it.
template <class V>
bool EnvelopeBlock(const EnvShape& env, int bReleased, int nReleaseTime, const double* pTime, double* pLevel,
                   int nLen)
{
    const auto zero = V::Set(0.0);
    const auto sustain = V::Set(env.m_dSustain);
    bool bSilent = true;
    for (int i = 0; i < nLen; i += V::kWidth)
    {
        const auto t = V::Load(pTime + i);
        auto level = zero;
        if (!bReleased)
        {
            const auto attack = V::Set(env.m_dAttack);
            const auto decay = V::Set(env.m_dDecay);
            const auto inAttack = V::Less(t, attack);
            const auto u = V::Sub(t, attack);
            const auto inDecay = V::Less(u, decay);
            level = sustain;
            if (V::Any(inDecay))
            {
                const auto r = V::Div(V::Sub(decay, u), decay);
                level = V::Select(inDecay, V::Add(V::Mul(V::Mul(r, r), V::Set(env.m_dFall)), sustain), level);
            }
            if (V::Any(inAttack))
                level = V::Select(inAttack, V::Div(t, attack), level);
        }
        else
        {
            const auto release = V::Set(env.m_dRelease);
            const auto d = V::Sub(t, V::Set(static_cast<double>(nReleaseTime)));
            const auto inRelease = V::Less(d, release);
            if (V::Any(inRelease))
                level = V::Select(inRelease, V::Sub(sustain, V::Mul(V::Div(d, release), sustain)), zero);
        }
        V::Store(pLevel + i, level);
        bSilent = bSilent && V::All(V::Equal(level, zero));
    }
    return bSilent;
}

// pOut = pA + dB: an operator's phase offset added to its position.
template <class V> void AddScalar(const double* pA, double dB, double* pOut, int nLen)
{
    for (int i = 0; i < nLen; i += V::kWidth)
        V::Store(pOut + i, V::Add(V::Load(pA + i), V::Set(dB)));
}

// pOut = pA + pLevel x pWave: a modulator's output at its depth added to a phase.
template <class V>
void AddScaled(const double* pA, const double* pLevel, const double* pWave, double* pOut, int nLen)
{
    for (int i = 0; i < nLen; i += V::kWidth)
        V::Store(pOut + i, V::Add(V::Load(pA + i), V::Mul(V::Load(pLevel + i), V::Load(pWave + i))));
}

// The same with a depth that is the same for every frame.
template <class V>
void AddScaledBy(const double* pA, double dLevel, const double* pWave, double* pOut, int nLen)
{
    for (int i = 0; i < nLen; i += V::kWidth)
        V::Store(pOut + i, V::Add(V::Load(pA + i), V::Mul(V::Set(dLevel), V::Load(pWave + i))));
}

// The depth of Mod1 or Mod2: d, or with the modulation envelope m on it, d + m x d x dEnvDepth.
template <class V> void ModulatedDepth(double d, double dEnvDepth, const double* pMod, double* pOut, int nLen)
{
    for (int i = 0; i < nLen; i += V::kWidth)
    {
        auto level = V::Set(d);
        if (dEnvDepth != 0.0)
            level = V::Add(level, V::Mul(V::Mul(V::Load(pMod + i), level), V::Set(dEnvDepth)));
        V::Store(pOut + i, level);
    }
}

// The low-frequency oscillator of algorithms 3 and 4 on a depth: level + lfo x d3 x dBase.
template <class V> void AddLfo(double* pLevel, const double* pLfo, double dDepth3, double dBase, int nLen)
{
    for (int i = 0; i < nLen; i += V::kWidth)
        V::Store(pLevel + i, V::Add(V::Load(pLevel + i),
                                    V::Mul(V::Mul(V::Load(pLfo + i), V::Set(dDepth3)), V::Set(dBase))));
}

// Operator positions 0..1 within their periods at the block's sample times.
template <class V> void Positions(const ChunkParams& p, const double* pTime, BlockArray* pPos, int nLen)
{
    for (int i = 0; i < nLen; i += V::kWidth)
    {
        const auto t = V::Load(pTime + i);
        for (int k = 0; k < 4; ++k)
        {
            const auto q = V::Div(t, V::Set(p.m_dPeriod[k]));
            V::Store(pPos[k].m_d + i, V::Sub(q, V::Floor(q)));
        }
    }
}

// Carrier values of algorithm nAlgorithm (3 and 4 differ only in the depth the low-frequency
// oscillator varies). l1 and l2 hold the modulated depths of Mod1 and Mod2 on entry.
template <class V, int nAlgorithm>
void Carrier(const ChunkParams& p, const BlockArray* pPos, BlockArray& l1, BlockArray& l2, double* pCarrier,
             int nLen)
{
    BlockArray arg;
    BlockArray w1;
    BlockArray w2;
    BlockArray w3;
    if constexpr (nAlgorithm == 0) // Mod3 -> Mod2 -> Mod1 -> Main
    {
        AddScalar<V>(pPos[3].m_d, p.m_dPhase[3], arg.m_d, nLen);
        p.m_pfnWave[3](arg.m_d, w3.m_d, nLen, p.m_dDuty[3]);
        AddScalar<V>(pPos[2].m_d, p.m_dPhase[2], arg.m_d, nLen);
        AddScaledBy<V>(arg.m_d, p.m_dDepth3, w3.m_d, arg.m_d, nLen);
        p.m_pfnWave[2](arg.m_d, w2.m_d, nLen, p.m_dDuty[2]);
        AddScalar<V>(pPos[1].m_d, p.m_dPhase[1], arg.m_d, nLen);
        AddScaled<V>(arg.m_d, l2.m_d, w2.m_d, arg.m_d, nLen);
        p.m_pfnWave[1](arg.m_d, w1.m_d, nLen, p.m_dDuty[1]);
        AddScaled<V>(pPos[0].m_d, l1.m_d, w1.m_d, arg.m_d, nLen);
    }
    else if constexpr (nAlgorithm == 1) // Mod1, Mod2 and Mod3 each on Main
    {
        AddScalar<V>(pPos[1].m_d, p.m_dPhase[1], arg.m_d, nLen);
        p.m_pfnWave[1](arg.m_d, w1.m_d, nLen, p.m_dDuty[1]);
        AddScalar<V>(pPos[2].m_d, p.m_dPhase[2], arg.m_d, nLen);
        p.m_pfnWave[2](arg.m_d, w2.m_d, nLen, p.m_dDuty[2]);
        AddScalar<V>(pPos[3].m_d, p.m_dPhase[3], arg.m_d, nLen);
        p.m_pfnWave[3](arg.m_d, w3.m_d, nLen, p.m_dDuty[3]);
        AddScaled<V>(pPos[0].m_d, l1.m_d, w1.m_d, arg.m_d, nLen);
        AddScaled<V>(arg.m_d, l2.m_d, w2.m_d, arg.m_d, nLen);
        AddScaledBy<V>(arg.m_d, p.m_dDepth3, w3.m_d, arg.m_d, nLen);
    }
    else // Mod2 -> Mod1 -> Main; Mod3 on Main (2) or on the depth of Mod1 (3) or Mod2 (4)
    {
        AddScalar<V>(pPos[3].m_d, p.m_dPhase[3], arg.m_d, nLen);
        p.m_pfnWave[3](arg.m_d, w3.m_d, nLen, p.m_dDuty[3]);
        if constexpr (nAlgorithm == 3)
            AddLfo<V>(l1.m_d, w3.m_d, p.m_dDepth3, p.m_dDepth1, nLen);
        else if constexpr (nAlgorithm == 4)
            AddLfo<V>(l2.m_d, w3.m_d, p.m_dDepth3, p.m_dDepth2, nLen);
        AddScalar<V>(pPos[2].m_d, p.m_dPhase[2], arg.m_d, nLen);
        p.m_pfnWave[2](arg.m_d, w2.m_d, nLen, p.m_dDuty[2]);
        AddScalar<V>(pPos[1].m_d, p.m_dPhase[1], arg.m_d, nLen);
        AddScaled<V>(arg.m_d, l2.m_d, w2.m_d, arg.m_d, nLen);
        p.m_pfnWave[1](arg.m_d, w1.m_d, nLen, p.m_dDuty[1]);
        AddScaled<V>(pPos[0].m_d, l1.m_d, w1.m_d, arg.m_d, nLen);
        if constexpr (nAlgorithm == 2)
            AddScaledBy<V>(arg.m_d, p.m_dDepth3, w3.m_d, arg.m_d, nLen);
    }
    p.m_pfnWave[0](arg.m_d, pCarrier, nLen, p.m_dDuty[0]);
}

// Carrier times amplitude envelope, volume and full scale, panned, as 16-bit frames.
template <class V>
void StoreBlock(const ChunkParams& p, const double* pCarrier, const double* pAmp, int16_t* pOut, int nLen)
{
    for (int i = 0; i < nLen; i += V::kWidth)
    {
        const auto v = V::Mul(V::Mul(V::Mul(V::Load(pCarrier + i), V::Load(pAmp + i)), V::Set(p.m_dVolume)),
                              V::Set(32767.0));
        V::StoreFrames(pOut + 2 * i, V::Mul(v, V::Set(p.m_dGainLeft)), V::Mul(v, V::Set(p.m_dGainRight)));
    }
}

template <class V, int nAlgorithm>
void RenderBlock(const ChunkParams& p, int nFirst, int nFrames, int16_t* pOut)
{
    const int nLen = (nFrames + V::kWidth - 1) / V::kWidth * V::kWidth;
    // Sample times summed as integers, then taken as doubles (exact far beyond any note's length).
    BlockArray time;
    const double dStart = static_cast<double>(p.m_nSampleTime + nFirst);
    for (int i = 0; i < nLen; ++i)
        time.m_d[i] = dStart + i;

    // Where the amplitude envelope is 0 every sample is 0, whatever the operators give.
    BlockArray amp;
    if (EnvelopeBlock<V>(p.m_amp, p.m_bReleased, p.m_nReleaseTime, time.m_d, amp.m_d, nLen))
    {
        for (int i = 0; i < 2 * nLen; ++i)
            pOut[i] = 0;
        return;
    }

    BlockArray pos[4];
    Positions<V>(p, time.m_d, pos, nLen);
    BlockArray mod;
    if (p.m_dMod1Lv != 0.0 || p.m_dMod2Lv != 0.0)
        EnvelopeBlock<V>(p.m_mod, p.m_bReleased, p.m_nReleaseTime, time.m_d, mod.m_d, nLen);
    BlockArray l1;
    BlockArray l2;
    ModulatedDepth<V>(p.m_dDepth1, p.m_dMod1Lv, mod.m_d, l1.m_d, nLen);
    ModulatedDepth<V>(p.m_dDepth2, p.m_dMod2Lv, mod.m_d, l2.m_d, nLen);

    BlockArray carrier;
    Carrier<V, nAlgorithm>(p, pos, l1, l2, carrier.m_d, nLen);
    StoreBlock<V>(p, carrier.m_d, amp.m_d, pOut, nLen);
}
} // namespace BlockKernel

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
