#pragma once

// The tone record: every parameter of one sound, plain data copied whole by value.

constexpr int kOperatorCount = 4; // Main (carrier), Mod1, Mod2, Mod3
constexpr int kWaveCount = 6;     // sine, triangle, saw, falling saw, square, pulse
constexpr int kAlgorithmCount = 5;

enum WaveNumber : int
{
    kWaveSine = 0,
    kWaveTriangle = 1,
    kWaveSaw = 2,
    kWaveRevSaw = 3,
    kWaveSquare = 4,
    kWavePulse = 5,
};

struct EnvParams
{
    double m_dAttack = 0.0;  // setting 0..1; time = setting^2 x 10 s
    double m_dDecay = 0.0;   // setting 0..1; time = setting^2 x 10 s
    double m_dSustain = 1.0; // level 0..1
    double m_dRelease = 0.0; // setting 0..1; time = setting^2 x 10 s
};

struct ToneOperator
{
    int m_nWave = kWaveSine;
    double m_dFreq = 1.0;  // ratio to the note frequency; Mod3 in algorithms 3 and 4: rate / 4 Hz
    double m_dLevel = 0.0; // modulation index in radians; Mod3 in algorithms 3 and 4: percent
    double m_dPhase = 0.0; // offset in cycles
    double m_dDuty = 0.5;  // pulse waveform: fraction of the period at +1
};

struct CTone
{
    CTone() { m_op[0].m_dLevel = 1.0; }

    int m_nAlgorithm = 0;
    int m_nOctave = 2;
    double m_dPitch = 0.0;   // cents
    double m_dVolume = 0.25; // output gain, 1 = full scale
    double m_dPan = 0.0;     // -1 left .. +1 right
    ToneOperator m_op[kOperatorCount];
    EnvParams m_ampEnv;
    EnvParams m_modEnv;
    double m_dMod1Lv = 0.0; // signed depth of the modulation envelope on Mod1's level
    double m_dMod2Lv = 0.0; // the same on Mod2's level
};
