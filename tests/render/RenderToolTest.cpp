/*
 * Tests the command-line render program end to end: each test runs the built program through the
 * system shell with arguments and reads back what it left behind. The fixture gives every test its
 * own temporary folder, captures the program's stderr and stdout into files there, and lists the
 * output folder to check that only the expected WAV file, or nothing at all, was written. Rendered
 * files are parsed by ReadWavFile and compared frame by frame with a sine computed the same way
 * the default tone computes it. Separate case tables cover release timing, rejected arguments,
 * mixed modes and help placement.
 */
#include "SerializeTone.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

namespace
{
constexpr double kTwoPi = 6.283185307179586;

// sin(2 pi f t / rate) x gain x 32767 truncated toward zero.
int16_t Sine(double dHz, int t, int nRate, double dGain)
{
    // The value is truncated toward zero before narrowing, so the expected samples match the
    // renderer bit for bit and the tests can use exact equality; for example, gain 0.25 peaks at
    // 8191.
    return static_cast<int16_t>(std::sin(kTwoPi * dHz * t / nRate) * dGain * 32767.0);
}

// Exit code, plus the captured text of both streams. The exit code is -1 when the program did not
// end normally.
struct RunResult
{
    int m_nExit;
    std::string m_strError;  // what the program wrote to stderr
    std::string m_strOutput; // and to stdout
};

// Reads the whole file in binary mode; a path that cannot be opened gives an empty string instead
// of an error.
std::string FileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Each test gets an empty output folder; the program's stderr is kept beside it.
class RenderTool : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name is built from the suite and test names, so parallel tests in different
        // processes each get their own directory.
        const auto* pInfo = testing::UnitTest::GetInstance()->current_test_info();
        std::string strName = "velmora-render-" + std::string(pInfo->test_suite_name()) + "-" + pInfo->name();
        // Parameterized suites and tests carry '/' in their names, such as
        // "Frames/RenderToolRelease" and "SilencesFromTheNoteOffCall/0". Replacing it keeps the
        // name a single path component.
        for (char& ch : strName)
            if (ch == '/')
                ch = '_';
        m_root = fs::path(testing::TempDir()) / strName;
        // This clears leftovers from an earlier run that was interrupted, so OutputFolder starts
        // out empty.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "out");
    }

    void TearDown() override { fs::remove_all(m_root); }

    fs::path Out(const std::string& strName) const { return m_root / "out" / strName; }

    RunResult Run(const std::vector<std::string>& args) const
    {
        // Each word is wrapped in single quotes so the shell passes spaces and option-like values
        // through unchanged.
        std::string strCommand = "'" + std::string(VELMORA_RENDER_EXE) + "'";
        for (const std::string& strArg : args)
            strCommand += " '" + strArg + "'";
        const fs::path errorFile = m_root / "stderr.txt";
        const fs::path outputFile = m_root / "stdout.txt";
        // Both streams go to files under the test root rather than into the output folder, so they
        // never appear in OutputFolder's listing.
        strCommand += " 2>'" + errorFile.string() + "' >'" + outputFile.string() + "'";
        const int nStatus = std::system(strCommand.c_str());
        RunResult result{-1, FileText(errorFile), FileText(outputFile)};
#ifdef _WIN32
        result.m_nExit = nStatus;
#else
        // On POSIX, std::system returns a wait status, which has to be unpacked. On Windows it is
        // taken as the exit code directly.
        result.m_nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
#endif
        return result;
    }

    // Names in the output folder: the WAV file and nothing else, or nothing at all after a failure.
    std::vector<std::string> OutputFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_root / "out"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path m_root;
};

