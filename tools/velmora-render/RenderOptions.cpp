/*
 * Holds velmora-render's option table and the parsing built on it. Each row's setter writes into a
 * RenderOptions, and the rows that choose a mode also set m_nMode. ParseRenderOptions runs the
 * generic table parser and records every row that was used. Only after all the arguments are read
 * does it check each used row against the final mode and run that mode's own checks. PrintUsage
 * prints the fixed usage text followed by one line per row.
 */
#include "RenderOptions.h"

#include "AudioGlobals.h"
#include "DeviceOptions.h"
#include "OptionTable.h"

#include <ostream>
#include <string_view>
#include <vector>

namespace
{
// All bits are set, so the mode test passes in every mode.
constexpr unsigned kEveryMode = ~0u;
constexpr int kHighestKey = 45;
constexpr int kLongestSeconds = 600; // longest note written: 10 minutes at the chosen rate
// These modes play through the streaming thread, and they take --device, --polyphony and the sound
// options.
constexpr unsigned kPlayModes = kModeScore | kModeMidi | kModeMidiIn; // through the streaming thread
constexpr unsigned kMidiModes = kModeMidi | kModeMidiIn;
// 86400 seconds, one day.
constexpr int kLongestMidiInSeconds = 24 * 3600;

bool SetPath(std::filesystem::path& path, std::string_view strValue)
{
    path = std::filesystem::path(strValue);
    // The path is assigned even when it is empty; the false result makes the parse fail.
    return !strValue.empty();
}

bool SetRate(int& nRate, std::string_view strValue)
{
    // Only the two listed rates are accepted.
    return ParseWholeInt(strValue, nRate) && (nRate == 22050 || nRate == 44100);
}

bool SetInRange(int& nValue, std::string_view strValue, int nLowest, int nHighest)
{
    return ParseWholeInt(strValue, nValue) && nValue >= nLowest && nValue <= nHighest;
}

// The largest int, so this upper bound never refuses. The limit on --frames depends on the rate
// and is checked in FinishNote.
constexpr int kNoLimit = 0x7FFFFFFF;

// Rows are searched in this order, and the usage prints them in this order. When several mode
// options are given, the last one wins. For example, "--score a --midi b" ends in kModeMidi, and
// the later mode check then reports "--score is not an option of --midi".
const OptionRow<RenderOptions> kOptionRows[] = {
    {"--score", "FILE", "play this score instead of one note", kModeScore,
     [](RenderOptions& o, std::string_view v)
     {
         o.m_nMode = kModeScore;
         return SetPath(o.m_scoreFile, v);
     }},
    {"--midi", "FILE.mid", "play this Standard MIDI File (format 0 or 1)", kModeMidi,
     [](RenderOptions& o, std::string_view v)
     {
         o.m_nMode = kModeMidi;
         return SetPath(o.m_midiFile, v);
     }},
    {"--midi-in", "SECONDS", "play what the MIDI input port receives for that long", kModeMidiIn,
     [](RenderOptions& o, std::string_view v)
     {
         o.m_nMode = kModeMidiIn;
         // 1 to 86400 seconds of listening.
         return SetInRange(o.m_nMidiInSeconds, v, 1, kLongestMidiInSeconds);
     }},
    {"--midi-connect", "all|none|PORT", "MIDI sources to connect (default all)", kModeMidiIn,
     [](RenderOptions& o, std::string_view v)
     {
         o.m_strMidiConnect = std::string(v);
         return !v.empty();
     }},
    {"--tone", "FILE", "tone file to play (default: the default tone); MIDI: the Lower tone",
     kModeNote | kMidiModes, [](RenderOptions& o, std::string_view v) { return SetPath(o.m_toneFile, v); }},
    {"--upper-tone", "FILE", "MIDI: tone file of the Upper tone", kMidiModes,
     [](RenderOptions& o, std::string_view v) { return SetPath(o.m_upperToneFile, v); }},
    {"--split", "NOTE", "MIDI: notes from NOTE (0..127) up play the Upper tone", kMidiModes,
     [](RenderOptions& o, std::string_view v) { return SetInRange(o.m_nSplitPoint, v, 0, 127); }},
    {"--no-velocity", nullptr, "MIDI: every note at full velocity", kMidiModes,
     [](RenderOptions& o, std::string_view)
     {
         // Flag rows have a null value name, so the parser passes them an empty value, which they
         // ignore.
         o.m_bVelocity = false;
         return true;
     }},
    {"--key", "K", "key number 0..45 (default 14, 440 Hz at octave 2)", kModeNote,
     [](RenderOptions& o, std::string_view v) { return SetInRange(o.m_nKey, v, 0, kHighestKey); }},
    {"--rate", "22050|44100", "frames per second (default 44100)", kModeNote | kPlayModes,
     [](RenderOptions& o, std::string_view v) { return SetRate(o.m_nRate, v); }},
    {"--frames", "N", "frames to write, up to 10 minutes (default: 2 seconds)", kModeNote,
     [](RenderOptions& o, std::string_view v) { return SetInRange(o.m_nFrames, v, 1, kNoLimit); }},
    {"--release", "FRAME", "note-off at the first render call starting at or after FRAME", kModeNote,
     [](RenderOptions& o, std::string_view v) { return SetInRange(o.m_nReleaseFrame, v, 0, kNoLimit); }},
    {"--polyphony", "N", "voices, 1..256 (default 8)", kPlayModes,
     [](RenderOptions& o, std::string_view v) { return SetInRange(o.m_nPolyphony, v, 1, kMaxPolyphony); }},
    {"--threads", "1|2", "oscillator threads; the output is the same with either (default 1)",
     kModeNote | kPlayModes,
     [](RenderOptions& o, std::string_view v) { return SetInRange(o.m_nThreads, v, 1, 2); }},
    {"--out", "FILE.wav", "the WAV file to write", kModeNote | kPlayModes,
     [](RenderOptions& o, std::string_view v) { return SetPath(o.m_outFile, v); }},
    {"--device", nullptr, "play on the sound device instead", kPlayModes,
     [](RenderOptions& o, std::string_view)
     {
         o.m_bDevice = true;
         return true;
     }},
    {"--api", "NAME", "sound system of --device: auto, jack, pulse, alsa (default auto)", kPlayModes,
     [](RenderOptions& o, std::string_view v) { return SetApiOption(o.m_audio, v); }},
    {"--output-device", "NAME", "output device of --device, as --list-devices names it", kPlayModes,
     [](RenderOptions& o, std::string_view v) { return SetOutputDeviceOption(o.m_audio, v); }},
    {"--buffer", "FRAMES", "period of --device, 16..4096 frames (default: 3 periods within 10 ms)",
     kPlayModes, [](RenderOptions& o, std::string_view v) { return SetBufferOption(o.m_audio, v); }},
    {"--list-devices", nullptr, "list the sound systems and their output devices", kEveryMode,
     [](RenderOptions& o, std::string_view)
     {
         // Setting this flag makes the stop test in ParseRenderOptions end the parse right after
         // this option.
         o.m_bListDevices = true;
         return true;
     }},
    {"--help", nullptr, "show this text", kEveryMode,
     [](RenderOptions& o, std::string_view)
     {
         // Setting this flag also ends the parse, so the arguments after --help are never looked
         // at, even unknown ones.
         o.m_bHelp = true;
         return true;
     }},
};

const char* ModeName(unsigned nMode)
{
    switch (nMode)
    {
    case kModeScore:
        return "--score";
    case kModeMidi:
        return "--midi";
    case kModeMidiIn:
        return "--midi-in";
    default:
        // The note mode, and any value that is not one of the three play modes, falls here.
        return "a single note";
    }
}

// Checks of the note mode: the output, the default length and its limit, which follow the rate.
bool FinishNote(RenderOptions& options, std::string& strProblem)
{
    if (options.m_outFile.empty())
    {
        strProblem = "--out is required";
        return false;
    }
    // A zero means --frames was not given, since that option refuses 0. The default is two
    // seconds, for example 88200 frames at 44100 Hz.
    if (options.m_nFrames == 0)
        options.m_nFrames = 2 * options.m_nRate;
    // The limit is checked only here because --rate may come after --frames. It is 26,460,000
    // frames at 44100 Hz and 13,230,000 at 22050 Hz, both of which fit in an int.
    if (options.m_nFrames > kLongestSeconds * options.m_nRate)
    {
        strProblem = "--frames is longer than 10 minutes";
        return false;
    }
    return true;
}

// Checks of the modes that play through the streaming thread.
bool FinishPlay(const RenderOptions& options, std::string& strProblem)
{
    // Equal sides mean either neither output was chosen (no --out and no --device) or both were;
    // either way the run is refused.
    if (options.m_outFile.empty() == !options.m_bDevice)
    {
        strProblem =
            std::string(ModeName(options.m_nMode)) + " needs exactly one of --out FILE.wav and --device";
        return false;
    }
    return true;
}
} // namespace

