#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

// The score mode of velmora-render and the --threads option it shares with the single-note mode:
//   velmora-render --score FILE [--rate 22050|44100] [--polyphony N] [--threads 1|2]
//                  (--out FILE.wav | --device)
// Exit codes: 0 done; 1 a tone file or the score could not be read, the WAV file not written or
// the device not opened; 2 bad arguments or a malformed score line.

// True when the arguments ask for the score mode.
bool IsScoreCommand(std::span<const char* const> args);

// Runs the score mode on the arguments after the program name; returns the exit code.
int RunScoreCommand(std::span<const char* const> args);

// Takes "--threads 1|2" out of the single-note mode's arguments: the others go to rest in order and
// nThreads gets the value (1 when absent). False with a reason in strProblem on a bad value.
bool TakeThreadsOption(std::span<const char* const> args, std::vector<const char*>& rest, int& nThreads,
                       std::string& strProblem);

// The usage lines of the score mode and of --threads.
void PrintScoreUsage(std::ostream& out);
