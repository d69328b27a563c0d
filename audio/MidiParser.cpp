#include "MidiParser.h"

namespace
{
constexpr uint8_t kFirstStatus = 0x80; // bytes below are data
constexpr uint8_t kFirstSystem = 0xF0; // system messages from here on
constexpr uint8_t kSysExStart = 0xF0;
constexpr uint8_t kFirstRealTime = 0xF8; // clock, start, stop, active sensing, reset: single bytes
} // namespace

int MidiDataBytes(int nKind)
{
    return nKind == kMidiProgramChange || nKind == kMidiChannelPressure ? 1 : 2;
}

void CMidiParser::Reset()
{
    m_nRunningStatus = 0;
    m_nHave = 0;
    m_bInSysEx = false;
}

bool CMidiParser::Feed(uint8_t nByte, MidiMessage& message)
{
    if (nByte >= kFirstRealTime)
        return false; // may come between any two bytes and changes nothing
    if (nByte >= kFirstStatus)
    {
        FeedStatus(nByte);
        return false;
    }
    return FeedData(nByte, message);
}

void CMidiParser::FeedStatus(uint8_t nByte)
{
    m_nHave = 0;
    m_bInSysEx = false;
    if (nByte < kFirstSystem)
    {
        m_nRunningStatus = nByte;
        return;
    }
    // Every system message ends running status, so the data bytes of a system common message
    // (song position, time code, ...) are dropped as data without a status.
    m_nRunningStatus = 0;
    m_bInSysEx = nByte == kSysExStart;
}

bool CMidiParser::FeedData(uint8_t nByte, MidiMessage& message)
{
    if (m_bInSysEx || m_nRunningStatus == 0)
        return false;
    const int nNeeded = MidiDataBytes(m_nRunningStatus & 0xF0);
    if (nNeeded == 2 && m_nHave == 0)
    {
        m_nFirstData = nByte;
        m_nHave = 1;
        return false;
    }
    message.m_nStatus = m_nRunningStatus;
    message.m_nData1 = nNeeded == 2 ? m_nFirstData : nByte;
    message.m_nData2 = nNeeded == 2 ? nByte : 0;
    m_nHave = 0;
    return true;
}
