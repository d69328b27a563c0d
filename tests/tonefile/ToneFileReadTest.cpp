// Reading tone files: the older layouts, files that end early, values the engine cannot use, and
// paths that cannot be opened. A failed read leaves the target tone exactly as it was.

#include "SerializeTone.h"
#include "TempFolder.h"
#include "TestToneFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <limits>

namespace
{
// These are the two user texts a failed read puts in m_strMessage. The first is reported when the
// path cannot be opened; the second when the content is too short or holds unusable values.
constexpr char kCannotOpen[] = "ファイルを開けません";
constexpr char kReadWriteError[] = "ファイル読み書き中にエラーが発生しました。";

class ToneFileReadTest : public testing::Test
{
protected:
    // Writes bytes to a file and reads it into m_tone, which starts as DistinctTone().
    bool Load(const std::vector<std::uint8_t>& bytes)
    {
        WriteAllBytes(m_file, bytes);
        // Returns SerializeTone's result. On failure m_error is filled in, and m_tone is expected
        // to be left untouched.
        return SerializeTone(false, m_file, m_tone, &m_error);
    }

    // A refused read must give exactly the expected text, name the file in the detail, and leave
    // m_tone equal to DistinctTone().
    void ExpectRefusedWith(const char* szMessage)
    {
        EXPECT_EQ(m_error.m_strMessage, szMessage);
        EXPECT_NE(m_error.m_strDetail.find(m_file.filename().string()), std::string::npos)
            << m_error.m_strDetail;
        ExpectSameTone(DistinctTone(), m_tone);
    }

