#pragma once

#include "SafeFileWriter.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// The most sample bytes a WAV file takes here: 1 GiB, well inside the 32-bit RIFF size fields.
inline constexpr std::uint64_t kMaxWavDataBytes = 0x40000000;

// Writes interleaved 16-bit stereo frames (left, right, left, ...) as a RIFF WAV file (PCM, 2
// channels) while they are made, through CSafeFileWriter: a regular file is replaced only once it is
// complete, a device is written directly. The sizes in the header are written once the last frame is
// known; an output that cannot seek (a FIFO) keeps the sizes given to Open.
class CWavFileWriter
{
public:
    // Opens path and writes the header, announcing nFrames frames (0 when not known yet). False with a
    // plain reason in strWhy when the output cannot be opened; nothing is changed then.
    bool Open(const std::filesystem::path& path, int nRate, std::uint64_t nFrames, std::string& strWhy);

    // Appends whole frames. False (and nothing written) once the data would pass kMaxWavDataBytes.
    bool Append(std::span<const int16_t> samples);

    // Sets the sizes in the header to the frames appended and completes the file. False with the
    // reason in strWhy when any byte could not be written; an existing regular file is then unchanged.
    bool Finish(std::string& strWhy);

private:
    CSafeFileWriter m_file;
    int m_nRate = 0;
    std::uint64_t m_nDataBytes = 0;
};

// The whole sound at once: Open with its length, Append, Finish. Refuses a sound that is not whole
// stereo frames or passes kMaxWavDataBytes before opening anything.
bool WriteWavFile(const std::filesystem::path& path, int nRate, std::span<const int16_t> samples,
                  std::string* pError = nullptr);