TEST_F(RenderTool, DefaultToneIsAQuarterScaleSine)
{
    const RunResult result =
        Run({"--key", "14", "--rate", "44100", "--frames", "44100", "--out", Out("a.wav").string()});
    ASSERT_EQ(result.m_nExit, 0) << result.m_strError;
    EXPECT_EQ(OutputFolder(), std::vector<std::string>{"a.wav"});
    WavFile wav;
    ASSERT_TRUE(ReadWavFile(Out("a.wav"), wav));
    EXPECT_EQ(wav.m_nFormat, 1);
    EXPECT_EQ(wav.m_nChannels, 2);
    EXPECT_EQ(wav.m_nRate, 44100);
    EXPECT_EQ(wav.m_nByteRate, 44100 * 4);
    EXPECT_EQ(wav.m_nBlockAlign, 4);
    EXPECT_EQ(wav.m_nBits, 16);
    ASSERT_EQ(wav.Frames(), 44100);
    for (int t = 0; t < 44100; ++t)
    {
        ASSERT_EQ(wav.Left(t), Sine(440.0, t, 44100, 0.25)) << t;
        ASSERT_EQ(wav.Right(t), wav.Left(t)) << t;
    }
}

TEST_F(RenderTool, DefaultsAreKey14AndTwoSeconds)
{
    // With no --key and no --frames, the program must still play 440 Hz for 44100 frames, which is
    // two seconds at 22050 Hz.
    const RunResult result = Run({"--rate", "22050", "--out", Out("b.wav").string()});
    ASSERT_EQ(result.m_nExit, 0) << result.m_strError;
    WavFile wav;
    ASSERT_TRUE(ReadWavFile(Out("b.wav"), wav));
    EXPECT_EQ(wav.m_nRate, 22050);
    ASSERT_EQ(wav.Frames(), 44100);
    for (int t = 0; t < wav.Frames(); ++t)
        ASSERT_EQ(wav.Left(t), Sine(440.0, t, 22050, 0.25)) << t;
}

TEST_F(RenderTool, PlaysTheToneFileGiven)
{
    CTone tone;
    // Pan -1.0 puts the whole note on the left, so the right channel must be exactly 0 on every
    // frame.
    tone.m_dPan = -1.0;
    tone.m_dVolume = 0.5;
    ToneFileError error;
    // The tone is written to disk through the same serializer the program reads with, so the test
    // depends only on the file format round trip.
    ASSERT_TRUE(SerializeTone(true, m_root / "left.Velmoradat", tone, &error)) << error.m_strDetail;
    const RunResult result = Run({"--tone", (m_root / "left.Velmoradat").string(), "--key", "2", "--frames",
                                  "4410", "--out", Out("c.wav").string()});
    ASSERT_EQ(result.m_nExit, 0) << result.m_strError;
    WavFile wav;
    ASSERT_TRUE(ReadWavFile(Out("c.wav"), wav));
    ASSERT_EQ(wav.Frames(), 4410);
    for (int t = 0; t < wav.Frames(); ++t)
    {
        // Key 2 is expected to be 220 Hz, and the rate falls back to 44100 because no --rate is
        // given.
        ASSERT_EQ(wav.Left(t), Sine(220.0, t, 44100, 0.5)) << t;
        ASSERT_EQ(wav.Right(t), 0) << t;
    }
}

struct ReleaseCase
{
    int m_nRate;
    int m_nReleaseArg;
    // Worked example at 44100: calls start at 0, 2205, 3087, 3969 and so on in steps of 882. A
    // release at 2206 falls inside the 2205 call, so silence begins at 3087. A release at 10000
    // gives 2205 + 9 × 882 = 10143. At 22050 the steps are 1102 and then 441, so 5000 gives 1102 +
    // 9 × 441 = 5071.
    int m_nSilentFrom; // start of the first render call at or after the release frame, never the first call
};

// Calls start at 0, then rate / 20, then every rate / 50 frames.
const ReleaseCase kReleaseCases[] = {
    {44100, 0, 2205},      {44100, 2205, 2205}, {44100, 2206, 3087},
    {44100, 10000, 10143}, {22050, 0, 1102},    {22050, 5000, 5071},
};

class RenderToolRelease : public RenderTool, public testing::WithParamInterface<ReleaseCase>
{
};

