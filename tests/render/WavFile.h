#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// A 16-bit PCM WAV file as read back by the tests, from its canonical 44-byte header on.
struct WavFile
{
    int m_nFormat = 0; // 1 = integer PCM
    int m_nChannels = 0;
    int m_nRate = 0;
    int m_nByteRate = 0;
    int m_nBlockAlign = 0;
    int m_nBits = 0;
    std::vector<int16_t> m_samples; // interleaved

    int Frames() const { return static_cast<int>(m_samples.size()) / 2; }
    int16_t Left(int t) const { return m_samples[2 * static_cast<size_t>(t)]; }
    int16_t Right(int t) const { return m_samples[2 * static_cast<size_t>(t) + 1]; }
};

// Reads path; fails the calling test (and returns false) if it is not a well-formed RIFF WAV file
// whose size fields agree with its length.
bool ReadWavFile(const std::filesystem::path& path, WavFile& wav);
