#pragma once

#include <iosfwd>
#include <span>

// The score mode of velmora-render:
//   velmora-render --score FILE [--rate 22050|44100] [--polyphony N] [--threads 1|2]
//                  (--out FILE.wav | --device)
// Exit codes: 0 done; 1 a tone file or the score could not be read, the WAV file not written or
// the device not opened; 2 bad arguments or a malformed score line.

// True when the arguments ask for the score mode.
bool IsScoreCommand(std::span<const char* const> args);

// Runs the score mode on the arguments after the program name; returns the exit code.
int RunScoreCommand(std::span<const char* const> args);

// The usage lines of the score mode.
void PrintScoreUsage(std::ostream& out);
