#pragma once

#include "MidiFile.h"

#include <cstddef>
#include <string>
#include <vector>

// ParseMidiFileData in a child process of its own. libsmf stops the whole process with a failed
// assertion on some damaged files (an event of length 0, a track shorter than its header says); run
// apart, such a file is refused with a message like any other damage and the caller goes on. Same
// results as ParseMidiFileData for every file libsmf survives. On systems without fork it is
// ParseMidiFileData itself. Call it before starting other threads: the child is a fork.
// pfnInChild, when given, runs first thing in the child (a fuzzer uses it to keep the child's crashes
// out of its own findings).
bool ParseMidiFileDataApart(const void* pData, size_t nBytes, std::vector<TimedMidiMessage>& messages,
                            std::string& strProblem, void (*pfnInChild)() = nullptr);
