#pragma once

#include "AudioOptions.h"

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

// The ways velmora-render can run; an option row names the modes it belongs to as a mask of these.
enum ERenderMode : unsigned
{
    kModeNote = 1u,   // one note of a tone into a WAV file
    kModeScore = 2u,  // a score through the voice streaming thread
    kModeMidi = 4u,   // a MIDI file through the voice streaming thread (MidiMode.h)
    kModeMidiIn = 8u, // the MIDI input port for a time (MidiMode.h)
};

// The command line of velmora-render, as parsed. The mode is set by the options that choose one
// (--score, --midi, --midi-in); without such an option it is the note mode.
struct RenderOptions
{
    unsigned m_nMode = kModeNote;
    bool m_bHelp = false;        // --help: show the usage and do nothing else
    bool m_bListDevices = false; // --list-devices: list the sound output devices and do nothing else

    // Both modes.
    int m_nRate = 44100;             // frames per second, 22050 or 44100
    int m_nThreads = 1;              // oscillator threads, 1 or 2
    std::filesystem::path m_outFile; // the WAV file to write

    // Note mode; the MIDI modes' Lower (or only) tone.
    std::filesystem::path m_toneFile; // empty: the default tone
    int m_nKey = 14;                  // key number 0..45
    int m_nFrames = 0;                // frames to write; filled in as two seconds when not given
    int m_nReleaseFrame = -1;         // frame of the note-off; -1: held throughout

    // Score mode, also the MIDI modes.
    std::filesystem::path m_scoreFile;
    bool m_bDevice = false;              // play on the sound device instead of writing --out
    int m_nPolyphony = 8;                // voices, 1..256
    AudioOptions m_audio = DeviceOnce(); // the sound output of --device: --api, --output-device, --buffer

    // The renderer plays once: a device that cannot be opened is a failure, not something to wait for.
    static AudioOptions DeviceOnce()
    {
        AudioOptions audio;
        audio.m_bKeepTrying = false;
        return audio;
    }

    // MIDI modes.
    std::filesystem::path m_midiFile;
    int m_nMidiInSeconds = 0;              // --midi-in: how long to listen
    std::string m_strMidiConnect = "all";  // --midi-in: "all", "none" or a port name
    std::filesystem::path m_upperToneFile; // empty: the default tone
    int m_nSplitPoint = -1;                // first note of the Upper tone; -1: no split
    bool m_bVelocity = true;               // false: every note at full velocity
};

// Parses the arguments after the program name in order, each option taking the next argument as
// its value whatever it looks like (so `--tone --score` names a tone file "--score"). --help ends
// the parsing with m_bHelp set. Returns false with a one-line reason in strProblem when an argument
// is unknown, lacks its value or has a bad one, belongs to another mode than the one chosen, or a
// mode's required options are missing.
bool ParseRenderOptions(std::span<const char* const> args, RenderOptions& options, std::string& strProblem);

// The usage text of every mode, one line per option.
void PrintUsage(std::ostream& out);
