/*
 * Turns score text into a Score, one line at a time. ParseScore reads the lines and hands each one
 * to ParseLine, which appends either a tone load or a note event. It stops at the first bad line
 * and records that line's number and the reason. Once every line has parsed, the events are put
 * into time order. ReadScoreFile opens the file and refuses folders before handing the stream to
 * ParseScore.
 */
#include "ScoreFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace
{
// Keys 0 through 45 are accepted; any larger key is rejected as malformed.
constexpr int kHighestKey = 45;
constexpr int kToneCount = 2;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The whole text must be one decimal integer: a leading '+', blanks, trailing characters or an
// out-of-range value all fail. "-5" still parses, so callers check the range themselves.
bool ParseWholeInt(const std::string& strText, int& nValue)
{
    const char* pEnd = strText.data() + strText.size();
    const auto [ptr, ec] = std::from_chars(strText.data(), pEnd, nValue);
    return !strText.empty() && ec == std::errc() && ptr == pEnd;
}

bool ParseToneIndex(const std::string& strText, int& nIndex)
{
    return ParseWholeInt(strText, nIndex) && nIndex >= 0 && nIndex < kToneCount;
}

// The rest of a line after the words already read, without its surrounding blanks.
std::string RestOfLine(std::istringstream& words)
{
    std::string strRest;
    std::getline(words, strRest);
    // Only blanks and tabs are skipped at the front, but a trailing '\r' is also trimmed, so a
    // tone file name read from a CRLF file has no carriage return on its end.
    const auto first = strRest.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = strRest.find_last_not_of(" \t\r");
    return strRest.substr(first, last - first + 1);
}

// One line of the score; false with the reason in strProblem.
bool ParseLine(const std::string& strLine, Score& score, std::string& strProblem)
{
    // Event lines from CRLF files also parse, because >> treats '\r' as a blank.
    std::istringstream words(strLine);
    std::string strFirst;
    // The >> succeeded, so strFirst is not empty and [0] can be read.
    if (!(words >> strFirst) || strFirst[0] == '#')
        return true;

    if (strFirst == "tone")
    {
        std::string strIndex;
        ScoreTone tone{};
        if (!(words >> strIndex) || !ParseToneIndex(strIndex, tone.m_nIndex))
        {
            strProblem = "'tone' needs a tone index 0 or 1";
            return false;
        }
        const std::string strFile = RestOfLine(words);
        if (strFile.empty())
        {
            strProblem = "'tone' needs a file";
            return false;
        }
        // This check comes after the index and file checks, so a malformed tone line placed after
        // events reports its format problem first.
        if (!score.m_events.empty())
        {
            strProblem = "tone lines must come before the first event";
            return false;
        }
        tone.m_file = strFile;
        score.m_tones.push_back(tone);
        return true;
    }

    ScoreEvent event{};
    std::string strKind;
    std::string strKey;
    std::string strIndex;
    std::string strExtra;
    // A negative time parses but is refused here.
    if (!ParseWholeInt(strFirst, event.m_nTimeMs) || event.m_nTimeMs < 0)
    {
        strProblem = "expected 'tone' or a time in milliseconds, found '" + strFirst + "'";
        return false;
    }
    if (!(words >> strKind) || (strKind != "on" && strKind != "off"))
    {
        strProblem = "expected 'on' or 'off' after the time";
        return false;
    }
    event.m_bOn = strKind == "on" ? 1 : 0;
    if (!(words >> strKey) || !ParseWholeInt(strKey, event.m_nKey) || event.m_nKey < 0 ||
        event.m_nKey > kHighestKey)
    {
        strProblem = "expected a key 0..45";
        return false;
    }
    // The tone index is optional. When it is missing, m_nTone stays 0 from the value-initialised
    // event, and the failed read makes the next >> fail too, so that line is not treated as extra
    // text.
    if ((words >> strIndex) && !ParseToneIndex(strIndex, event.m_nTone))
    {
        strProblem = "expected a tone index 0 or 1, found '" + strIndex + "'";
        return false;
    }
    if (words >> strExtra)
    {
        strProblem = "unexpected '" + strExtra + "' at the end of the line";
        return false;
    }
    score.m_events.push_back(event);
    return true;
}
} // namespace

bool ParseScore(std::istream& in, Score& score, ScoreProblem& problem)
{
    // The score is cleared first, so after a failure it holds only what came before the bad line.
    score = Score();
    std::string strLine;
    for (int nLine = 1; std::getline(in, strLine); ++nLine)
    {
        // Editors that save UTF-8 with a byte order mark put it before the first line.
        if (nLine == 1 && strLine.starts_with(kUtf8ByteOrderMark))
            strLine.erase(0, kUtf8ByteOrderMark.size());
        // The problem text is written by ParseLine, and the line number is added here; numbering
        // starts at 1.
        if (!ParseLine(strLine, score, problem.m_strText))
        {
            problem.m_nLine = nLine;
            return false;
        }
    }
    // A stable sort keeps events with the same time in file order. For example, an "off" written
    // before an "on" of the same key at the same millisecond stays before it.
    std::stable_sort(score.m_events.begin(), score.m_events.end(),
                     [](const ScoreEvent& a, const ScoreEvent& b) { return a.m_nTimeMs < b.m_nTimeMs; });
    return true;
}

bool ReadScoreFile(const std::filesystem::path& path, Score& score, ScoreProblem& problem)
{
    // A folder opens as a stream on some systems and then reads as empty.
    std::error_code ec;
    std::ifstream file;
    // If is_directory fails, it returns false and the open is simply tried; a failed open then
    // gives the line-0 problem.
    if (!std::filesystem::is_directory(path, ec))
        file.open(path);
    if (!file.is_open())
    {
        // The folder test is run again only to choose the wording of the message.
        problem = {0, "cannot open the score " + path.string() +
                          (std::filesystem::is_directory(path, ec) ? ": it is a folder" : "")};
        return false;
    }
    return ParseScore(file, score, problem);
}
