#pragma once

// The tests' own, independently written picture of the tone file: a builder that lays out any
// version's bytes field by field, tones to feed it, and a field-by-field comparison.

#include "Tone.h"

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Bytes of a tone file whose version byte is nVersionByte and whose fields follow the layout of
// version nLayout (0..3): version 0 lacks m_dPan, the operator phases and m_dMod2Lv, version 1
// lacks m_dPan and m_dMod2Lv, version 2 lacks m_dPan.
std::vector<std::uint8_t> BuildToneFile(int nVersionByte, int nLayout, const CTone& tone);

// A tone whose every field differs from the default and from every other field.
CTone DistinctTone();

// A tone of random bits: every index in range, every real finite (denormals, -0.0 and the
// extremes included), the octave any 32-bit integer.
CTone RandomTone(std::mt19937_64& random);

// Every field of tone by name; reals as their bit patterns, so -0.0 and 0.0 differ.
std::vector<std::pair<std::string, std::uint64_t>> ToneFieldBits(const CTone& tone);

// Fails the current test for every field that differs, naming it.
void ExpectSameTone(const CTone& expected, const CTone& actual);
