#pragma once

#include "KeyQ.h"

#include <cstdlib>

// A broken promise ends the fuzz run with a crash that libFuzzer reports and keeps.
inline void Require(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

// Every note event a mapper may hand on: a MIDI note 0..127 on tone 0 or 1, a note-on at velocity
// 1..127, or a request to silence every voice.
inline void RequireSoundNoteEvent(const CKeyQItem& item)
{
    if (item.m_bSilenceAll)
        return;
    Require(item.m_nMidiNote >= 0 && item.m_nMidiNote <= 127);
    Require(item.m_nTone == 0 || item.m_nTone == 1);
    Require(item.m_bOn == 0 || item.m_bOn == 1);
    Require(item.m_nVelocity >= 1 && item.m_nVelocity <= 127);
}
