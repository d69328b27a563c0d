// The byte parser of the MIDI input port.

#include "MidiParser.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct ParseCase
{
    const char* m_szName;
    std::vector<uint8_t> m_bytes;
    std::vector<std::vector<int>> m_expected; // status, data 1, data 2 of each message
};

std::vector<std::vector<int>> ParseAll(const std::vector<uint8_t>& bytes)
{
    CMidiParser parser;
    std::vector<std::vector<int>> messages;
    MidiMessage message;
    for (uint8_t nByte : bytes)
        if (parser.Feed(nByte, message))
            messages.push_back({message.m_nStatus, message.m_nData1, message.m_nData2});
    return messages;
}

class MidiParserTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(MidiParserTest, GivesTheChannelMessages)
{
    EXPECT_EQ(ParseAll(GetParam().m_bytes), GetParam().m_expected);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, MidiParserTest,
    ::testing::Values(
        ParseCase{"NoteOnAndOff", {0x90, 60, 100, 0x80, 60, 0}, {{0x90, 60, 100}, {0x80, 60, 0}}},
        ParseCase{"RunningStatus",
                  {0x91, 60, 100, 64, 90, 60, 0},
                  {{0x91, 60, 100}, {0x91, 64, 90}, {0x91, 60, 0}}},
        ParseCase{"OneDataByteKinds", {0xC3, 5, 7, 0xD0, 99}, {{0xC3, 5, 0}, {0xC3, 7, 0}, {0xD0, 99, 0}}},
        // Clock and active sensing between the bytes of a message and between messages change nothing.
        ParseCase{"RealTimeInsideMessages",
                  {0x90, 0xF8, 60, 0xFE, 100, 0xFA, 62, 0xFF, 50},
                  {{0x90, 60, 100}, {0x90, 62, 50}}},
        // System exclusive data is skipped and ends running status.
        ParseCase{"SysExSkipped",
                  {0x90, 60, 100, 0xF0, 0x7E, 60, 100, 0xF7, 62, 50, 0x90, 64, 1},
                  {{0x90, 60, 100}, {0x90, 64, 1}}},
        ParseCase{"SysExEndedByStatus", {0xF0, 1, 2, 3, 0xB0, 64, 127}, {{0xB0, 64, 127}}},
        // Song position and its data bytes: no message, and no running status afterwards.
        ParseCase{"SystemCommonSkipped", {0x90, 60, 100, 0xF2, 10, 20, 60, 0}, {{0x90, 60, 100}}},
        ParseCase{"DataWithoutStatus", {60, 100, 0x7F, 0x90, 61, 1}, {{0x90, 61, 1}}},
        // A message cut short by a new status byte is dropped.
        ParseCase{"TruncatedMessage", {0x90, 60, 0x80, 61, 0, 0xB0}, {{0x80, 61, 0}}},
        ParseCase{
            "AllStatusBytesAlone", {0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0xF1, 0xF7, 0xFF}, {}}),
    CaseName<ParseCase>);

TEST(MidiParser, ResetForgetsRunningStatusAndPartialMessage)
{
    CMidiParser parser;
    MidiMessage message;
    for (uint8_t nByte : std::vector<uint8_t>{0x90, 60, 100, 61})
        parser.Feed(nByte, message);
    parser.Reset();
    EXPECT_FALSE(parser.Feed(62, message));
    EXPECT_FALSE(parser.Feed(100, message));
}
} // namespace
