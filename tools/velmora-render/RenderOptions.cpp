#include "RenderOptions.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <ostream>
#include <string_view>

namespace
{
constexpr int kHighestKey = 45;
constexpr int kLongestSeconds = 600; // longest sound written: 10 minutes at the chosen rate

// Parses a whole decimal integer, nothing before or after it.
bool ParseInt(std::string_view strText, int& nValue)
{
    const char* pEnd = strText.data() + strText.size();
    const auto [ptr, ec] = std::from_chars(strText.data(), pEnd, nValue);
    return ec == std::errc() && ptr == pEnd && !strText.empty();
}

bool SetTone(RenderOptions& options, std::string_view strValue)
{
    options.m_toneFile = std::filesystem::path(strValue);
    return !strValue.empty();
}

bool SetKey(RenderOptions& options, std::string_view strValue)
{
    return ParseInt(strValue, options.m_nKey) && options.m_nKey >= 0 && options.m_nKey <= kHighestKey;
}

bool SetRate(RenderOptions& options, std::string_view strValue)
{
    return ParseInt(strValue, options.m_nRate) && (options.m_nRate == 22050 || options.m_nRate == 44100);
}

bool SetFrames(RenderOptions& options, std::string_view strValue)
{
    return ParseInt(strValue, options.m_nFrames) && options.m_nFrames > 0;
}

bool SetRelease(RenderOptions& options, std::string_view strValue)
{
    return ParseInt(strValue, options.m_nReleaseFrame) && options.m_nReleaseFrame >= 0;
}

bool SetOut(RenderOptions& options, std::string_view strValue)
{
    options.m_outFile = std::filesystem::path(strValue);
    return !strValue.empty();
}

struct OptionRow
{
    const char* m_szName;
    const char* m_szValue; // the value's name in the usage; nullptr for a flag without a value
    const char* m_szHelp;
    bool (*m_pfnSet)(RenderOptions&, std::string_view);
};

const OptionRow kOptionRows[] = {
    {"--tone", "FILE", "tone file to play (default: the default tone)", SetTone},
    {"--key", "K", "key number 0..45 (default 14, 440 Hz at octave 2)", SetKey},
    {"--rate", "22050|44100", "frames per second (default 44100)", SetRate},
    {"--frames", "N", "frames to write, up to 10 minutes (default: 2 seconds)", SetFrames},
    {"--release", "FRAME", "note-off at the first render call starting at or after FRAME", SetRelease},
    {"--out", "FILE.wav", "the WAV file to write (required)", SetOut},
    {"--help", nullptr, "show this text",
     [](RenderOptions& options, std::string_view)
     {
         options.m_bHelp = true;
         return true;
     }},
};

const OptionRow* FindOption(std::string_view strName)
{
    for (const OptionRow& row : kOptionRows)
        if (strName == row.m_szName)
            return &row;
    return nullptr;
}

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
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string_view strName = args[i];
        const OptionRow* pRow = FindOption(strName);
        if (!pRow)
        {
            strProblem = "unknown argument '" + std::string(strName) + "'";
            return false;
        }
        std::string_view strValue;
        if (pRow->m_szValue)
        {
            if (i + 1 >= args.size())
            {
                strProblem = std::string(strName) + " needs a value";
                return false;
            }
            strValue = args[++i];
        }
        if (!pRow->m_pfnSet(options, strValue))
        {
            strProblem = "bad value '" + std::string(strValue) + "' for " + std::string(strName);
            return false;
        }
    }
    return Finish(options, strProblem);
}

void PrintUsage(std::ostream& out)
{
    out << "usage: velmora-render [--tone FILE] [--key K] [--rate 22050|44100] [--frames N] [--release "
           "FRAME] "
           "--out FILE.wav\n"
           "Renders one note of a tone into a 16-bit stereo WAV file.\n";
    for (const OptionRow& row : kOptionRows)
    {
        std::string strLeft = std::string("  ") + row.m_szName;
        if (row.m_szValue)
            strLeft += std::string(" ") + row.m_szValue;
        strLeft.resize(std::max<size_t>(strLeft.size() + 2, 26), ' ');
        out << strLeft << row.m_szHelp << '\n';
    }
}