bool ParseRenderOptions(std::span<const char* const> args, RenderOptions& options, std::string& strProblem)
{
    // The mode is known only once every option is read: rows are checked against it afterwards.
    std::vector<const OptionRow<RenderOptions>*> used;
    // The first callback records every row that was set. The stop test ends the parse early on
    // --help or --list-devices.
    if (!ParseOptionTable<RenderOptions>(
            args, kOptionRows, options, [&](const OptionRow<RenderOptions>& row) { used.push_back(&row); },
            [](const RenderOptions& o) { return o.m_bHelp || o.m_bListDevices; }, strProblem))
        return false;
    // The mode checks are skipped here, so options of any mode may come before --help or
    // --list-devices.
    if (options.m_bHelp || options.m_bListDevices)
        return true;
    for (const OptionRow<RenderOptions>* pRow : used)
    {
        // The row's mode mask must include the chosen mode. For example, --polyphony in note mode
        // gives (2|4|8) & 1 = 0, which is refused.
        if ((pRow->m_nModes & options.m_nMode) == 0)
        {
            strProblem = std::string(pRow->m_szName) + " is not an option of " + ModeName(options.m_nMode);
            return false;
        }
    }
    // FinishNote may also fill in the default frame count, which is why it takes the options by
    // non-const reference.
    return options.m_nMode == kModeNote ? FinishNote(options, strProblem) : FinishPlay(options, strProblem);
}

