#pragma once

#include <iosfwd>
#include <span>

// The MIDI modes of velmora-render:
//   velmora-render --midi FILE.mid [tones and settings] (--out FILE.wav | --device)
//   velmora-render --midi-in SECONDS [--midi-connect all|none|PORT] [tones and settings]
//                  (--out FILE.wav | --device)
// Exit codes: 0 done; 1 the MIDI file, a tone file or the MIDI input could not be opened, the WAV
// file not written or the device not opened; 2 bad arguments.

// True when the arguments ask for a MIDI mode.
bool IsMidiCommand(std::span<const char* const> args);

// Runs a MIDI mode on the arguments after the program name; returns the exit code.
int RunMidiCommand(std::span<const char* const> args);

// The usage lines of the MIDI modes.
void PrintMidiUsage(std::ostream& out);
