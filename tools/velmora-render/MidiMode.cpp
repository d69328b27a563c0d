/*
 * Runs the MIDI-file and MIDI-input modes. Each mode checks the output first (against the inputs,
 * and against the WAV size limit for the longest mix it can make), then applies the parsed
 * settings to the globals, then loads the tones, then plays. PlayInto decides where the mix goes.
 * With --device the player gets no sink. Otherwise a CWavFileWriter is opened, every mixed period
 * is appended through a ScoreSink, and the file is finished only after a successful play. The exit
 * codes are 0 (done), 1 (a failure while reading or playing) and 2 (an output refused before
 * anything runs).
 */
#include "MidiMode.h"

#include "Globals.h"
#include "LiveTones.h"
#include "MidiFile.h"
#include "MidiRender.h"
#include "RenderOptions.h"
#include "SameFile.h"
#include "SerializeTone.h"
#include "WavWriter.h"

#include <iostream>
#include <mutex>

namespace
{
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Interleaved 16-bit stereo: 2 samples of 2 bytes each per frame.
constexpr int kBytesPerFrame = 4;

// The inputs an output must not overwrite.
std::vector<std::filesystem::path> Inputs(const RenderOptions& options)
{
    std::vector<std::filesystem::path> inputs;
    // Unset paths are skipped, so an empty output is never compared with an empty input.
    for (const std::filesystem::path& path :
         {options.m_midiFile, options.m_toneFile, options.m_upperToneFile})
        if (!path.empty())
            inputs.push_back(path);
    return inputs;
}

// Checks of the output against the inputs and a WAV file's size; false after saying why.
bool CheckOutput(const RenderOptions& options, uint64_t nFramesAtMost)
{
    // Without --out the mix goes to the device, so there is no file to check.
    if (options.m_outFile.empty())
        return true;
    for (const std::filesystem::path& input : Inputs(options))
    {
        if (IsSameFile(options.m_outFile, input))
        {
            std::cerr << "velmora-render: the output " << options.m_outFile.string() << " is the input "
                      << input.string() << "; choose another output\n";
            return false;
        }
    }
    // The product is taken in 64 bits. At the longest --midi-in, (86400 + 1) s at 44100 Hz gives
    // 3,810,284,100 frames and 15,241,136,400 bytes, which is far past 32 bits.
    const uint64_t nBytes = nFramesAtMost * kBytesPerFrame;
    if (nBytes > kMaxWavDataBytes)
    {
        std::cerr << "velmora-render: the mix is too long for a WAV file: up to " << nBytes << " bytes at "
                  << options.m_nRate << " Hz, more than the " << kMaxWavDataBytes
                  << " a WAV file holds here\n";
        return false;
    }
    return true;
}

// Loads the tone files asked for into the live tones; false after reporting the first that fails.
bool LoadTones(const RenderOptions& options)
{
    // Slot 0 is the Lower tone (--tone) and slot 1 the Upper tone (--upper-tone), matching the
    // indexes of g_tones. An empty path leaves its slot untouched.
    const std::filesystem::path* files[2] = {&options.m_toneFile, &options.m_upperToneFile};
    for (int nIndex = 0; nIndex < 2; ++nIndex)
    {
        if (files[nIndex]->empty())
            continue;
        CTone tone;
        ToneFileError error;
        if (!SerializeTone(false, *files[nIndex], tone, &error))
        {
            std::cerr << "velmora-render: " << error.m_strMessage << '\n' << error.m_strDetail << '\n';
            return false;
        }
        // The file is read outside the lock; the lock is held only while the loaded tone is
        // stored.
        std::lock_guard<std::mutex> lock(g_toneLock);
        g_tones[nIndex] = tone;
    }
    return true;
}

// Settings first, as the program fixes them before any engine thread exists.
void UseSettings(const RenderOptions& options)
{
    SetSampleRate(options.m_nRate);
    g_nPolyphony = options.m_nPolyphony;
    g_nThreads = options.m_nThreads;
    // A split point of -1 turns the split off and leaves the stored point as it was; a split point
    // of 0 or more turns the split on and stores that point.
    g_midiPlay.m_bSplit.store(options.m_nSplitPoint >= 0 ? 1 : 0);
    if (options.m_nSplitPoint >= 0)
        g_midiPlay.m_nSplitPoint.store(options.m_nSplitPoint);
    g_midiPlay.m_bVelocity.store(options.m_bVelocity ? 1 : 0);
}

int Finish(const ScoreResult& result)
{
    if (!result.m_bOk)
    {
        std::cerr << "velmora-render: " << result.m_strProblem << '\n';
        return kExitFailed;
    }
    // Underruns are only reported; the run still exits with 0.
    if (result.m_nUnderruns > 0)
        std::cerr << "velmora-render: " << result.m_nUnderruns << " underruns\n";
    return kExitDone;
}

// Plays with the given function, writing the mix to --out as it is made, or on the device.
template <class Play> int PlayInto(const RenderOptions& options, Play play)
{
    if (options.m_bDevice)
        return Finish(play(nullptr));
    CWavFileWriter wav;
    std::string strWhy;
    if (!wav.Open(options.m_outFile, options.m_nRate, 0, strWhy))
    {
        std::cerr << "velmora-render: WAV file not writable: " << strWhy << '\n';
        return kExitFailed;
    }
    // The sink's result is handed back to the player, so a failing append can stop the mix.
    const ScoreSink sink = [&](std::span<const int16_t> period) { return wav.Append(period); };
    if (const int nExit = Finish(play(&sink)); nExit != kExitDone)
        return nExit;
    if (!wav.Finish(strWhy))
    {
        std::cerr << "velmora-render: WAV file not writable: " << strWhy << '\n';
        return kExitFailed;
    }
    return kExitDone;
}
} // namespace

int RunMidiMode(const RenderOptions& options)
{
    const ScorePlayback playback{options.m_nPolyphony, options.m_nThreads, options.m_audio};
    if (options.m_nMode == kModeMidiIn)
    {
        // Allows one second past the listening time. For example, 10 s at 44100 Hz bounds the mix
        // at 485,100 frames, which is 1,940,400 bytes.
        if (!CheckOutput(options, static_cast<uint64_t>(options.m_nMidiInSeconds + 1) * options.m_nRate))
            return kExitUsage;
        // The settings are applied only after the output is accepted, so a refused run leaves the
        // globals unchanged.
        UseSettings(options);
        if (!LoadTones(options))
            return kExitFailed;
        MidiInputOptions input;
        input.m_bJack = true; // when a JACK server runs
        input.m_strConnect = options.m_strMidiConnect;
        return PlayInto(options, [&](const ScoreSink* pSink)
                        { return PlayMidiInput(input, options.m_nMidiInSeconds, pSink, playback); });
    }

    std::vector<TimedMidiMessage> messages;
    std::string strProblem;
    if (!ReadMidiFile(options.m_midiFile, messages, strProblem))
    {
        std::cerr << "velmora-render: " << strProblem << '\n';
        return kExitFailed;
    }
    // The bound comes from the messages alone, before the settings are applied; MidiFramesAtMost
    // uses default play settings.
    if (!CheckOutput(options, static_cast<uint64_t>(MidiFramesAtMost(messages, options.m_nRate))))
        return kExitUsage;
    UseSettings(options);
    if (!LoadTones(options))
        return kExitFailed;
    return PlayInto(options,
                    [&](const ScoreSink* pSink)
                    {
                        // A null sink means --device was given.
                        return pSink ? RenderMidiOffline(messages, g_midiPlay, playback, *pSink)
                                     : PlayMidiOnDevice(messages, g_midiPlay, playback);
                    });
}
