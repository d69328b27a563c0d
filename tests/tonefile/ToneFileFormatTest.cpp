// What a saved tone file holds, byte by byte, and that it reads back exactly.

#include "SerializeTone.h"
#include "TempFolder.h"
#include "TestToneFile.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
class ToneFileFormatTest : public testing::Test
{
protected:
    // Takes the tone by value and saves it to m_file. A failed save is only a non-fatal failure
    // carrying the error detail, so whatever the file then holds is still returned and the byte
    // comparisons still run.
    std::vector<std::uint8_t> Save(CTone tone)
    {
        ToneFileError error;
        EXPECT_TRUE(SerializeTone(true, m_file, tone, &error)) << error.m_strDetail;
        return ReadAllBytes(m_file);
    }

    CTempFolder m_folder;
    // gtest makes a new fixture for each test, so every test writes and reads this one path in a
    // temporary folder of its own.
    std::filesystem::path m_file = m_folder.Path() / "tone.Velmoradat";
};

// One expected run of bytes: a field label for the failure message, the field's offset from the
// start of the file, and the bytes that must be there.
struct PlacedBytes
{
    const char* m_szWhat;
    std::size_t m_nOffset;
    std::vector<std::uint8_t> m_bytes;
};

TEST_F(ToneFileFormatTest, SavedFileHasVersionThreeAndEveryFieldAtItsOffset)
{
    CTone tone;
    tone.m_nAlgorithm = 4;
    tone.m_nOctave = -1;
    tone.m_dPitch = 1.0;
    tone.m_dVolume = 0.5;
    tone.m_dPan = -2.0;
    tone.m_op[1].m_nWave = 5;
    tone.m_op[1].m_dFreq = 2.0;
    tone.m_op[3].m_dDuty = 0.25;
    tone.m_ampEnv.m_dAttack = -1.0;
    tone.m_modEnv.m_dRelease = 3.0;
    tone.m_dMod1Lv = 0.75;
    tone.m_dMod2Lv = -1.0;

    const std::vector<std::uint8_t> bytes = Save(tone);
    // 257 bytes is 1 version byte, plus two 4-byte ints (8), three reals (24), four operators of
    // 36 bytes each (a 4-byte wave and four reals, 144), two envelopes of four reals (64) and two
    // mod levels (16).
    ASSERT_EQ(bytes.size(), 257u);

    // IEEE 754 binary64 patterns, little-endian: 1.0 = 3FF0..., 0.5 = 3FE0..., -2.0 = C000...,
    // 2.0 = 4000..., 0.25 = 3FD0..., -1.0 = BFF0..., 3.0 = 4008..., 0.75 = 3FE8...
    const PlacedBytes kPlaced[] = {
        {"version", 0, {0x03}},
        {"m_nAlgorithm", 1, {0x04, 0x00, 0x00, 0x00}},
        {"m_nOctave", 5, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"m_dPitch", 9, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"m_dVolume", 17, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}},
        {"m_dPan", 25, {0, 0, 0, 0, 0, 0, 0x00, 0xC0}},
        {"m_op[0].m_nWave", 33, {0, 0, 0, 0}},
        {"m_op[0].m_dFreq", 37, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"m_op[0].m_dLevel", 45, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"m_op[0].m_dDuty", 61, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}},
        {"m_op[1].m_nWave", 69, {0x05, 0, 0, 0}},
        {"m_op[1].m_dFreq", 73, {0, 0, 0, 0, 0, 0, 0x00, 0x40}},
        {"m_op[3].m_dDuty", 169, {0, 0, 0, 0, 0, 0, 0xD0, 0x3F}},
        {"m_ampEnv.m_dAttack", 177, {0, 0, 0, 0, 0, 0, 0xF0, 0xBF}},
        {"m_ampEnv.m_dSustain", 193, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"m_modEnv.m_dRelease", 233, {0, 0, 0, 0, 0, 0, 0x08, 0x40}},
        {"m_dMod1Lv", 241, {0, 0, 0, 0, 0, 0, 0xE8, 0x3F}},
        {"m_dMod2Lv", 249, {0, 0, 0, 0, 0, 0, 0xF0, 0xBF}},
    };
    // Fields the test never set are checked too: m_op[0].m_dLevel at 45 and m_ampEnv.m_dSustain at
    // 193 must hold the CTone default 1.0, and m_op[0].m_dDuty at 61 must hold 0.5. Offsets follow
    // the layout, e.g. m_op[3].m_dDuty = 33 + 3*36 + 4 + 3*8 = 169, and m_nOctave -1 is FF FF FF
    // FF in two's complement.
    for (const PlacedBytes& placed : kPlaced)
    {
        const std::vector<std::uint8_t> actual(
            bytes.begin() + static_cast<std::ptrdiff_t>(placed.m_nOffset),
            bytes.begin() + static_cast<std::ptrdiff_t>(placed.m_nOffset + placed.m_bytes.size()));
        EXPECT_EQ(actual, placed.m_bytes) << placed.m_szWhat << " at offset " << placed.m_nOffset;
    }
}

TEST_F(ToneFileFormatTest, SavedFileMatchesTheLayoutBuiltByHand)
{
    const CTone tone = DistinctTone();
    // BuildToneFile lays the bytes out independently of SerializeTone. Both a tone whose fields
    // all differ and an all-default tone must match it exactly.
    EXPECT_EQ(Save(tone), BuildToneFile(3, 3, tone));
    const CTone defaults;
    EXPECT_EQ(Save(defaults), BuildToneFile(3, 3, defaults));
}

TEST_F(ToneFileFormatTest, RandomTonesReadBackBitForBit)
{
    // A fixed seed gives the same 200 tones on every run, so a round number reported in a failure
    // can be run again.
    std::mt19937_64 random(20240611);
    for (int nRound = 0; nRound < 200; ++nRound)
    {
        const CTone original = RandomTone(random);
        const std::vector<std::uint8_t> bytes = Save(original);
        ASSERT_EQ(bytes, BuildToneFile(3, 3, original)) << "round " << nRound;

        CTone loaded; // defaults, so a field the reader skips shows up
        ToneFileError error;
        ASSERT_TRUE(SerializeTone(false, m_file, loaded, &error)) << error.m_strDetail;
        ExpectSameTone(original, loaded);
        // HasFailure covers every failure so far in the test, so the first round that fails ends
        // the loop with its number in the message.
        if (HasFailure())
            FAIL() << "round " << nRound;
    }
}

TEST_F(ToneFileFormatTest, SavingOverALongerFileReplacesItWhole)
{
    // A 1000-byte file of 0xAB is already at the path. The save must cut it down to 257 bytes, and
    // the folder must hold no second file left beside it.
    WriteAllBytes(m_file, std::vector<std::uint8_t>(1000, 0xAB));
    const CTone tone = DistinctTone();
    EXPECT_EQ(Save(tone), BuildToneFile(3, 3, tone));
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"tone.Velmoradat"});
}

TEST_F(ToneFileFormatTest, SavingDoesNotChangeTheTone)
{
    CTone tone = DistinctTone();
    // SerializeTone takes the tone by non-const reference in both directions, so the test checks
    // that saving does not write into it.
    ASSERT_TRUE(SerializeTone(true, m_file, tone));
    ExpectSameTone(DistinctTone(), tone);
}
} // namespace
