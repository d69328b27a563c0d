#pragma once

// The tone file's bytes: one version byte, then every field of the tone record little-endian in
// record order (see ToneFields.h). No padding, magic number, checksum or length field.

#include "Tone.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

constexpr std::uint8_t TONE_FILE_VERSION = 3; // the version written; 0..2 are still read
constexpr std::size_t kToneFileSize = 257;    // bytes of a version-3 file

using ToneFileBytes = std::array<std::uint8_t, kToneFileSize>;

// The version-3 bytes of tone.
ToneFileBytes EncodeTone(const CTone& tone);

// Bytes a file of format version nVersion needs (a version above 3 is laid out as 3).
std::size_t ToneFileLength(int nVersion);

// Decodes a tone file held in bytes. A version above 3 is read as 3, fields an older version lacks
// become 0.0 and bytes after the last field are ignored. The file is refused when it ends early,
// when m_nAlgorithm lies outside 0..4 or an m_nWave outside 0..5, or when a real is not finite.
// On success stores the tone in tone and returns true; otherwise tone is untouched, *pstrProblem
// (when given) says what was wrong, and the result is false.
bool DecodeTone(std::span<const std::uint8_t> bytes, CTone& tone, std::string* pstrProblem = nullptr);
