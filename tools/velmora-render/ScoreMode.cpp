#include "ScoreMode.h"

#include "AudioGlobals.h"
#include "DeviceOptions.h"
#include "Globals.h"
#include "LiveTones.h"
#include "OptionTable.h"
#include "ScoreFile.h"
#include "ScoreRender.h"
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

struct ScoreOptions
{
    std::filesystem::path m_scoreFile;
    std::filesystem::path m_outFile;
    bool m_bDevice = false;
    int m_nRate = 44100;
    ScorePlayback m_playback;
};

const OptionRow<ScoreOptions> kScoreOptionRows[] = {
    {"--score", "FILE", "the score to play",
     [](ScoreOptions& o, std::string_view v)
     {
         o.m_scoreFile = std::filesystem::path(v);
         return !v.empty();
     }},
    {"--rate", "22050|44100", "frames per second (default 44100)",
     [](ScoreOptions& o, std::string_view v)
     { return ParseWholeInt(v, o.m_nRate) && (o.m_nRate == 22050 || o.m_nRate == 44100); }},
    {"--polyphony", "N", "voices, 1..256 (default 8)",
     [](ScoreOptions& o, std::string_view v)
     {
         return ParseWholeInt(v, o.m_playback.m_nPolyphony) && o.m_playback.m_nPolyphony >= 1 &&
                o.m_playback.m_nPolyphony <= kMaxPolyphony;
     }},
    {"--threads", "1|2", "oscillator threads; the output is the same with either (default 1)",
     [](ScoreOptions& o, std::string_view v)
     {
         return ParseWholeInt(v, o.m_playback.m_nThreads) &&
                (o.m_playback.m_nThreads == 1 || o.m_playback.m_nThreads == 2);
     }},
    {"--out", "FILE.wav", "the WAV file to write the mix to",
     [](ScoreOptions& o, std::string_view v)
     {
         o.m_outFile = std::filesystem::path(v);
         return !v.empty();
     }},
    {"--device", nullptr, "play the score on the sound device",
     [](ScoreOptions& o, std::string_view)
     {
         o.m_bDevice = true;
         return true;
     }},
    {"--api", "NAME", "sound system of --device: auto, jack, pulse, alsa (default auto)",
     [](ScoreOptions& o, std::string_view v) { return SetApiOption(o.m_playback.m_audio, v); }},
    {"--output-device", "NAME", "output device of --device, as --list-devices names it",
     [](ScoreOptions& o, std::string_view v) { return SetOutputDeviceOption(o.m_playback.m_audio, v); }},
    {"--buffer", "FRAMES", "period of --device, 16..4096 frames (default: 3 periods within 6 ms)",
     [](ScoreOptions& o, std::string_view v) { return SetBufferOption(o.m_playback.m_audio, v); }},
    // Taken before any other option is looked at (main.cpp); listed here for the usage.
    {"--list-devices", nullptr, "list the sound systems and their output devices, then exit",
     [](ScoreOptions&, std::string_view) { return true; }},
};

bool ParseScoreOptions(std::span<const char* const> args, ScoreOptions& options, std::string& strProblem)
{
    if (!ParseOptionTable<ScoreOptions>(args, kScoreOptionRows, options, strProblem))
        return false;
    if (options.m_outFile.empty() == !options.m_bDevice)
    {
        strProblem = "--score needs exactly one of --out FILE.wav and --device";
        return false;
    }
    return true;
}

// Loads the score's tone files into the live tones; false after reporting the first that fails.
bool LoadScoreTones(const Score& score)
{
    for (const ScoreTone& scoreTone : score.m_tones)
    {
        CTone tone;
        ToneFileError error;
        if (!SerializeTone(false, scoreTone.m_file, tone, &error))
        {
            std::cerr << "velmora-render: " << error.m_strMessage << '\n' << error.m_strDetail << '\n';
            return false;
        }
        std::lock_guard<std::mutex> lock(g_toneLock);
        g_tones[scoreTone.m_nIndex] = tone;
    }
    return true;
}

int Play(const Score& score, const ScoreOptions& options)
{
    const ScoreResult result = options.m_bDevice ? PlayScoreOnDevice(score, options.m_playback)
                                                 : RenderScoreOffline(score, options.m_playback);
    if (!result.m_bOk)
    {
        std::cerr << "velmora-render: " << result.m_strProblem << '\n';
        return kExitFailed;
    }
    if (result.m_nUnderruns > 0)
        std::cerr << "velmora-render: " << result.m_nUnderruns << " underruns\n";
    if (options.m_bDevice)
        return kExitDone;
    std::string strProblem;
    if (!WriteWavFile(options.m_outFile, options.m_nRate, result.m_samples, &strProblem))
    {
        std::cerr << "velmora-render: " << strProblem << '\n';
        return kExitFailed;
    }
    return kExitDone;
}
} // namespace

bool IsScoreCommand(std::span<const char* const> args)
{
    for (const char* szArg : args)
        if (std::string_view(szArg) == "--score")
            return true;
    return false;
}

int RunScoreCommand(std::span<const char* const> args)
{
    ScoreOptions options;
    std::string strProblem;
    if (!ParseScoreOptions(args, options, strProblem))
    {
        std::cerr << "velmora-render: " << strProblem << '\n';
        PrintScoreUsage(std::cerr);
        return kExitUsage;
    }
    Score score;
    ScoreProblem problem;
    if (!ReadScoreFile(options.m_scoreFile, score, problem))
    {
        if (problem.m_nLine == 0)
        {
            std::cerr << "velmora-render: " << problem.m_strText << '\n';
            return kExitFailed;
        }
        std::cerr << "velmora-render: " << options.m_scoreFile.string() << ':' << problem.m_nLine << ": "
                  << problem.m_strText << '\n';
        return kExitUsage;
    }
    // Settings first, as the program fixes them before any engine thread exists.
    SetSampleRate(options.m_nRate);
    g_nPolyphony = options.m_playback.m_nPolyphony;
    g_nThreads = options.m_playback.m_nThreads;
    if (!LoadScoreTones(score))
        return kExitFailed;
    return Play(score, options);
}

void PrintScoreUsage(std::ostream& out)
{
    out << "usage: velmora-render --score FILE [--rate 22050|44100] [--polyphony N] [--threads 1|2]\n"
           "                      (--out FILE.wav | --device)\n"
           "Plays a score through the voice streaming thread: lines 'tone INDEX FILE', 'TIME on KEY "
           "[INDEX]'\n"
           "and 'TIME off KEY [INDEX]' (TIME in ms, KEY 0..45, INDEX 0 or 1), '#' starts a comment.\n"
           "--out writes the mix as the device would have played it; --device plays it.\n";
    PrintOptionTable<ScoreOptions>(out, kScoreOptionRows);
}
