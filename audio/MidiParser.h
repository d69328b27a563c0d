#pragma once

#include <cstdint>

// One MIDI channel message: note-off, note-on, polyphonic pressure, control change, program change,
// channel pressure or pitch bend. m_nStatus holds the message kind in its high four bits and the
// channel 0..15 in its low four; the data bytes are 0..127 (m_nData2 is 0 for the one-byte kinds).
struct MidiMessage
{
    uint8_t m_nStatus = 0;
    uint8_t m_nData1 = 0;
    uint8_t m_nData2 = 0;

    int Kind() const { return m_nStatus & 0xF0; }
    int Channel() const { return m_nStatus & 0x0F; }
};

// Message kinds (the status byte's high four bits).
constexpr int kMidiNoteOff = 0x80;
constexpr int kMidiNoteOn = 0x90;
constexpr int kMidiControlChange = 0xB0;
constexpr int kMidiProgramChange = 0xC0;
constexpr int kMidiChannelPressure = 0xD0;

// Data bytes that follow a channel status byte of the given kind: 1 or 2.
int MidiDataBytes(int nKind);

// Turns a stream of MIDI bytes, as a port delivers them, into channel messages. Running status is
// kept across messages; system exclusive data, system common messages and real-time bytes (clock,
// active sensing, ...) are skipped; data bytes without a status and messages cut short by a new
// status byte are dropped. Any byte sequence is safe.
class CMidiParser
{
public:
    // Takes one byte; true when it completes a channel message, which is then in message.
    bool Feed(uint8_t nByte, MidiMessage& message);
    // Forgets running status and any partial message.
    void Reset();

private:
    // A data byte 0..127.
    bool FeedData(uint8_t nByte, MidiMessage& message);
    // A status byte 0x80..0xF7 (real-time bytes never reach here).
    void FeedStatus(uint8_t nByte);

    uint8_t m_nRunningStatus = 0; // channel status in force; 0: none
    uint8_t m_nFirstData = 0;     // first data byte of a two-byte message, while m_nHave is 1
    int m_nHave = 0;              // data bytes of the current message received so far
    bool m_bInSysEx = false;      // inside system exclusive data: every data byte is skipped
};
