/*
 * Runs the score mode in a fixed order: read the score, check the output against the inputs and
 * the WAV size limit, set the sample rate, polyphony and thread count, load the score's tones,
 * then either play them on the device or render them to a file. Each step reports its own failure
 * on stderr and turns it into an exit code, and the first failure ends the run. RenderToFile
 * streams each mixed period straight into a CWavFileWriter through the sink callback.
 */
#include "ScoreMode.h"

#include "Globals.h"
#include "LiveTones.h"
#include "RenderOptions.h"
#include "SameFile.h"
#include "ScoreFile.h"
#include "ScoreRender.h"
#include "SerializeTone.h"
#include "WavWriter.h"

#include <iostream>
#include <mutex>

namespace
{
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// 16-bit stereo takes 2 channels × 2 bytes, which is 4 bytes per frame.
constexpr int kBytesPerFrame = 4;

// Exit code of reading the score; kExitDone when it was read.
int ReadScore(const std::filesystem::path& path, Score& score)
{
    ScoreProblem problem;
    if (ReadScoreFile(path, score, problem))
        return kExitDone;
    if (problem.m_nLine == 0)
    {
        std::cerr << "velmora-render: " << problem.m_strText << '\n';
        return kExitFailed;
    }
    std::cerr << "velmora-render: " << path.string() << ':' << problem.m_nLine << ": " << problem.m_strText
              << '\n';
    return kExitUsage;
}

// Checks that need the score and the output together; false after saying why.
bool CheckOutput(const Score& score, const RenderOptions& options)
{
    // With no output file nothing can be overwritten or grow too large, so device play passes this
    // check.
    if (options.m_outFile.empty())
        return true;
    const auto Refuse = [&](const std::filesystem::path& input)
    {
        std::cerr << "velmora-render: the output " << options.m_outFile.string() << " is the input "
                  << input.string() << "; choose another output\n";
        return false;
    };
    // Both the score file and every tone file are compared by identity, so writing the WAV cannot
    // overwrite an input even when the two are spelled differently or reached through a link.
    if (IsSameFile(options.m_outFile, options.m_scoreFile))
        return Refuse(options.m_scoreFile);
    for (const ScoreTone& tone : score.m_tones)
        if (IsSameFile(options.m_outFile, tone.m_file))
            return Refuse(tone.m_file);

    // The size limit is checked before anything is rendered, using the upper bound on frames at 4
    // bytes each, so no WAV file is started for a score that cannot fit.
    const auto nBytes =
        static_cast<std::uint64_t>(ScoreFramesAtMost(score, options.m_nRate)) * kBytesPerFrame;
    if (nBytes > kMaxWavDataBytes)
    {
        // Events are sorted, so back() holds the latest time.
        const int nLastMs = score.m_events.empty() ? 0 : score.m_events.back().m_nTimeMs;
        std::cerr << "velmora-render: the score is too long for a WAV file: its last event at " << nLastMs
                  << " ms and 10 s after it make " << nBytes << " bytes at " << options.m_nRate
                  << " Hz, more than the " << kMaxWavDataBytes << " a WAV file holds here\n";
        return false;
    }
    return true;
}

// Loads the score's tone files into the live tones; false after reporting the first that fails.
bool LoadScoreTones(const Score& score)
{
    for (const ScoreTone& scoreTone : score.m_tones)
    {
        // Each tone is read into a local CTone first, so a failing file leaves its live slot
        // unchanged, while tones loaded earlier in the loop stay loaded.
        CTone tone;
        ToneFileError error;
        if (!SerializeTone(false, scoreTone.m_file, tone, &error))
        {
            std::cerr << "velmora-render: " << error.m_strMessage << '\n' << error.m_strDetail << '\n';
            return false;
        }
        std::lock_guard<std::mutex> lock(g_toneLock);
        // m_nIndex is 0 or 1, because ParseToneIndex allowed nothing else.
        g_tones[scoreTone.m_nIndex] = tone;
    }
    return true;
}

void ReportUnderruns(const ScoreResult& result)
{
    if (result.m_nUnderruns > 0)
        std::cerr << "velmora-render: " << result.m_nUnderruns << " underruns\n";
}

int PlayOnDevice(const Score& score, const ScorePlayback& playback)
{
    const ScoreResult result = PlayScoreOnDevice(score, playback);
    if (!result.m_bOk)
    {
        std::cerr << "velmora-render: " << result.m_strProblem << '\n';
        return kExitFailed;
    }
    ReportUnderruns(result);
    return kExitDone;
}

// Renders the score offline, each period written to the WAV file as soon as it is mixed.
int RenderToFile(const Score& score, const RenderOptions& options, const ScorePlayback& playback)
{
    CWavFileWriter wav;
    std::string strWhy;
    // A frame count of 0 announces no data in the header, and Finish later writes the real sizes.
    if (!wav.Open(options.m_outFile, options.m_nRate, 0, strWhy))
    {
        std::cerr << "velmora-render: WAV file not writable: " << strWhy << '\n';
        return kExitFailed;
    }
    // If Append refuses a period because the file would grow past its limit, the sink returns
    // false and the render ends with its "mix could not be taken" problem.
    const ScoreResult result = RenderScoreOffline(
        score, playback, [&](std::span<const int16_t> period) { return wav.Append(period); });
    if (!result.m_bOk)
    {
        std::cerr << "velmora-render: " << result.m_strProblem << '\n';
        return kExitFailed;
    }
    ReportUnderruns(result);
    // Finish runs only after a successful render, so a failed render never commits the file.
    if (!wav.Finish(strWhy))
    {
        std::cerr << "velmora-render: WAV file not writable: " << strWhy << '\n';
        return kExitFailed;
    }
    return kExitDone;
}
} // namespace

int RunScoreMode(const RenderOptions& options)
{
    Score score;
    if (const int nExit = ReadScore(options.m_scoreFile, score); nExit != kExitDone)
        return nExit;
    // An output that would overwrite an input, or a score too long for a WAV file, is a usage
    // error (exit 2).
    if (!CheckOutput(score, options))
        return kExitUsage;

    // Settings first, as the program fixes them before any engine thread exists.
    const ScorePlayback playback{options.m_nPolyphony, options.m_nThreads, options.m_audio};
    // The sample rate is set before the tones are loaded and before either play path reads
    // g_nSampleRate.
    SetSampleRate(options.m_nRate);
    g_nPolyphony = playback.m_nPolyphony;
    g_nThreads = playback.m_nThreads;
    if (!LoadScoreTones(score))
        return kExitFailed;
    return options.m_bDevice ? PlayOnDevice(score, playback) : RenderToFile(score, options, playback);
}
