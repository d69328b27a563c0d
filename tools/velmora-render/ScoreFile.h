#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

// A score for velmora-render: tone files for the two live tones, then note events in time.
//
// One entry a line (a UTF-8 byte order mark before the first is skipped); blank lines and lines starting with
// # are ignored; words are separated by blanks:
//   tone INDEX FILE       load FILE into live tone INDEX (0 or 1); only before the first event
//   TIME on KEY [INDEX]   note-on of key KEY (0..45) with live tone INDEX (0 or 1, default 0)
//   TIME off KEY [INDEX]  note-off of key KEY
// TIME is a whole number of milliseconds from the start of the score.

struct ScoreTone
{
    int m_nIndex;                 // live tone 0 or 1
    std::filesystem::path m_file; // as written, relative to the working folder
};

struct ScoreEvent
{
    int m_nTimeMs; // from the start of the score
    int m_nKey;    // 0..45
    int m_nTone;   // 0 or 1
    int m_bOn;     // 1 note-on, 0 note-off
};

struct Score
{
    std::vector<ScoreTone> m_tones;
    std::vector<ScoreEvent> m_events; // in time order; events of equal time keep the file's order
};

// Why a score was refused: the line number (from 1; 0 when the file itself could not be read) and
// a plain explanation.
struct ScoreProblem
{
    int m_nLine = 0;
    std::string m_strText;
};

// Reads a whole score. False with *pProblem filled at the first malformed line.
bool ParseScore(std::istream& in, Score& score, ScoreProblem& problem);

// ParseScore on a file; a file that cannot be opened, or a folder, is a problem at line 0.
bool ReadScoreFile(const std::filesystem::path& path, Score& score, ScoreProblem& problem);
