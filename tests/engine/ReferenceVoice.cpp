/*
 * Computes a voice's output frame by frame straight from the formulas, sharing only the tone
 * record. For each frame, RefRenderFrame works out the note frequency and each operator's phase
 * position. It sets the two modulation depths from the modulation envelope and the low-frequency
 * oscillator, then routes the operators into Main by algorithm. Finally it scales by the amplitude
 * envelope and volume, pans, and truncates with saturation to 16 bits.
 */
#include "ReferenceVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Fractional part of x, so waves can take any phase in cycles; for example -0.25 gives 0.75.
double Position(double x)
{
    if (x < 0.0)
        return 1.0 - (-x - std::floor(-x));
    return x - std::floor(x);
}

double SettingToSamples(double dSetting, double dRate)
{
    // Setting squared times ten seconds; for example 0.5 at 44100 Hz is 110250 samples.
    return dSetting * dSetting * 10.0 * dRate;
}

int16_t RefSample(double v)
{
    // Truncating toward zero and then clamping makes out-of-range values saturate rather than
    // wrap.
    const double dWhole = std::clamp(std::trunc(v), -32768.0, 32767.0);
    return static_cast<int16_t>(dWhole);
}
} // namespace

double RefWave(int nWave, double dDuty, double x)
{
    const double p = Position(x);
    switch (nWave)
    {
    case 0:
        return std::sin(2.0 * kPi * p);
    case 1:
        // Triangle from -1 at phase 0, through 0 at 0.25, to +1 at 0.5 and back down.
        return p < 0.5 ? 4.0 * p - 1.0 : 4.0 * (1.0 - p) - 1.0;
    case 2:
        return 2.0 * p - 1.0;
    case 3:
        return 2.0 * (1.0 - p) - 1.0;
    case 4:
        return p < 0.5 ? 1.0 : -1.0;
    default:
        // Every wave number above 4 is a pulse that is high while the phase is below its duty.
        return p < dDuty ? 1.0 : -1.0;
    }
}

double RefNoteFrequency(const CTone& tone, int nKey)
{
    // Pitch is in cents, so 100 is one semitone. Octave 3, key 1, pitch 0 gives 35 semitones above
    // 55 Hz, about 415.3 Hz.
    return 55.0 * std::pow(2.0, (12 * tone.m_nOctave + tone.m_dPitch / 100.0 + nKey - 2) / 12.0);
}

double RefEnvelope(const EnvParams& env, double dRate, int t, int nReleaseTime)
{
    const double a = SettingToSamples(env.m_dAttack, dRate);
    const double d = SettingToSamples(env.m_dDecay, dRate);
    const double s = env.m_dSustain;
    const double r = SettingToSamples(env.m_dRelease, dRate);
    const double dTime = t;
    // A note-off overrides every stage and the release always falls from the sustain level,
    // whatever the level was at the note-off.
    if (nReleaseTime != 0 && t >= nReleaseTime)
    {
        const double dSince = dTime - nReleaseTime;
        // With a zero release, dSince < 0 is false and the level drops to 0 at once.
        return dSince < r ? s - (dSince / r) * s : 0.0;
    }
    // A zero attack skips this stage, since 0 < 0 is false; a zero decay likewise goes straight to
    // sustain.
    if (dTime < a)
        return dTime / a;
    if (dTime - a < d)
    {
        const double dLeft = (d - (dTime - a)) / d;
        return dLeft * dLeft * (1.0 - s) + s;
    }
    return s;
}

RefFrame RefRenderFrame(const RefNote& note, int t)
{
    const CTone& tone = note.m_tone;
    const double dTime = t;
    const double f = RefNoteFrequency(tone, note.m_nKey);
    // In algorithms 3 and 4, operator 3 is a low-frequency oscillator that varies a depth instead
    // of entering the chain.
    const bool bLfo = tone.m_nAlgorithm == 3 || tone.m_nAlgorithm == 4;

    double pos[4];
    for (int k = 0; k < 4; ++k)
    {
        // The oscillator runs at 4 Hz times its ratio, whatever the note, so ratio 1.5 gives 6 Hz.
        // The other operators run at the note frequency times their ratio.
        const double dPeriod = (k == 3 && bLfo) ? note.m_dRate / (4.0 * tone.m_op[3].m_dFreq)
                                                : note.m_dRate / (f * tone.m_op[k].m_dFreq);
        const double q = dTime / dPeriod;
        pos[k] = q - std::floor(q);
    }
    auto w = [&](int k, double x) { return RefWave(tone.m_op[k].m_nWave, tone.m_op[k].m_dDuty, x); };
    const double ph1 = tone.m_op[1].m_dPhase;
    const double ph2 = tone.m_op[2].m_dPhase;
    const double ph3 = tone.m_op[3].m_dPhase;
    // Levels are given in radians and waves take cycles, so they are divided by 2 pi. The
    // oscillator's level is a percentage of the depth it varies.
    const double d1 = tone.m_op[1].m_dLevel / kTwoPi;
    const double d2 = tone.m_op[2].m_dLevel / kTwoPi;
    const double d3 = bLfo ? tone.m_op[3].m_dLevel / 100.0 : tone.m_op[3].m_dLevel / kTwoPi;

    const double m = RefEnvelope(tone.m_modEnv, note.m_dRate, t, note.m_nReleaseTime);
    double l1 = d1;
    // At envelope level 1 with Mod1Lv 1 the depth doubles, which the same-sound tests rely on.
    if (tone.m_dMod1Lv != 0.0)
        l1 = d1 + m * d1 * tone.m_dMod1Lv;
    // The oscillator adds up to d3 times the depth; at level 100 and a swing of -1 the depth
    // reaches 0.
    if (tone.m_nAlgorithm == 3)
        l1 = l1 + w(3, ph3 + pos[3]) * d3 * d1;
    double l2 = d2;
    if (tone.m_dMod2Lv != 0.0)
        l2 = d2 + m * d2 * tone.m_dMod2Lv;
    if (tone.m_nAlgorithm == 4)
        l2 = l2 + w(3, ph3 + pos[3]) * d3 * d2;

    double c = 0.0;
    // Algorithm 0 chains operator 3 into 2, 2 into 1 and 1 into Main. Main's own level and phase
    // are never read.
    if (tone.m_nAlgorithm == 0)
        c = w(0, pos[0] + l1 * w(1, ph1 + pos[1] + l2 * w(2, ph2 + pos[2] + d3 * w(3, ph3 + pos[3]))));
    else if (tone.m_nAlgorithm == 1)
        c = w(0, pos[0] + l1 * w(1, ph1 + pos[1]) + l2 * w(2, ph2 + pos[2]) + d3 * w(3, ph3 + pos[3]));
    else if (tone.m_nAlgorithm == 2)
        c = w(0, pos[0] + l1 * w(1, ph1 + pos[1] + l2 * w(2, ph2 + pos[2])) + d3 * w(3, ph3 + pos[3]));
    else
        c = w(0, pos[0] + l1 * w(1, ph1 + pos[1] + l2 * w(2, ph2 + pos[2])));

    const double e = RefEnvelope(tone.m_ampEnv, note.m_dRate, t, note.m_nReleaseTime);
    const double v = c * e * tone.m_dVolume * 32767.0;
    const double p = tone.m_dPan;
    // The louder side keeps the full value and the other scales down to silence at full pan; for
    // example pan 0.5 halves the left side only.
    const double dLeft = p > 0.0 ? v * (1.0 - p) : v;
    const double dRight = p < 0.0 ? v * (1.0 + p) : v;
    return {RefSample(dLeft), RefSample(dRight)};
}