// The default tone's release setting is 0: from the note-off on the note is silent.
TEST_P(RenderToolRelease, SilencesFromTheNoteOffCall)
{
    const ReleaseCase& c = GetParam();
    const RunResult result =
        Run({"--rate", std::to_string(c.m_nRate), "--release", std::to_string(c.m_nReleaseArg), "--frames",
             "20000", "--out", Out("r.wav").string()});
    ASSERT_EQ(result.m_nExit, 0) << result.m_strError;
    WavFile wav;
    ASSERT_TRUE(ReadWavFile(Out("r.wav"), wav));
    ASSERT_EQ(wav.Frames(), 20000);
    // Before the silent call, the note must be the untouched default sine, with no fade.
    for (int t = 0; t < c.m_nSilentFrom; ++t)
        ASSERT_EQ(wav.Left(t), Sine(440.0, t, c.m_nRate, 0.25)) << t;
    // OR-ing both channels checks in one comparison that left and right are both zero.
    for (int t = c.m_nSilentFrom; t < wav.Frames(); ++t)
        ASSERT_EQ(wav.Left(t) | wav.Right(t), 0) << t;
}

INSTANTIATE_TEST_SUITE_P(Frames, RenderToolRelease, testing::ValuesIn(kReleaseCases));

struct BadArgsCase
{
    const char* m_szWhat;
    std::vector<std::string> m_args; // "@" stands for the output path
};

// Every case must fail with exit 2 and the usage text. The ten-minute limit at 22050 Hz is 22050 ×
// 600 = 13230000 frames, so the case goes one frame past it.
const BadArgsCase kBadArgsCases[] = {
    {"key above 45", {"--key", "46", "--out", "@"}},
    {"negative key", {"--key", "-1", "--out", "@"}},
    {"key not a number", {"--key", "a", "--out", "@"}},
    {"rate not offered", {"--rate", "48000", "--out", "@"}},
    {"no frames", {"--frames", "0", "--out", "@"}},
    {"frames with trailing text", {"--frames", "12x", "--out", "@"}},
    {"more than ten minutes", {"--rate", "22050", "--frames", "13230001", "--out", "@"}},
    {"negative release", {"--release", "-1", "--out", "@"}},
    {"option without its value", {"--out", "@", "--key"}},
    {"unknown option", {"--bogus", "--out", "@"}},
    {"stray argument", {"14", "--out", "@"}},
    {"no output", {"--key", "3"}},
};

class RenderToolBadArgs : public RenderTool, public testing::WithParamInterface<BadArgsCase>
{
};

TEST_P(RenderToolBadArgs, ShowUsageAndWriteNothing)
{
    const BadArgsCase& c = GetParam();
    std::vector<std::string> args = c.m_args;
    // The "@" placeholder is swapped for a path inside this test's output folder, so a program
    // that wrongly writes anything is caught by OutputFolder.
    for (std::string& strArg : args)
        if (strArg == "@")
            strArg = Out("x.wav").string();
    const RunResult result = Run(args);
    EXPECT_EQ(result.m_nExit, 2) << c.m_szWhat;
    EXPECT_NE(result.m_strError.find("usage: velmora-render"), std::string::npos) << c.m_szWhat;
    // A rejected command line must not even create the output file.
    EXPECT_TRUE(OutputFolder().empty()) << c.m_szWhat;
}

INSTANTIATE_TEST_SUITE_P(Arguments, RenderToolBadArgs, testing::ValuesIn(kBadArgsCases));

TEST_F(RenderTool, MissingToneFileExitsWithItsMessage)
{
    // Missing tone file: exit 1 rather than 2, and stderr carries both the shared cannot-open
    // message and the path.
    const fs::path missing = m_root / "none.Velmoradat";
    const RunResult result = Run({"--tone", missing.string(), "--out", Out("d.wav").string()});
    EXPECT_EQ(result.m_nExit, 1);
    EXPECT_NE(result.m_strError.find(kStrFileCannotOpen), std::string::npos) << result.m_strError;
    EXPECT_NE(result.m_strError.find(missing.string()), std::string::npos) << result.m_strError;
    EXPECT_TRUE(OutputFolder().empty());
}

TEST_F(RenderTool, DamagedToneFileExitsWithItsMessage)
{
    const fs::path damaged = m_root / "short.Velmoradat";
    // A file of only two bytes, too short to be a tone file, has to produce the read/write error
    // and not a crash or a partial render.
    std::ofstream(damaged, std::ios::binary) << "\x03\x01";
    const RunResult result = Run({"--tone", damaged.string(), "--out", Out("e.wav").string()});
    EXPECT_EQ(result.m_nExit, 1);
    EXPECT_NE(result.m_strError.find(kStrFileReadWriteError), std::string::npos) << result.m_strError;
    EXPECT_NE(result.m_strError.find(damaged.string()), std::string::npos) << result.m_strError;
    EXPECT_TRUE(OutputFolder().empty());
}