void PrintUsage(std::ostream& out)
{
    out << "usage: velmora-render [--tone FILE] [--key K] [--rate 22050|44100] [--frames N] [--release "
           "FRAME]\n"
           "                      [--threads 1|2] --out FILE.wav\n"
           "       velmora-render --score FILE [--rate 22050|44100] [--polyphony N] [--threads 1|2]\n"
           "                      (--out FILE.wav | --device [--api NAME] [--output-device NAME] [--buffer "
           "FRAMES])\n"
           "       velmora-render --list-devices\n"
           "       velmora-render --midi FILE.mid [--tone FILE] [--upper-tone FILE --split NOTE] "
           "[--no-velocity]\n"
           "                      [--rate 22050|44100] [--polyphony N] [--threads 1|2] (--out FILE.wav | "
           "--device)\n"
           "       velmora-render --midi-in SECONDS [--midi-connect all|none|PORT] [the options of --midi]\n"
           "                      (--out FILE.wav | --device)\n"
           "Renders one note of a tone into a 16-bit stereo WAV file, or plays a score through the voice\n"
           "streaming thread: lines 'tone INDEX FILE', 'TIME on KEY [INDEX]' and 'TIME off KEY [INDEX]'\n"
           "(TIME in ms, KEY 0..45, INDEX 0 or 1), '#' starts a comment. With a score, --out writes the mix\n"
           "as the device would have played it; --device plays it. A MIDI file, or what arrives at the MIDI\n"
           "input port (ALSA sequencer client 'Velmora', port 'MIDI in'; JACK port 'Velmora:MIDI in' when a\n"
           "JACK server runs), plays the same way; MIDI note 69 is 440 Hz at octave 2 and pitch 0.\n";
    // The option lines follow the fixed text, with their help text aligned from column 26.
    PrintOptionTable<RenderOptions>(out, kOptionRows);
}
