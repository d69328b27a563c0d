#pragma once

#include <cmath>

// Periodic waveforms. Arguments are phases in cycles (1.0 = one period); every value lies in -1..+1.
// Evaluation only reads, so one object may be evaluated by two threads at once.
class CWave
{
public:
    virtual ~CWave() = default;

    // Value at any phase, negative or beyond one period. A negative whole number maps to position 1
    // (the end of the period), not 0.
    double GetValue(double x) const
    {
        double position;
        if (x < 0.0)
        {
            const double y = -x;
            position = 1.0 - (y - std::floor(y));
        }
        else
        {
            position = x - std::floor(x);
        }
        return GetPeriodValue(position);
    }

    // Value at a position within one period, 0 being its start.
    virtual double GetPeriodValue(double position) const = 0;

    // Shape parameter; only the pulse uses it (its duty).
    virtual void SetParam(double /*value*/) {}
};

class CSineWave final : public CWave
{
public:
    double GetPeriodValue(double p) const override;
};

class CTriangleWave final : public CWave
{
public:
    double GetPeriodValue(double p) const override;
};

class CSawWave final : public CWave
{
public:
    double GetPeriodValue(double p) const override;
};

class CRevSawWave final : public CWave
{
public:
    double GetPeriodValue(double p) const override;
};

class CSquareWave final : public CWave
{
public:
    double GetPeriodValue(double p) const override;
};

class CPulseWave final : public CWave
{
public:
    double GetPeriodValue(double p) const override;
    void SetParam(double value) override { m_dDuty = value; }

    double m_dDuty = 0.5; // fraction of the period at +1
};
