#pragma once

// The fields of a tone file in file order. Each field carries the first format version that holds
// it; older layouts are the same sequence with the later fields left out.

#include "Tone.h"

constexpr int kSinceVersion0 = 0;
constexpr int kPhaseSinceVersion = 1;  // the four operator phases
constexpr int kMod2LvSinceVersion = 2; // m_dMod2Lv
constexpr int kPanSinceVersion = 3;    // m_dPan

// Calls fn(field, nSinceVersion, szName) for every field of tone in file order. field is an int or
// double reference, const when ToneT is const.
template <class ToneT, class Fn> void ForEachToneField(ToneT& tone, Fn&& fn)
{
    fn(tone.m_nAlgorithm, kSinceVersion0, "m_nAlgorithm");
    fn(tone.m_nOctave, kSinceVersion0, "m_nOctave");
    fn(tone.m_dPitch, kSinceVersion0, "m_dPitch");
    fn(tone.m_dVolume, kSinceVersion0, "m_dVolume");
    fn(tone.m_dPan, kPanSinceVersion, "m_dPan");
    for (auto& op : tone.m_op)
    {
        fn(op.m_nWave, kSinceVersion0, "m_nWave");
        fn(op.m_dFreq, kSinceVersion0, "m_dFreq");
        fn(op.m_dLevel, kSinceVersion0, "m_dLevel");
        fn(op.m_dPhase, kPhaseSinceVersion, "m_dPhase");
        fn(op.m_dDuty, kSinceVersion0, "m_dDuty");
    }
    for (auto* pEnv : {&tone.m_ampEnv, &tone.m_modEnv})
    {
        fn(pEnv->m_dAttack, kSinceVersion0, "m_dAttack");
        fn(pEnv->m_dDecay, kSinceVersion0, "m_dDecay");
        fn(pEnv->m_dSustain, kSinceVersion0, "m_dSustain");
        fn(pEnv->m_dRelease, kSinceVersion0, "m_dRelease");
    }
    fn(tone.m_dMod1Lv, kSinceVersion0, "m_dMod1Lv");
    fn(tone.m_dMod2Lv, kMod2LvSinceVersion, "m_dMod2Lv");
}
