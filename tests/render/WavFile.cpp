/*
 * Parses the 44-byte canonical WAV header the renderer writes and records each mismatch as a gtest
 * failure. The 16-bit samples are returned interleaved.
 */
#include "WavFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
uint32_t U32(const std::string& bytes, size_t nAt)
{
    uint32_t n = 0;
    for (size_t i = 0; i < 4; ++i)
        n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[nAt + i])) << (8 * i);
    return n;
}

int U16(const std::string& bytes, size_t nAt)
{
    return static_cast<unsigned char>(bytes[nAt]) | static_cast<unsigned char>(bytes[nAt + 1]) << 8;
}
} // namespace

bool ReadWavFile(const std::filesystem::path& path, WavFile& wav)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), 44u) << path;
    if (bytes.size() < 44)
        return false;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(bytes, 16), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    const uint32_t nDataBytes = U32(bytes, 40);
    EXPECT_EQ(nDataBytes, bytes.size() - 44);
    // HasFailure covers the whole current test, so any earlier failure also makes this return
    // false.
    if (testing::Test::HasFailure() || nDataBytes != bytes.size() - 44)
        return false;
    wav.m_nFormat = U16(bytes, 20);
    wav.m_nChannels = U16(bytes, 22);
    wav.m_nRate = static_cast<int>(U32(bytes, 24));
    wav.m_nByteRate = static_cast<int>(U32(bytes, 28));
    wav.m_nBlockAlign = U16(bytes, 32);
    wav.m_nBits = U16(bytes, 34);
    wav.m_samples.resize(nDataBytes / 2);
    for (size_t i = 0; i < wav.m_samples.size(); ++i)
        wav.m_samples[i] = static_cast<int16_t>(U16(bytes, 44 + 2 * i));
    return true;
}
