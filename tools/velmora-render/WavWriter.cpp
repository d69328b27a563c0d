/*
 * Writes 16-bit stereo PCM WAV files through a file writer. Open writes a header with announced
 * sizes, Append converts samples to little-endian bytes block by block, and Finish rewrites both
 * size fields and commits. m_nDataBytes counts what has been appended and is capped at
 * kMaxWavDataBytes. WriteWavFile checks a whole buffer and runs Open, Append and Finish on it.
 */
#include "WavWriter.h"

#include <array>

namespace
{
constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr int kBytesPerFrame = kChannels * kBytesPerSample;
// The 44 bytes are a 12-byte RIFF header, a 24-byte "fmt " chunk and the 8-byte start of the
// "data" chunk.
constexpr std::size_t kHeaderBytes = 44;
constexpr std::size_t kRiffSizeOffset = 4;
constexpr std::size_t kDataSizeOffset = 40;
// Samples converted to little-endian bytes per write.
constexpr std::size_t kBlockSamples = 4096;

using Header = std::array<char, kHeaderBytes>;

void PutU16(char* p, std::uint16_t n)
{
    p[0] = static_cast<char>(n & 0xFFu);
    p[1] = static_cast<char>(n >> 8);
}

void PutU32(char* p, std::uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((n >> (8 * i)) & 0xFFu);
}

void PutTag(char* p, const char (&szTag)[5])
{
    for (int i = 0; i < 4; ++i)
        p[i] = szTag[i];
}

// The 44-byte header of a file of nDataBytes sample bytes, little-endian whatever the host's.
Header EncodeHeader(int nRate, std::uint32_t nDataBytes)
{
    Header header{};
    char* p = header.data();
    PutTag(p, "RIFF");
    // The RIFF size counts everything after its own 8 bytes. For example, one second at 44100 Hz
    // has 176400 data bytes, giving 176436.
    PutU32(p + kRiffSizeOffset, static_cast<std::uint32_t>(kHeaderBytes - 8) + nDataBytes);
    PutTag(p + 8, "WAVE");
    PutTag(p + 12, "fmt ");
    PutU32(p + 16, 16); // size of the format chunk
    PutU16(p + 20, 1);  // integer PCM
    PutU16(p + 22, kChannels);
    PutU32(p + 24, static_cast<std::uint32_t>(nRate));                  // frames per second
    PutU32(p + 28, static_cast<std::uint32_t>(nRate) * kBytesPerFrame); // bytes per second
    PutU16(p + 32, kBytesPerFrame);                                     // block alignment
    PutU16(p + 34, 8 * kBytesPerSample);                                // bits per sample
    PutTag(p + 36, "data");
    PutU32(p + kDataSizeOffset, nDataBytes);
    return header;
}
} // namespace

bool CWavFileWriter::Open(const std::filesystem::path& path, int nRate, std::uint64_t nFrames,
                          std::string& strWhy)
{
    if (!m_file.Open(path, strWhy))
        return false;
    m_nRate = nRate;
    // The announced size is clamped so it fits the 32-bit field; RenderToFile passes 0 frames and
    // so announces no data.
    const std::uint64_t nAnnounced = std::min(nFrames * kBytesPerFrame, kMaxWavDataBytes);
    m_file.Write(EncodeHeader(nRate, static_cast<std::uint32_t>(nAnnounced)));
    return true;
}

bool CWavFileWriter::Append(std::span<const int16_t> samples)
{
    const std::uint64_t nBytes = samples.size() * kBytesPerSample;
    // A span that would pass the limit is refused whole, and nothing of it is written.
    if (m_nDataBytes + nBytes > kMaxWavDataBytes)
        return false;
    std::array<char, kBlockSamples * kBytesPerSample> block;
    while (!samples.empty())
    {
        const std::size_t nCount = std::min(samples.size(), kBlockSamples);
        for (std::size_t i = 0; i < nCount; ++i)
            PutU16(block.data() + kBytesPerSample * i, static_cast<std::uint16_t>(samples[i]));
        m_file.Write(std::span(block.data(), kBytesPerSample * nCount));
        samples = samples.subspan(nCount);
    }
    // The size counts only spans that were accepted, and Finish writes it.
    m_nDataBytes += nBytes;
    return true;
}

bool CWavFileWriter::Finish(std::string& strWhy)
{
    // Both size fields, from the RIFF size on; a FIFO keeps those of Open.
    const Header header = EncodeHeader(m_nRate, static_cast<std::uint32_t>(m_nDataBytes));
    // Only the two 4-byte size fields are rewritten; the rest of the header stays as Open wrote
    // it.
    m_file.WriteAt(kRiffSizeOffset, std::span(header.data() + kRiffSizeOffset, 4));
    m_file.WriteAt(kDataSizeOffset, std::span(header.data() + kDataSizeOffset, 4));
    return m_file.Commit(strWhy) == CSafeFileWriter::ECommit::Done;
}

bool WriteWavFile(const std::filesystem::path& path, int nRate, std::span<const int16_t> samples,
                  std::string* pError)
{
    std::string strWhy;
    bool bDone = false;
    // An odd sample count, a buffer too large for the data field, or a rate that is not positive
    // are all refused before any file is opened.
    if (samples.size() % kChannels != 0 || samples.size() * kBytesPerSample > kMaxWavDataBytes || nRate <= 0)
        strWhy = "the sound is not whole stereo frames or too long";
    else
    {
        CWavFileWriter writer;
        // The exact frame count is announced, so the header is right from the start, and Finish
        // runs only when Open and Append both succeeded.
        bDone = writer.Open(path, nRate, samples.size() / kChannels, strWhy) && writer.Append(samples) &&
                writer.Finish(strWhy);
    }
    if (!bDone && pError)
        *pError = strWhy;
    return bDone;
}
