#pragma once

#include <atomic>

// How MIDI notes are played. Written by the user-interface thread (or a tool before it starts),
// read by the MIDI callback at every note-on; each field on its own, so relaxed atomics suffice.
struct MidiPlaySettings
{
    static constexpr int kDefaultSplitPoint = 60; // middle C

    std::atomic<int> m_bSplit{0};                       // nonzero: the keyboard is split
    std::atomic<int> m_nSplitPoint{kDefaultSplitPoint}; // split: notes below play Lower, the rest Upper
    std::atomic<int> m_bVelocity{1};                    // zero: every note plays at full velocity
};

// The settings the program's MIDI input follows.
extern MidiPlaySettings g_midiPlay;