TEST_F(RenderTool, UnwritableOutputExitsWithoutLeftovers)
{
    // The parent folder "missing" does not exist. Exit 1 is expected, stderr must name the file,
    // and the output folder must stay empty, so no directory is created either.
    const RunResult result =
        Run({"--frames", "100", "--out", (m_root / "out" / "missing" / "f.wav").string()});
    EXPECT_EQ(result.m_nExit, 1);
    EXPECT_NE(result.m_strError.find("f.wav"), std::string::npos) << result.m_strError;
    EXPECT_TRUE(OutputFolder().empty());
}

// Options of the other mode after the mode is chosen, and words that look like options as values.
const BadArgsCase kModeMixCases[] = {
    {"note option with a score", {"--score", "@score", "--key", "3", "--out", "@"}},
    {"score option without a score", {"--polyphony", "4", "--out", "@"}},
    {"device without a score", {"--device"}},
    {"note option before the score", {"--frames", "100", "--score", "@score", "--out", "@"}},
};

class RenderToolModeMix : public RenderTool, public testing::WithParamInterface<BadArgsCase>
{
};

TEST_P(RenderToolModeMix, IsRefusedWithTheOptionNamed)
{
    const BadArgsCase& c = GetParam();
    // The score file is written before the arguments are substituted, so "@score" names a file
    // that really exists and the refusal comes from mixing the modes, not from a missing file.
    std::ofstream(m_root / "s.score") << "0 on 14\n100 off 14\n";
    std::vector<std::string> args = c.m_args;
    for (std::string& strArg : args)
        strArg = strArg == "@"        ? Out("x.wav").string()
                 : strArg == "@score" ? (m_root / "s.score").string()
                                      : strArg;
    const RunResult result = Run(args);
    EXPECT_EQ(result.m_nExit, 2) << c.m_szWhat;
    EXPECT_NE(result.m_strError.find("usage: velmora-render"), std::string::npos) << c.m_szWhat;
    EXPECT_TRUE(OutputFolder().empty()) << c.m_szWhat;
}

INSTANTIATE_TEST_SUITE_P(Arguments, RenderToolModeMix, testing::ValuesIn(kModeMixCases));

// --help wherever it stands as an option: the usage of both modes on stdout, exit 0, nothing written.
const std::vector<std::string> kHelpCases[] = {
    {"--help"},
    {"--key", "3", "--help"},
    {"--score", "@score", "--help"},
    {"--score", "@score", "--out", "@", "--help"},
    {"--help", "--score", "@score", "--device"},
};

class RenderToolHelp : public RenderTool, public testing::WithParamInterface<std::vector<std::string>>
{
};

TEST_P(RenderToolHelp, PrintsTheUsageAndExitsZero)
{
    std::vector<std::string> args = GetParam();
    for (std::string& strArg : args)
        strArg = strArg == "@"        ? Out("x.wav").string()
                 : strArg == "@score" ? (m_root / "s.score").string()
                                      : strArg;
    // The score path names no file in these cases, yet exit 0 is expected, so --help has to be
    // honoured before any input is read. The usage goes to stdout, not stderr.
    const RunResult result = Run(args);
    EXPECT_EQ(result.m_nExit, 0) << result.m_strError;
    EXPECT_NE(result.m_strOutput.find("usage: velmora-render"), std::string::npos) << result.m_strOutput;
    EXPECT_NE(result.m_strOutput.find("--score FILE"), std::string::npos) << result.m_strOutput;
    EXPECT_TRUE(OutputFolder().empty());
}

INSTANTIATE_TEST_SUITE_P(Arguments, RenderToolHelp, testing::ValuesIn(kHelpCases));

