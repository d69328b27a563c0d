#include "WavWriter.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr int kBytesPerFrame = kChannels * kBytesPerSample;
constexpr std::size_t kHeaderBytes = 44;
// The RIFF size fields are 32-bit; keep well inside them.
constexpr std::size_t kMaxDataBytes = 0x40000000;

void PutU16(std::vector<char>& bytes, std::uint16_t n)
{
    bytes.push_back(static_cast<char>(n & 0xFFu));
    bytes.push_back(static_cast<char>(n >> 8));
}

void PutU32(std::vector<char>& bytes, std::uint32_t n)
{
    for (int nShift = 0; nShift < 32; nShift += 8)
        bytes.push_back(static_cast<char>((n >> nShift) & 0xFFu));
}

void PutTag(std::vector<char>& bytes, const char (&szTag)[5])
{
    bytes.insert(bytes.end(), szTag, szTag + 4);
}

// The whole file in little-endian byte order, whatever the host's.
std::vector<char> EncodeWav(int nRate, std::span<const int16_t> samples)
{
    const auto nDataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::vector<char> bytes;
    bytes.reserve(kHeaderBytes + nDataBytes);
    PutTag(bytes, "RIFF");
    PutU32(bytes, static_cast<std::uint32_t>(kHeaderBytes - 8) + nDataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16); // size of the format chunk
    PutU16(bytes, 1);  // integer PCM
    PutU16(bytes, kChannels);
    PutU32(bytes, static_cast<std::uint32_t>(nRate));                  // frames per second
    PutU32(bytes, static_cast<std::uint32_t>(nRate) * kBytesPerFrame); // bytes per second
    PutU16(bytes, kBytesPerFrame);                                     // block alignment
    PutU16(bytes, 8 * kBytesPerSample);                                // bits per sample
    PutTag(bytes, "data");
    PutU32(bytes, nDataBytes);
    for (const int16_t nSample : samples)
        PutU16(bytes, static_cast<std::uint16_t>(nSample));
    return bytes;
}

// A name next to path that nothing uses yet.
fs::path TempPathFor(const fs::path& path)
{
    std::random_device random;
    const fs::path folder = path.parent_path();
    fs::path temp;
    for (int nTry = 0; nTry < 16; ++nTry)
    {
        char szSuffix[16];
        std::snprintf(szSuffix, sizeof szSuffix, ".%08x.part", static_cast<unsigned>(random()));
        temp = folder / (path.filename().string() + szSuffix);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(temp, ec)))
            break;
    }
    return temp;
}

bool Fail(std::string* pError, std::string strWhy)
{
    if (pError)
        *pError = std::move(strWhy);
    return false;
}
} // namespace

bool WriteWavFile(const fs::path& path, int nRate, std::span<const int16_t> samples, std::string* pError)
{
    const std::u8string strUtf8 = path.u8string();
    const std::string strPath = "'" + std::string(strUtf8.begin(), strUtf8.end()) + "'";
    if (samples.size() % kChannels != 0 || samples.size() * kBytesPerSample > kMaxDataBytes || nRate <= 0)
        return Fail(pError, "Cannot write " + strPath + ": the sound is not whole stereo frames or too long");
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return Fail(pError, "Cannot write " + strPath + ": it is a folder");

    const fs::path temp = TempPathFor(path);
    const std::vector<char> bytes = EncodeWav(nRate, samples);
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return Fail(pError, "Cannot create " + strPath + ": its folder is missing or not writable");
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close(); // flushes; a full disk shows up here at the latest
    if (file.fail())
    {
        fs::remove(temp, ec);
        return Fail(pError, "Writing " + strPath + " failed: the disk is full or reported an error");
    }
    fs::rename(temp, path, ec);
    if (ec)
    {
        const std::string strWhy = ec.message();
        fs::remove(temp, ec);
        return Fail(pError, "Cannot replace " + strPath + ": " + strWhy);
    }
    return true;
}
