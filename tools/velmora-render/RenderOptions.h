#pragma once

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

// The command line of velmora-render, as parsed.
struct RenderOptions
{
    std::filesystem::path m_toneFile; // empty: the default tone
    int m_nKey = 14;                  // key number 0..45
    int m_nRate = 44100;              // frames per second, 22050 or 44100
    int m_nFrames = 0;                // frames to write; filled in as two seconds when not given
    int m_nReleaseFrame = -1;         // frame of the note-off; -1: held throughout
    int m_nThreads = 1;               // oscillator threads, 1 or 2
    std::filesystem::path m_outFile;  // the WAV file to write
    bool m_bHelp = false;             // --help: show the usage and do nothing else
};

// Parses the arguments after the program name. Returns false with a one-line reason in strProblem
// when an option is unknown, lacks its value, has a value out of range, or --out is missing.
bool ParseRenderOptions(std::span<const char* const> args, RenderOptions& options, std::string& strProblem);

// The usage text, one line per option.
void PrintUsage(std::ostream& out);
