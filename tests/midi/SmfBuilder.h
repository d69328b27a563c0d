#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Writes Standard MIDI Files for the tests, byte by byte, so that a case can hold exactly the bytes it
// is about (running status, note-on with velocity 0, tempo meta events).

// One event of a track: ticks since the previous event, then its bytes as they go into the file
// (a status byte may be left out for running status).
struct SmfEvent
{
    int m_nDelta;
    std::vector<uint8_t> m_bytes;
};

using SmfTrack = std::vector<SmfEvent>;

inline void AppendBigEndian(std::string& out, uint32_t nValue, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((nValue >> (8 * i)) & 0xFF));
}

inline void AppendVariableLength(std::string& out, uint32_t nValue)
{
    uint8_t groups[5];
    int nGroups = 0;
    do
    {
        groups[nGroups++] = static_cast<uint8_t>(nValue & 0x7F);
        nValue >>= 7;
    } while (nValue != 0);
    while (nGroups-- > 0)
        out.push_back(static_cast<char>(groups[nGroups] | (nGroups > 0 ? 0x80 : 0)));
}

// The whole file: header of the given format and ticks per quarter note, then each track with an
// end-of-track event appended.
inline std::string BuildSmf(int nFormat, int nTicksPerQuarter, const std::vector<SmfTrack>& tracks)
{
    std::string out = "MThd";
    AppendBigEndian(out, 6, 4);
    AppendBigEndian(out, static_cast<uint32_t>(nFormat), 2);
    AppendBigEndian(out, static_cast<uint32_t>(tracks.size()), 2);
    AppendBigEndian(out, static_cast<uint32_t>(nTicksPerQuarter), 2);
    for (const SmfTrack& track : tracks)
    {
        std::string body;
        for (const SmfEvent& event : track)
        {
            AppendVariableLength(body, static_cast<uint32_t>(event.m_nDelta));
            body.append(event.m_bytes.begin(), event.m_bytes.end());
        }
        body += std::string("\x00\xFF\x2F\x00", 4);
        out += "MTrk";
        AppendBigEndian(out, static_cast<uint32_t>(body.size()), 4);
        out += body;
    }
    return out;
}

// A tempo meta event: microseconds per quarter note.
inline SmfEvent Tempo(int nDelta, uint32_t nMicroseconds)
{
    return {nDelta,
            {0xFF, 0x51, 0x03, static_cast<uint8_t>(nMicroseconds >> 16),
             static_cast<uint8_t>(nMicroseconds >> 8), static_cast<uint8_t>(nMicroseconds)}};
}