    CTempFolder m_folder;
    std::filesystem::path m_file = m_folder.Path() / "in.Velmoradat";
    CTone m_tone = DistinctTone();
    ToneFileError m_error;
};

// The library's constants are compared byte for byte with the test's own copies, so a change to
// either text is caught.
TEST(ToneFileTexts, AreTheExactUserTexts)
{
    EXPECT_STREQ(kStrFileCannotOpen, kCannotOpen);
    EXPECT_STREQ(kStrFileReadWriteError, kReadWriteError);
}

// A tone whose fields are all different from DistinctTone's, so every field read shows.
CTone StoredTone()
{
    CTone tone;
    tone.m_nAlgorithm = 2;
    tone.m_nOctave = 5;
    tone.m_dPitch = 300.0;
    tone.m_dVolume = 0.9;
    tone.m_dPan = 0.6;
    for (int k = 0; k < kOperatorCount; ++k)
    {
        tone.m_op[k].m_nWave = k + 1;
        tone.m_op[k].m_dFreq = 0.0625 * (k + 1);
        tone.m_op[k].m_dLevel = 20.0 + k;
        tone.m_op[k].m_dPhase = 0.3 + 0.1 * k;
        tone.m_op[k].m_dDuty = 0.9 - 0.1 * k;
    }
    // Envelopes are filled in member order. All four values differ, so any two swapped fields
    // would show.
    tone.m_ampEnv = {0.11, 0.12, 0.13, 0.14};
    tone.m_modEnv = {0.21, 0.22, 0.23, 0.24};
    tone.m_dMod1Lv = 0.31;
    tone.m_dMod2Lv = -0.32;
    return tone;
}

// One version test: the version byte written, the layout whose fields follow it, the length that
// layout must have, and how many junk bytes are appended.
struct VersionCase
{
    int m_nVersionByte;
    int m_nLayout;
    std::size_t m_nLength;
    std::size_t m_nExtraBytes;
};

class ToneFileVersionTest : public ToneFileReadTest, public testing::WithParamInterface<VersionCase>
{
};

// Fields an older layout lacks read as 0.0; everything else comes from the file. Version bytes
// above 3 read the version-3 layout, and bytes after the last field are ignored.
TEST_P(ToneFileVersionTest, ReadsTheLayoutOfItsVersion)
{
    const VersionCase& c = GetParam();
    std::vector<std::uint8_t> bytes = BuildToneFile(c.m_nVersionByte, c.m_nLayout, StoredTone());
    // Layout 0 is 209 bytes: it lacks the four operator phases (32), Mod2Lv (8) and pan (8).
    // Layout 1 adds the phases (241), layout 2 adds Mod2Lv (249), and layout 3 adds pan (257).
    ASSERT_EQ(bytes.size(), c.m_nLength) << "the test's own layout";
    bytes.insert(bytes.end(), c.m_nExtraBytes, 0x7F); // 0x7F...: NaN if it were read as a real

    ASSERT_TRUE(Load(bytes)) << m_error.m_strDetail;

    CTone expected = StoredTone();
    // These checks mirror the lengths: below layout 3 pan is missing, below 2 Mod2Lv as well, and
    // below 1 every operator phase too. Because m_tone starts as DistinctTone, a missing field
    // that was left alone rather than zeroed would fail.
    if (c.m_nLayout < 3)
        expected.m_dPan = 0.0;
    if (c.m_nLayout < 2)
        expected.m_dMod2Lv = 0.0;
    if (c.m_nLayout < 1)
        for (ToneOperator& op : expected.m_op)
            op.m_dPhase = 0.0;
    ExpectSameTone(expected, m_tone);
}

INSTANTIATE_TEST_SUITE_P(Versions, ToneFileVersionTest,
                         testing::Values(VersionCase{0, 0, 209, 0}, VersionCase{1, 1, 241, 0},
                                         VersionCase{2, 2, 249, 0}, VersionCase{3, 3, 257, 0},
                                         VersionCase{9, 3, 257, 0}, VersionCase{255, 3, 257, 0},
                                         VersionCase{3, 3, 257, 100}, VersionCase{0, 0, 209, 48},
                                         VersionCase{2, 2, 249, 8}),
                         [](const testing::TestParamInfo<VersionCase>& paramInfo)
                         {
                             // For example, VersionCase{255, 3, 257, 0} is named
                             // Version255With0ExtraBytes. Every case differs in at least one of
                             // the two numbers, so no two names clash.
                             return "Version" + std::to_string(paramInfo.param.m_nVersionByte) + "With" +
                                    std::to_string(paramInfo.param.m_nExtraBytes) + "ExtraBytes";
                         });

TEST_F(ToneFileReadTest, ZeroSignedRealsKeepTheirSign)
{
    CTone tone = StoredTone();
    tone.m_dPitch = -0.0;
    ASSERT_TRUE(Load(BuildToneFile(3, 3, tone))) << m_error.m_strDetail;
    // Comparing bit patterns tells -0.0 from +0.0, which == on doubles would not.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(m_tone.m_dPitch), std::bit_cast<std::uint64_t>(-0.0));
}

struct ShortCase
{
    int m_nVersion;
    std::size_t m_nLength;
};

class ToneFileShortTest : public ToneFileReadTest, public testing::WithParamInterface<ShortCase>
{
};

// A file that ends before the last field its version needs is refused as a whole, even though
// most fields could have been read.
TEST_P(ToneFileShortTest, IsRefusedAndTheToneKept)
{
    const ShortCase& c = GetParam();
    std::vector<std::uint8_t> bytes = BuildToneFile(c.m_nVersion, c.m_nVersion, StoredTone());
    // Each cut ends the file early. 256, 248, 240 and 208 are each one byte short of their full
    // layout; 0 is empty; 1 holds only the version; 5 stops after the algorithm; 200 ends inside
    // the amp envelope.
    bytes.resize(c.m_nLength);
    EXPECT_FALSE(Load(bytes));
    ExpectRefusedWith(kReadWriteError);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ToneFileShortTest,
                         testing::Values(ShortCase{3, 256}, ShortCase{3, 0}, ShortCase{3, 1}, ShortCase{3, 5},
                                         ShortCase{3, 200}, ShortCase{0, 208}, ShortCase{1, 240},
                                         ShortCase{2, 248}),
                         [](const testing::TestParamInfo<ShortCase>& paramInfo)
                         {
                             return "Version" + std::to_string(paramInfo.param.m_nVersion) + "CutTo" +
                                    std::to_string(paramInfo.param.m_nLength) + "Bytes";
                         });

// A test name from a description: its letters and digits, the rest dropped.
std::string TestName(const char* szWhat)
{
    // Example: "algorithm -1" becomes "algorithmMinus1" and "volume +inf" becomes "volumePlusinf".
    // Spaces and other signs are dropped, since gtest parameter names allow only letters, digits
    // and underscores.
    std::string strName;
    for (const char* p = szWhat; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            strName += *p;
        else if (*p == '-')
            strName += "Minus";
        else if (*p == '+')
            strName += "Plus";
    return strName;
}

struct HostileCase
{
    const char* m_szWhat;
    void (*m_pSpoil)(CTone&);
};

class ToneFileHostileTest : public ToneFileReadTest, public testing::WithParamInterface<HostileCase>
{
};

// Indexes the engine selects by, and reals that are not numbers, only come from damaged or
// foreign files; such a file is refused rather than handed to the engine.
TEST_P(ToneFileHostileTest, IsRefusedAndTheToneKept)
{
    // The spoilt tone is written in the normal version-3 layout, so the one spoilt value is all
    // that makes the file bad.
    CTone tone = StoredTone();
    GetParam().m_pSpoil(tone);
    EXPECT_FALSE(Load(BuildToneFile(3, 3, tone))) << GetParam().m_szWhat;
    ExpectRefusedWith(kReadWriteError);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The Mod2Lv case uses a NaN with its sign bit set, so a negative NaN must be refused as well.
INSTANTIATE_TEST_SUITE_P(
    Values, ToneFileHostileTest,
    testing::Values(HostileCase{"algorithm 5", [](CTone& spoilt) { spoilt.m_nAlgorithm = 5; }},
                    HostileCase{"algorithm -1", [](CTone& spoilt) { spoilt.m_nAlgorithm = -1; }},
                    HostileCase{"algorithm INT_MIN",
                                [](CTone& spoilt) { spoilt.m_nAlgorithm = std::numeric_limits<int>::min(); }},
                    HostileCase{"Main waveform 6", [](CTone& spoilt) { spoilt.m_op[0].m_nWave = 6; }},
                    HostileCase{"Mod3 waveform -1", [](CTone& spoilt) { spoilt.m_op[3].m_nWave = -1; }},
                    HostileCase{"pitch NaN", [](CTone& spoilt) { spoilt.m_dPitch = kNaN; }},
                    HostileCase{"volume +inf", [](CTone& spoilt) { spoilt.m_dVolume = kInf; }},
                    HostileCase{"pan -inf", [](CTone& spoilt) { spoilt.m_dPan = -kInf; }},
                    HostileCase{"Mod2 duty NaN", [](CTone& spoilt) { spoilt.m_op[2].m_dDuty = kNaN; }},
                    HostileCase{"mod release inf", [](CTone& spoilt) { spoilt.m_modEnv.m_dRelease = kInf; }},
                    HostileCase{"Mod2Lv NaN", [](CTone& spoilt) { spoilt.m_dMod2Lv = -kNaN; }}),
    [](const testing::TestParamInfo<HostileCase>& paramInfo) { return TestName(paramInfo.param.m_szWhat); });

TEST_F(ToneFileReadTest, IndexesAtTheEdgesOfTheirRangesAreRead)
{
    // Algorithm 0 to 4 and waveform 0 to 5 are read. The values just past each end (algorithm 5
    // and -1, waveform 6 and -1) are among the refused cases.
    for (const auto& [nAlgorithm, nWave] : {std::pair{0, 0}, std::pair{4, 5}})
    {
        CTone tone = StoredTone();
        tone.m_nAlgorithm = nAlgorithm;
        for (ToneOperator& op : tone.m_op)
            op.m_nWave = nWave;
        ASSERT_TRUE(Load(BuildToneFile(3, 3, tone))) << m_error.m_strDetail;
        ExpectSameTone(tone, m_tone);
    }
}

TEST_F(ToneFileReadTest, AHostileValueInAnOldVersionIsRefusedToo)
{
    CTone tone = StoredTone();
    tone.m_dMod1Lv = kNaN;
    // Mod1Lv is already present in layout 0, so the value check applies to the oldest layout too,
    // not only to fields added later.
    EXPECT_FALSE(Load(BuildToneFile(0, 0, tone)));
    ExpectRefusedWith(kReadWriteError);
}

TEST_F(ToneFileReadTest, AMissingFileCannotBeOpened)
{
    EXPECT_FALSE(SerializeTone(false, m_file, m_tone, &m_error));
    ExpectRefusedWith(kCannotOpen);
}

TEST_F(ToneFileReadTest, AFolderCannotBeOpened)
{
    // A folder exists at the path, yet the read must still report the cannot-open text, not the
    // read-error text.
    std::filesystem::create_directory(m_file);
    EXPECT_FALSE(SerializeTone(false, m_file, m_tone, &m_error));
    ExpectRefusedWith(kCannotOpen);
}

TEST_F(ToneFileReadTest, AFileInAMissingFolderCannotBeOpened)
{
    m_file = m_folder.Path() / "gone" / "in.Velmoradat";
    EXPECT_FALSE(SerializeTone(false, m_file, m_tone, &m_error));
    ExpectRefusedWith(kCannotOpen);
}

TEST_F(ToneFileReadTest, WorksWithoutAnErrorRecord)
{
    CTone tone = DistinctTone();
    // No error record is passed here. Both the failed read of the still-missing file and the later
    // good read must work without one.
    EXPECT_FALSE(SerializeTone(false, m_file, tone));
    WriteAllBytes(m_file, BuildToneFile(3, 3, StoredTone()));
    EXPECT_TRUE(SerializeTone(false, m_file, tone));
    ExpectSameTone(StoredTone(), tone);
}
} // namespace