// Each option takes the next argument as its value, whatever it looks like: this is the note mode
// with a tone file named "--score", which does not exist.
TEST_F(RenderTool, AnOptionLikeValueIsAValue)
{
    // "--score" is taken as the value of --tone, so the program stays in note mode and fails to
    // open a tone file by that name.
    const RunResult result = Run({"--tone", "--score", "--out", Out("x.wav").string()});
    EXPECT_EQ(result.m_nExit, 1) << result.m_strError;
    EXPECT_NE(result.m_strError.find(kStrFileCannotOpen), std::string::npos) << result.m_strError;
    // The missing name appears on stderr in single quotes.
    EXPECT_NE(result.m_strError.find("'--score'"), std::string::npos) << result.m_strError;
    EXPECT_TRUE(OutputFolder().empty());
}

TEST_F(RenderTool, ADeviceIsWrittenDirectlyAndKept)
{
    const RunResult toNull = Run({"--frames", "100", "--out", "/dev/null"});
    EXPECT_EQ(toNull.m_nExit, 0) << toNull.m_strError;
    // After writing, /dev/null must still be a character device, which shows the program wrote
    // into it directly rather than replacing the path with a regular file.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    // Writes to /dev/full fail for lack of space, so this checks that a write error on a device
    // gives exit 1 and leaves the device in place.
    const RunResult toFull = Run({"--frames", "100", "--out", "/dev/full"});
    EXPECT_EQ(toFull.m_nExit, 1);
    EXPECT_NE(toFull.m_strError.find("WAV file not writable"), std::string::npos) << toFull.m_strError;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(RenderTool, ALinkIsWrittenThroughAndTheTargetKeepsItsMode)
{
    const fs::path target = Out("real.wav");
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms(0600));
    // The link is relative, so it resolves inside the output folder and the test can check that
    // its target text is unchanged afterwards.
    fs::create_symlink("real.wav", Out("link.wav"));

    const RunResult result = Run({"--frames", "100", "--out", Out("link.wav").string()});
    ASSERT_EQ(result.m_nExit, 0) << result.m_strError;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Out("link.wav"))));
    EXPECT_EQ(fs::read_symlink(Out("link.wav")), fs::path("real.wav"));
    // The size expected is a 44-byte header plus 100 frames of two 16-bit channels at 4 bytes
    // each. The "old" content is fully replaced.
    EXPECT_EQ(fs::file_size(target), 44u + 4u * 100u);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600));
    // Only link.wav and real.wav may remain.
    EXPECT_EQ(OutputFolder().size(), 2u); // no temporary file left beside them
}

TEST_F(RenderTool, TheLongestFileNameIsWritten)
{
    // 251 letters plus ".wav" makes a name of 255 characters in all.
    const std::string strName = std::string(255 - 4, 'w') + ".wav";
    const RunResult result = Run({"--frames", "100", "--out", Out(strName).string()});
    ASSERT_EQ(result.m_nExit, 0) << result.m_strError;
    EXPECT_EQ(OutputFolder(), std::vector<std::string>{strName});
    EXPECT_EQ(fs::file_size(Out(strName)), 44u + 4u * 100u);
}

// The same file under another name (a hard link shares device and inode): refused, input kept.
TEST_F(RenderTool, AnOutputThatIsTheToneFileIsRefused)
{
    CTone tone;
    const fs::path toneFile = Out("same.Velmoradat");
    ToneFileError error;
    ASSERT_TRUE(SerializeTone(true, toneFile, tone, &error)) << error.m_strDetail;
    const std::string strBytes = FileText(toneFile);
    // A hard link gives the tone file a second name with the same device and inode, so refusing
    // the output by name alone would not be enough.
    fs::create_hard_link(toneFile, Out("other-name.wav"));

    for (const char* szOut : {"same.Velmoradat", "other-name.wav"})
    {
        const RunResult result = Run({"--tone", toneFile.string(), "--out", Out(szOut).string()});
        // Exit 2 is expected for both names, and the tone file's bytes must be unchanged.
        EXPECT_EQ(result.m_nExit, 2) << szOut;
        EXPECT_NE(result.m_strError.find("is the input"), std::string::npos) << result.m_strError;
        EXPECT_EQ(FileText(toneFile), strBytes) << szOut;
    }
}
} // namespace
