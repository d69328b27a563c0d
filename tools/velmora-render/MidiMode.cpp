#include "MidiMode.h"

#include "Globals.h"
#include "LiveTones.h"
#include "MidiFile.h"
#include "MidiRender.h"
#include "OptionTable.h"
#include "SerializeTone.h"
#include "WavWriter.h"

#include <filesystem>
#include <iostream>
#include <string_view>

namespace
{
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kMostVoices = 32; // voice buffers one device can mix
constexpr int kLongestInputSeconds = 24 * 3600;

struct MidiOptions
{
    std::filesystem::path m_midiFile;
    int m_nInputSeconds = 0; // --midi-in: how long to listen; 0 without
    MidiInputOptions m_input;
    std::filesystem::path m_toneFiles[2]; // live tones 0 and 1; empty: the default tone
    int m_nSplitPoint = -1;               // -1: no split
    bool m_bVelocity = true;
    std::filesystem::path m_outFile;
    bool m_bDevice = false;
    int m_nRate = 44100;
    ScorePlayback m_playback;
};

bool SetPath(std::filesystem::path& path, std::string_view strValue)
{
    path = std::filesystem::path(strValue);
    return !strValue.empty();
}

const OptionRow<MidiOptions> kMidiOptionRows[] = {
    {"--midi", "FILE.mid", "the Standard MIDI File to play (format 0 or 1)",
     [](MidiOptions& o, std::string_view v) { return SetPath(o.m_midiFile, v); }},
    {"--midi-in", "SECONDS", "listen on the MIDI input port for that long",
     [](MidiOptions& o, std::string_view v)
     {
         return ParseWholeInt(v, o.m_nInputSeconds) && o.m_nInputSeconds >= 1 &&
                o.m_nInputSeconds <= kLongestInputSeconds;
     }},
    {"--midi-connect", "all|none|PORT", "--midi-in: the sources to connect (default all)",
     [](MidiOptions& o, std::string_view v)
     {
         o.m_input.m_strConnect = std::string(v);
         return !v.empty();
     }},
    {"--tone", "FILE", "tone file for the Lower (or only) tone (default: the default tone)",
     [](MidiOptions& o, std::string_view v) { return SetPath(o.m_toneFiles[0], v); }},
    {"--upper-tone", "FILE", "tone file for the Upper tone",
     [](MidiOptions& o, std::string_view v) { return SetPath(o.m_toneFiles[1], v); }},
    {"--split", "NOTE", "split the keyboard: notes below NOTE (0..127) play the Lower tone",
     [](MidiOptions& o, std::string_view v)
     { return ParseWholeInt(v, o.m_nSplitPoint) && o.m_nSplitPoint >= 0 && o.m_nSplitPoint <= 127; }},
    {"--no-velocity", nullptr, "play every note at full velocity",
     [](MidiOptions& o, std::string_view)
     {
         o.m_bVelocity = false;
         return true;
     }},
    {"--rate", "22050|44100", "frames per second (default 44100)",
     [](MidiOptions& o, std::string_view v)
     { return ParseWholeInt(v, o.m_nRate) && (o.m_nRate == 22050 || o.m_nRate == 44100); }},
    {"--polyphony", "N", "voices, 1..32 (default 8)",
     [](MidiOptions& o, std::string_view v)
     {
         return ParseWholeInt(v, o.m_playback.m_nPolyphony) && o.m_playback.m_nPolyphony >= 1 &&
                o.m_playback.m_nPolyphony <= kMostVoices;
     }},
    {"--threads", "1|2", "oscillator threads; the output is the same with either (default 1)",
     [](MidiOptions& o, std::string_view v)
     {
         return ParseWholeInt(v, o.m_playback.m_nThreads) &&
                (o.m_playback.m_nThreads == 1 || o.m_playback.m_nThreads == 2);
     }},
    {"--out", "FILE.wav", "the WAV file to write the mix to",
     [](MidiOptions& o, std::string_view v) { return SetPath(o.m_outFile, v); }},
    {"--device", nullptr, "play on the sound device",
     [](MidiOptions& o, std::string_view)
     {
         o.m_bDevice = true;
         return true;
     }},
};

bool ParseMidiOptions(std::span<const char* const> args, MidiOptions& options, std::string& strProblem)
{
    if (!ParseOptionTable<MidiOptions>(args, kMidiOptionRows, options, strProblem))
        return false;
    if (options.m_midiFile.empty() == (options.m_nInputSeconds == 0))
    {
        strProblem = "give exactly one of --midi FILE.mid and --midi-in SECONDS";
        return false;
    }
    if (options.m_outFile.empty() == !options.m_bDevice)
    {
        strProblem = "give exactly one of --out FILE.wav and --device";
        return false;
    }
    return true;
}

// Loads the tone files asked for into the live tones; false after reporting the first that fails.
bool LoadTones(const MidiOptions& options)
{
    for (int nIndex = 0; nIndex < 2; ++nIndex)
    {
        if (options.m_toneFiles[nIndex].empty())
            continue;
        CTone tone;
        ToneFileError error;
        if (!SerializeTone(false, options.m_toneFiles[nIndex], tone, &error))
        {
            std::cerr << "velmora-render: " << error.m_strMessage << '\n' << error.m_strDetail << '\n';
            return false;
        }
        std::lock_guard<std::mutex> lock(g_toneLock);
        g_tones[nIndex] = tone;
    }
    return true;
}

ScoreResult Play(const MidiOptions& options, const std::vector<TimedMidiMessage>& messages)
{
    if (options.m_nInputSeconds > 0)
        return PlayMidiInput(options.m_input, options.m_nInputSeconds, !options.m_bDevice,
                             options.m_playback);
    return options.m_bDevice ? PlayMidiOnDevice(messages, g_midiPlay, options.m_playback)
                             : RenderMidiOffline(messages, g_midiPlay, options.m_playback);
}
} // namespace

