#include "MidiFile.h"

#include "MidiFileChild.h"

#include <smf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{
constexpr int kFirstStatus = 0x80;
constexpr int kFirstSystem = 0xF0;
// Files above this size are refused before they are read whole into memory.
constexpr std::uintmax_t kLargestMidiFileBytes = 64u << 20;

// Collects what libsmf says while it reads a file, in place of its printing to stderr. libsmf reads on
// past damage that it only reports (a truncated track, a chunk longer than the file), so a critical
// message means the file is refused; the first one is the most telling.
class CSmfLogCapture
{
public:
    CSmfLogCapture()
        : m_nHandler(g_log_set_handler("libsmf", static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK), &OnLog, this))
    {
    }
    ~CSmfLogCapture() { g_log_remove_handler("libsmf", m_nHandler); }
    CSmfLogCapture(const CSmfLogCapture&) = delete;
    CSmfLogCapture& operator=(const CSmfLogCapture&) = delete;

    // The first critical message, or "".
    const std::string& FirstCritical() const { return m_strFirst; }

private:
    static void OnLog(const gchar*, GLogLevelFlags level, const gchar* szMessage, gpointer pSelf)
    {
        auto* self = static_cast<CSmfLogCapture*>(pSelf);
        const bool bCritical = (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) != 0;
        if (bCritical && self->m_strFirst.empty())
            self->m_strFirst = szMessage ? szMessage : "damaged file";
    }

    guint m_nHandler;
    std::string m_strFirst;
};

struct SmfDeleter
{
    void operator()(smf_t* pSmf) const { smf_delete(pSmf); }
};

// The event as a channel message; false for meta events, system messages and short events.
bool ToChannelMessage(const smf_event_t& event, MidiMessage& message)
{
    if (event.midi_buffer_length < 1 || !event.midi_buffer)
        return false;
    const int nStatus = event.midi_buffer[0];
    if (nStatus < kFirstStatus || nStatus >= kFirstSystem)
        return false;
    const int nData = MidiDataBytes(nStatus & 0xF0);
    if (event.midi_buffer_length < 1 + nData)
        return false;
    message.m_nStatus = static_cast<uint8_t>(nStatus);
    message.m_nData1 = static_cast<uint8_t>(event.midi_buffer[1] & 0x7F);
    message.m_nData2 = static_cast<uint8_t>(nData == 2 ? event.midi_buffer[2] & 0x7F : 0);
    return true;
}
} // namespace

bool ParseMidiFileData(const void* pData, size_t nBytes, std::vector<TimedMidiMessage>& messages,
                       std::string& strProblem)
{
    messages.clear();
    CSmfLogCapture log;
    const std::unique_ptr<smf_t, SmfDeleter> pSmf(smf_load_from_memory(pData, static_cast<int>(nBytes)));
    if (!pSmf || !log.FirstCritical().empty())
    {
        strProblem = pSmf ? "damaged MIDI file" : "not a readable MIDI file";
        if (!log.FirstCritical().empty())
            strProblem += " (" + log.FirstCritical() + ")";
        return false;
    }
    if (pSmf->format != 0 && pSmf->format != 1)
    {
        strProblem = "MIDI file format " + std::to_string(pSmf->format) + " is not played (only 0 and 1)";
        return false;
    }
    while (const smf_event_t* pEvent = smf_get_next_event(pSmf.get()))
    {
        const double dSeconds = pEvent->time_seconds;
        if (!std::isfinite(dSeconds) || dSeconds < 0.0 || dSeconds > kLongestMidiSongSeconds)
        {
            strProblem = "an event lies beyond " + std::to_string(static_cast<int>(kLongestMidiSongSeconds)) +
                         " seconds, longer than a song is played";
            messages.clear();
            return false;
        }
        MidiMessage message;
        if (ToChannelMessage(*pEvent, message))
            messages.push_back({dSeconds, message});
    }
    // libsmf merges the tracks by pulses; with tempo changes in a damaged file its seconds can then go
    // backwards. Played in time order; messages at the same time keep the file's order.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const TimedMidiMessage& a, const TimedMidiMessage& b)
                     { return a.m_dSeconds < b.m_dSeconds; });
    return true;
}

bool ReadMidiFile(const std::filesystem::path& path, std::vector<TimedMidiMessage>& messages,
                  std::string& strProblem)
{
    std::error_code error;
    const std::uintmax_t nSize = std::filesystem::file_size(path, error);
    if (error || nSize > kLargestMidiFileBytes)
    {
        strProblem = path.string() + ": " + (error ? "cannot be read" : "too large for a MIDI file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
    {
        strProblem = path.string() + ": cannot be read";
        return false;
    }
    if (!ParseMidiFileDataApart(bytes.data(), bytes.size(), messages, strProblem))
    {
        strProblem = path.string() + ": " + strProblem;
        return false;
    }
    return true;
}
