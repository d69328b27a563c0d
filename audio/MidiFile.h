#pragma once

#include "MidiParser.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// A channel message of a Standard MIDI File at its time from the start of the song.
struct TimedMidiMessage
{
    double m_dSeconds;
    MidiMessage m_message;
};

// Songs longer than this are refused: a hostile file could otherwise ask for days of audio.
constexpr double kLongestMidiSongSeconds = 3600.0;

// The channel messages of a Standard MIDI File (format 0 or 1; tempo changes, running status), read
// with libsmf, all tracks merged in time order; meta events and system exclusive messages are left out.
// False with a plain reason in strProblem when the data is not a MIDI file, is damaged, or lasts longer
// than kLongestMidiSongSeconds.
bool ParseMidiFileData(const void* pData, size_t nBytes, std::vector<TimedMidiMessage>& messages,
                       std::string& strProblem);

// ParseMidiFileData on a file, read apart from this process (MidiFileChild.h); the reason then starts
// with the file's path.
bool ReadMidiFile(const std::filesystem::path& path, std::vector<TimedMidiMessage>& messages,
                  std::string& strProblem);
