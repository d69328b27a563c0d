#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// Writes interleaved 16-bit stereo frames (left, right, left, ...) as a RIFF WAV file: PCM, 2 channels,
// nRate frames per second. The bytes go to a temporary file in the same folder, which replaces path
// only once everything was written and flushed; on failure that file is removed again, so path is
// either the complete new file or untouched. Returns false on failure, with a plain explanation in
// *pError when given. samples must hold whole frames (an even count) of at most about 1 GB.
bool WriteWavFile(const std::filesystem::path& path, int nRate, std::span<const int16_t> samples,
                  std::string* pError = nullptr);
