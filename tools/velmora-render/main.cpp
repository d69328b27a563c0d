// velmora-render: renders one note of a tone offline into a WAV file, through the same engine and in
// the same render calls as the program's voice streaming thread. With --score it plays a score of
// note events instead (ScoreMode.h), with --midi or --midi-in a MIDI file or the MIDI input port
// (MidiMode.h); --list-devices lists the sound systems and output devices that --device can play
// through.
//
// Exit codes: 0 done (and --help); 1 an input could not be read or the WAV file not written; 2 bad
// arguments, an output that is one of the inputs, or a malformed score.
// On any error an output file that did not exist is not left behind, and one that did is unchanged,
// except where it had to be written in place (its folder takes no new file) and that write failed.

#include "DeviceOptions.h"
#include "Globals.h"
#include "MidiMode.h"
#include "RenderOptions.h"
#include "SameFile.h"
#include "ScoreMode.h"
#include "ScoreSecondThread.h"
#include "SerializeTone.h"
#include "WavWriter.h"

#include <iostream>
#include <span>
#include <string>

namespace
{
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int RenderOneNote(const RenderOptions& options)
{
    if (!options.m_toneFile.empty() && IsSameFile(options.m_outFile, options.m_toneFile))
    {
        std::cerr << "velmora-render: the output " << options.m_outFile.string() << " is the input "
                  << options.m_toneFile.string() << "; choose another output\n";
        return kExitUsage;
    }
    CTone tone;
    if (!options.m_toneFile.empty())
    {
        ToneFileError error;
        if (!SerializeTone(false, options.m_toneFile, tone, &error))
        {
            std::cerr << "velmora-render: " << error.m_strMessage << '\n' << error.m_strDetail << '\n';
            return kExitFailed;
        }
    }
    // The rate is a program-wide setting, fixed before anything renders.
    SetSampleRate(options.m_nRate);
    const auto samples = RenderNoteWithThreads(tone, options.m_nKey, options.m_nFrames,
                                               options.m_nReleaseFrame, options.m_nThreads);
    std::string strProblem;
    if (!WriteWavFile(options.m_outFile, options.m_nRate, samples, &strProblem))
    {
        std::cerr << "velmora-render: WAV file not writable: " << strProblem << '\n';
        return kExitFailed;
    }
    return kExitDone;
}
} // namespace

int main(int argc, char* argv[])
{
    RenderOptions options;
    std::string strProblem;
    const std::span<const char* const> args(argv + 1, static_cast<size_t>(argc > 0 ? argc - 1 : 0));
    if (!ParseRenderOptions(args, options, strProblem))
    {
        std::cerr << "velmora-render: " << strProblem << '\n';
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    if (options.m_bHelp)
    {
        PrintUsage(std::cout);
        return kExitDone;
    }
    if (options.m_bListDevices)
    {
        PrintDeviceList(std::cout);
        return kExitDone;
    }
    switch (options.m_nMode)
    {
    case kModeScore:
        return RunScoreMode(options);
    case kModeMidi:
    case kModeMidiIn:
        return RunMidiMode(options);
    default:
        return RenderOneNote(options);
    }
}
