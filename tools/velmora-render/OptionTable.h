#pragma once

#include <algorithm>
#include <charconv>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

// A command-line option of velmora-render: its name, the name of its value in the usage (nullptr for
// a flag without a value), its help line, the modes it belongs to (a mask of mode bits), and how it
// sets the options record (false: a bad value).
template <class Options> struct OptionRow
{
    const char* m_szName;
    const char* m_szValue;
    const char* m_szHelp;
    unsigned m_nModes;
    bool (*m_pfnSet)(Options&, std::string_view);
};

// A whole decimal integer, nothing before or after it.
inline bool ParseWholeInt(std::string_view strText, int& nValue)
{
    const char* pEnd = strText.data() + strText.size();
    const auto [ptr, ec] = std::from_chars(strText.data(), pEnd, nValue);
    return !strText.empty() && ec == std::errc() && ptr == pEnd;
}

// Sets `options` from the arguments by the table, in order: each option takes the argument after it
// as its value, whatever that looks like. onUsed(row) is called for every option given; parsing ends
// early, successfully, after an option for which bStop(options) turns true (--help). False with a
// one-line reason in strProblem when an argument is not in the table, lacks its value or has a bad
// one.
template <class Options, class Used, class Stop>
bool ParseOptionTable(std::span<const char* const> args, std::span<const OptionRow<Options>> rows,
                      Options& options, Used&& onUsed, Stop&& bStop, std::string& strProblem)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string_view strName = args[i];
        const auto pRow = std::find_if(
            rows.begin(), rows.end(), [&](const OptionRow<Options>& row) { return strName == row.m_szName; });
        if (pRow == rows.end())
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
        onUsed(*pRow);
        if (bStop(options))
            return true;
    }
    return true;
}

// One usage line per option: name and value, then the help text from column 26.
template <class Options> void PrintOptionTable(std::ostream& out, std::span<const OptionRow<Options>> rows)
{
    for (const OptionRow<Options>& row : rows)
    {
        std::string strLeft = std::string("  ") + row.m_szName;
        if (row.m_szValue)
            strLeft += std::string(" ") + row.m_szValue;
        strLeft.resize(std::max<size_t>(strLeft.size() + 2, 26), ' ');
        out << strLeft << row.m_szHelp << '\n';
    }
}
