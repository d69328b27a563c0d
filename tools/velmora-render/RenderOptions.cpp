#include "RenderOptions.h"

#include "OptionTable.h"

#include <ostream>
#include <string_view>

namespace
{
constexpr int kHighestKey = 45;
constexpr int kLongestSeconds = 600; // longest sound written: 10 minutes at the chosen rate

bool SetTone(RenderOptions& options, std::string_view strValue)
{
    options.m_toneFile = std::filesystem::path(strValue);
    return !strValue.empty();
}

bool SetKey(RenderOptions& options, std::string_view strValue)
{
    return ParseWholeInt(strValue, options.m_nKey) && options.m_nKey >= 0 && options.m_nKey <= kHighestKey;
}

bool SetRate(RenderOptions& options, std::string_view strValue)
{
    return ParseWholeInt(strValue, options.m_nRate) && (options.m_nRate == 22050 || options.m_nRate == 44100);
}

bool SetFrames(RenderOptions& options, std::string_view strValue)
{
    return ParseWholeInt(strValue, options.m_nFrames) && options.m_nFrames > 0;
}

bool SetRelease(RenderOptions& options, std::string_view strValue)
{
    return ParseWholeInt(strValue, options.m_nReleaseFrame) && options.m_nReleaseFrame >= 0;
}

bool SetOut(RenderOptions& options, std::string_view strValue)
{
    options.m_outFile = std::filesystem::path(strValue);
    return !strValue.empty();
}

bool SetThreads(RenderOptions& options, std::string_view strValue)
{
    return ParseWholeInt(strValue, options.m_nThreads) &&
           (options.m_nThreads == 1 || options.m_nThreads == 2);
}

const OptionRow<RenderOptions> kOptionRows[] = {
    {"--tone", "FILE", "tone file to play (default: the default tone)", SetTone},
    {"--key", "K", "key number 0..45 (default 14, 440 Hz at octave 2)", SetKey},
    {"--rate", "22050|44100", "frames per second (default 44100)", SetRate},
    {"--frames", "N", "frames to write, up to 10 minutes (default: 2 seconds)", SetFrames},
    {"--release", "FRAME", "note-off at the first render call starting at or after FRAME", SetRelease},
    {"--threads", "1|2", "oscillator threads; the output is the same with either (default 1)", SetThreads},
    {"--out", "FILE.wav", "the WAV file to write (required)", SetOut},
    {"--help", nullptr, "show this text",
     [](RenderOptions& options, std::string_view)
     {
         options.m_bHelp = true;
         return true;
     }},
};

// Checks that need every option: the default length and the limit follow the rate.
bool Finish(RenderOptions& options, std::string& strProblem)
{
    if (options.m_bHelp)
        return true;
    if (options.m_outFile.empty())
    {
        strProblem = "--out is required";
        return false;
    }
    if (options.m_nFrames == 0)
        options.m_nFrames = 2 * options.m_nRate;
    if (options.m_nFrames > kLongestSeconds * options.m_nRate)
    {
        strProblem = "--frames is longer than 10 minutes";
        return false;
    }
    return true;
}
} // namespace

bool ParseRenderOptions(std::span<const char* const> args, RenderOptions& options, std::string& strProblem)
{
    if (!ParseOptionTable<RenderOptions>(args, kOptionRows, options, strProblem))
        return false;
    return Finish(options, strProblem);
}

void PrintUsage(std::ostream& out)
{
    out << "usage: velmora-render [--tone FILE] [--key K] [--rate 22050|44100] [--frames N] [--release "
           "FRAME] "
           "[--threads 1|2] --out FILE.wav\n"
           "Renders one note of a tone into a 16-bit stereo WAV file.\n";
    PrintOptionTable<RenderOptions>(out, kOptionRows);
}
