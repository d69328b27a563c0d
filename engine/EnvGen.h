#pragma once

// One envelope in sample units for the duration of a render call.
class CEnvGen
{
public:
    CEnvGen(double dAttack, double dDecay, double dSustain, double dRelease)
        : m_dAttack(dAttack), m_dDecay(dDecay), m_dSustain(dSustain), m_dRelease(dRelease)
    {
    }
    virtual ~CEnvGen() = default;

    // Level 0..1 at sample time t (frames since note-on). Once released, the level falls linearly
    // from the sustain level, whatever it was at the note-off, to 0 over the release length. Strict
    // comparisons make zero lengths safe.
    double GetLevel(double t, int released, int releaseTime) const
    {
        if (!released)
        {
            if (t < m_dAttack)
                return t / m_dAttack;
            const double u = t - m_dAttack;
            if (u < m_dDecay)
            {
                const double r = (m_dDecay - u) / m_dDecay;
                return r * r * (1.0 - m_dSustain) + m_dSustain;
            }
            return m_dSustain;
        }
        const double d = t - releaseTime;
        if (d < m_dRelease)
            return m_dSustain - (d / m_dRelease) * m_dSustain;
        return 0.0;
    }

    double m_dAttack;  // samples
    double m_dDecay;   // samples
    double m_dSustain; // level 0..1
    double m_dRelease; // samples
};