bool IsMidiCommand(std::span<const char* const> args)
{
    for (const char* szArg : args)
    {
        const std::string_view strArg(szArg);
        if (strArg == "--midi" || strArg == "--midi-in")
            return true;
    }
    return false;
}

int RunMidiCommand(std::span<const char* const> args)
{
    MidiOptions options;
    std::string strProblem;
    if (!ParseMidiOptions(args, options, strProblem))
    {
        std::cerr << "velmora-render: " << strProblem << '\n';
        PrintMidiUsage(std::cerr);
        return kExitUsage;
    }
    std::vector<TimedMidiMessage> messages;
    if (!options.m_midiFile.empty() && !ReadMidiFile(options.m_midiFile, messages, strProblem))
    {
        std::cerr << "velmora-render: " << strProblem << '\n';
        return kExitFailed;
    }
    // Settings first, as the program fixes them before any engine thread exists.
    SetSampleRate(options.m_nRate);
    g_nPolyphony = options.m_playback.m_nPolyphony;
    g_nThreads = options.m_playback.m_nThreads;
    g_midiPlay.m_bSplit.store(options.m_nSplitPoint >= 0 ? 1 : 0);
    if (options.m_nSplitPoint >= 0)
        g_midiPlay.m_nSplitPoint.store(options.m_nSplitPoint);
    g_midiPlay.m_bVelocity.store(options.m_bVelocity ? 1 : 0);
    options.m_input.m_bJack = true; // when a JACK server runs
    if (!LoadTones(options))
        return kExitFailed;

    const ScoreResult result = Play(options, messages);
    if (!result.m_bOk)
    {
        std::cerr << "velmora-render: " << result.m_strProblem << '\n';
        return kExitFailed;
    }
    if (result.m_nUnderruns > 0)
        std::cerr << "velmora-render: " << result.m_nUnderruns << " underruns\n";
    if (options.m_bDevice)
        return kExitDone;
    if (!WriteWavFile(options.m_outFile, options.m_nRate, result.m_samples, &strProblem))
    {
        std::cerr << "velmora-render: " << strProblem << '\n';
        return kExitFailed;
    }
    return kExitDone;
}

void PrintMidiUsage(std::ostream& out)
{
    out << "usage: velmora-render --midi FILE.mid [options] (--out FILE.wav | --device)\n"
           "       velmora-render --midi-in SECONDS [--midi-connect all|none|PORT] [options]\n"
           "                      (--out FILE.wav | --device)\n"
           "Plays a MIDI file, or what arrives at the MIDI input port (ALSA sequencer client 'Velmora',\n"
           "port 'MIDI in'; a JACK MIDI port too when a JACK server runs), through the voice streaming "
           "thread.\n"
           "MIDI note 69 is 440 Hz at octave 2 and pitch 0.\n";
    PrintOptionTable<MidiOptions>(out, kMidiOptionRows);
}
