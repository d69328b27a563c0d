// Scores: the score file, the offline rendering of a score through the streaming thread's voices and
// the offline device, and velmora-render's score mode and --threads option.

#include "ChildProcess.h"
#include "EngineThreadFixture.h"
#include "ReferenceSine.h"

#include "RenderNote.h"
#include "ScoreFile.h"
#include "ScoreRender.h"
#include "SerializeTone.h"
#include "SoundMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---- the score file ---------------------------------------------------------------------------

TEST(ScoreFile, ReadsTonesAndEventsInTimeOrder)
{
    // The text mixes a comment, a blank line, a tone path with a space inside and blanks after it,
    // events out of time order, leading spaces and a commented-out event. The checks below expect
    // the path whole but without the trailing blanks, the tones in file order (index 1 before 0),
    // the commented event ignored and the four events sorted by time.
    std::istringstream in("# a comment\n"
                          "\n"
                          "tone 1 my tones/bell.Velmoradat  \n"
                          "tone 0 lead.Velmoradat\n"
                          "250 off 14\n"
                          "0 on 14\n"
                          "  100 on 45 1\n"
                          "100 off 0 0\n"
                          "#250 on 3\n");
    Score score;
    ScoreProblem problem;
    ASSERT_TRUE(ParseScore(in, score, problem)) << problem.m_nLine << ": " << problem.m_strText;
    ASSERT_EQ(score.m_tones.size(), 2u);
    EXPECT_EQ(score.m_tones[0].m_nIndex, 1);
    EXPECT_EQ(score.m_tones[0].m_file, fs::path("my tones/bell.Velmoradat"));
    EXPECT_EQ(score.m_tones[1].m_nIndex, 0);
    ASSERT_EQ(score.m_events.size(), 4u);
    // Each row is time in ms, key, tone, on. The two events at 100 ms keep their file order, and
    // an event that names no tone gets tone 0.
    const int expected[4][4] = {{0, 14, 0, 1}, {100, 45, 1, 1}, {100, 0, 0, 0}, {250, 14, 0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        const ScoreEvent& e = score.m_events[i];
        // m_bOn is put into the int vector, so a note-on must read as 1 and a note-off as 0.
        EXPECT_EQ((std::vector<int>{e.m_nTimeMs, e.m_nKey, e.m_nTone, e.m_bOn}),
                  (std::vector<int>(std::begin(expected[i]), std::end(expected[i]))))
            << "event " << i;
    }
}

// A score text the parser must refuse, and the 1-based line it must name for it.
struct MalformedCase
{
    const char* m_szText;
    int m_nLine;
};

class MalformedScoreTest : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedScoreTest, IsRefusedAtItsLine)
{
    std::istringstream in(GetParam().m_szText);
    Score score;
    ScoreProblem problem;
    // A refusal must give both the line and a non-empty text, since velmora-render prints them as
    // the file's line and message.
    EXPECT_FALSE(ParseScore(in, score, problem));
    EXPECT_EQ(problem.m_nLine, GetParam().m_nLine);
    EXPECT_FALSE(problem.m_strText.empty());
}

// Refused: an unknown word, keys 46 and -1 (45 is accepted above), event tone 2, unknown
// direction, negative or fractional time, a missing key, an extra field, a tone line after an
// event, tone slot 2 and a tone line with no path. The blank first line in the fourth case shows
// that blank lines count toward the line number.
INSTANTIATE_TEST_SUITE_P(Lines, MalformedScoreTest,
                         ::testing::Values(MalformedCase{"0 on 14\nplay 14\n", 2},
                                           MalformedCase{"0 on 46\n", 1}, MalformedCase{"0 on -1\n", 1},
                                           MalformedCase{"\n0 on 4 2\n", 2}, MalformedCase{"0 up 4\n", 1},
                                           MalformedCase{"-5 on 4\n", 1}, MalformedCase{"1.5 on 4\n", 1},
                                           MalformedCase{"0 on\n", 1}, MalformedCase{"0 on 4 0 extra\n", 1},
                                           MalformedCase{"0 on 4\ntone 0 a.Velmoradat\n", 2},
                                           MalformedCase{"tone 2 a.Velmoradat\n", 1},
                                           MalformedCase{"tone 0\n", 1}));

// ---- offline rendering ------------------------------------------------------------------------

class ScoreRenderTest : public EngineThreadFixture
{
protected:
    void SetLiveTone(int nIndex, const CTone& tone)
    {
        // The engine's tones live in the shared g_tones; the write is made under g_toneLock, as
        // the live mix test does when it changes a tone.
        std::lock_guard<std::mutex> lock(g_toneLock);
        g_tones[nIndex] = tone;
    }

    static Score ParseText(const std::string& strText)
    {
        std::istringstream in(strText);
        Score score;
        ScoreProblem problem;
        // A parse failure is recorded with its line and text, but the partly filled score is still
        // returned, so the calling test carries on.
        EXPECT_TRUE(ParseScore(in, score, problem)) << problem.m_nLine << ": " << problem.m_strText;
        return score;
    }

    // Renders score offline, keeping what the sink is handed: the whole mix and the size of each
    // piece.
    struct Mixed
    {
        ScoreResult m_result;
        std::vector<int16_t> m_samples;
        std::vector<size_t> m_pieces;
    };

    static Mixed Mix(const Score& score, const ScorePlayback& playback)
    {
        Mixed mixed;
        // The sink appends each piece to the whole mix and records its size. Returning true lets
        // the rendering go on, and returning false stops it, as the refusing sink test shows.
        mixed.m_result =
            RenderScoreOffline(score, playback,
                               [&](std::span<const int16_t> piece)
                               {
                                   mixed.m_samples.insert(mixed.m_samples.end(), piece.begin(), piece.end());
                                   mixed.m_pieces.push_back(piece.size());
                                   return true;
                               });
        return mixed;
    }
};

// Eight notes of the default sine, each started at an odd time, all held until 1500 ms. With the
// volume at 0.1 the sum of all eight stays below full scale, so the mix is their plain sum.
TEST_F(ScoreRenderTest, EightOverlappingNotesSoundAtTheirTimesWithoutUnderruns)
{
    CTone quiet;
    // At 0.1 the eight voices together reach at most 0.8 of full scale, so no sum clips.
    quiet.m_dVolume = 0.1;
    SetLiveTone(0, quiet);
    constexpr int kNotes = 8;
    constexpr int kOffMs = 1500;
    std::string strScore;
    int nKeys[kNotes];
    int nTimesMs[kNotes];
    for (int n = 0; n < kNotes; ++n)
    {
        // Keys 14, 17, … 35 and start times 37, 148, … 814 ms. The 111 ms spacing puts the starts
        // at uneven places inside periods.
        nKeys[n] = kKeyA + 3 * n;
        nTimesMs[n] = 37 + 111 * n;
        strScore += std::to_string(nTimesMs[n]) + " on " + std::to_string(nKeys[n]) + "\n";
    }
    for (int n = 0; n < kNotes; ++n)
        strScore += std::to_string(kOffMs) + " off " + std::to_string(nKeys[n]) + "\n";
    const Score score = ParseText(strScore);

    std::vector<int16_t> mixes[2];
    // Polyphony 8 for both runs, so only the thread count differs. The mixes must match sample for
    // sample.
    for (int nThreads : {1, 2})
    {
        const Mixed mixed = Mix(score, ScorePlayback{8, nThreads});
        ASSERT_TRUE(mixed.m_result.m_bOk);
        EXPECT_EQ(mixed.m_result.m_nUnderruns, 0);
        mixes[nThreads - 1] = mixed.m_samples;
    }
    EXPECT_EQ(mixes[0], mixes[1]) << "two threads changed the mix";
    const std::vector<int16_t>& mix = mixes[0];

    // Each note starts at the first period boundary at or after its time: within one device period.
    int nOnsets[kNotes];
    for (int n = 0; n < kNotes; ++n)
    {
        const double dFrame = nTimesMs[n] * kTestRate / 1000.0;
        // The onset is the period boundary at or after the frame, so a time falling exactly on a
        // boundary starts there. Were the rate 44100 and the period 256, 37 ms would be frame
        // 1631.7, rounded up to 1792.
        nOnsets[n] = static_cast<int>(std::ceil(dFrame / kScorePeriodFrames)) * kScorePeriodFrames;
        ASSERT_LT(nOnsets[n] - dFrame, kScorePeriodFrames);
    }
    // Until the note-offs are taken, at the period boundary after their time, the mix is the sum of
    // the eight sines, each from its own onset.
    const int nOffTaken =
        (kOffMs * kTestRate / 1000 + kScorePeriodFrames - 1) / kScorePeriodFrames * kScorePeriodFrames;
    // The mix must run past the last frame checked, so that the loop below stays inside it.
    ASSERT_GT(static_cast<int>(mix.size()) / 2, nOffTaken);
    for (int t = 0; t < nOffTaken; ++t)
    {
        int nExpected = 0;
        int nSounding = 0;
        for (int n = 0; n < kNotes; ++n)
        {
            if (t < nOnsets[n])
                continue;
            // Equal temperament counted from key 14 at 440 Hz. For example, key 17 is 440·2^(3/12)
            // ≈ 523.25 Hz.
            const double dFrequency = kFrequencyA * std::pow(2.0, (nKeys[n] - kKeyA) / 12.0);
            nExpected += ReferenceSineSample(dFrequency, kTestRate, t - nOnsets[n], 0.1);
            ++nSounding;
        }
        // Each reference sample is truncated toward zero separately, so the sum may be off by up
        // to one step per sounding voice. The right channel must equal the left because the
        // default tone is centred.
        ASSERT_NEAR(mix[2 * t], nExpected, nSounding) << "frame " << t;
        ASSERT_EQ(mix[2 * t + 1], mix[2 * t]) << "frame " << t;
    }
    // The release is 0: what the voices had rendered ahead of the device (its write cursor's lead of
    // at most three periods, and at most two chunks of 20 ms beyond it) still plays, then the mix is
    // silent and the rendering ends.
    const int nSilentFrom = nOffTaken + CSoundMixer::kMaxBurstPulls * kScorePeriodFrames + 2 * kTestRate / 50;
    for (size_t i = 2 * static_cast<size_t>(nSilentFrom); i < mix.size(); ++i)
        ASSERT_EQ(mix[i], 0) << "frame " << i / 2;
    // The rendering must also stop within a quarter second of the note-offs, not run on in
    // silence.
    EXPECT_LT(static_cast<int>(mix.size()) / 2, nOffTaken + kTestRate / 4);
}

TEST_F(ScoreRenderTest, HeldNoteIsTheNoteRenderedAlone)
{
    CTone tone;
    // Algorithm 2, modulator levels, a 0.1 attack, sustain 0.6 and an off-centre pan make the two
    // channels differ. The comparison then covers the envelope and panning, not just a plain sine.
    tone.m_nAlgorithm = 2;
    tone.m_op[1].m_dLevel = 3.0;
    tone.m_op[1].m_dFreq = 1.5;
    tone.m_op[3].m_dLevel = 0.5;
    tone.m_ampEnv.m_dAttack = 0.1;
    tone.m_ampEnv.m_dSustain = 0.6;
    tone.m_dPan = -0.4;
    SetLiveTone(0, tone);
    // The note-off is at 2000 ms, and only the first two seconds are compared. Those all come
    // before the off is taken, so the held part alone is checked.
    const Mixed mixed = Mix(ParseText("0 on 20\n2000 off 20\n"), ScorePlayback{4, 1});
    ASSERT_TRUE(mixed.m_result.m_bOk);
    const int nHeldFrames = 2 * kTestRate;
    const std::vector<int16_t> alone = RenderNote(tone, 20, nHeldFrames, -1);
    ASSERT_GE(mixed.m_samples.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i)
        ASSERT_EQ(mixed.m_samples[i], alone[i]) << "frame " << i / 2;
}

TEST_F(ScoreRenderTest, RenderingEndsTenSecondsAfterTheLastEventWhileANoteIsHeld)
{
    // Neither note is ever released, so only the 10 s limit after the last event can end the
    // rendering.
    const Score score = ParseText("0 on 5\n100 on 7\n");
    const Mixed mixed = Mix(score, ScorePlayback{4, 1});
    ASSERT_TRUE(mixed.m_result.m_bOk);
    const int nFrames = static_cast<int>(mixed.m_samples.size() / 2);
    // The last event at 100 ms plus 10 s, as frames; the checks below allow one period either way.
    const int nLatest = (100 + 10000) * kTestRate / 1000;
    EXPECT_LE(nFrames, nLatest + kScorePeriodFrames);
    EXPECT_GE(nFrames, nLatest - kScorePeriodFrames);
    // The bound known beforehand is exactly what a held note gives: whole periods up to 10 s after
    // the last event.
    const int nLastEventFrame = (100 * kTestRate + 999) / 1000;
    // That frame plus ten seconds, rounded up to a whole number of periods.
    const int nBound =
        (nLastEventFrame + 10 * kTestRate + kScorePeriodFrames - 1) / kScorePeriodFrames * kScorePeriodFrames;
    EXPECT_EQ(ScoreFramesAtMost(score, kTestRate), nBound);
    EXPECT_EQ(nFrames, nBound);
    // The mix reaches the sink period by period as it is made, never as one block at the end.
    EXPECT_EQ(mixed.m_pieces.size(), static_cast<size_t>(nBound / kScorePeriodFrames));
    for (const size_t nPiece : mixed.m_pieces)
        ASSERT_EQ(nPiece, 2u * kScorePeriodFrames);
}

TEST_F(ScoreRenderTest, ASinkThatRefusesStopsTheRendering)
{
    int nPieces = 0;
    const ScoreResult result = RenderScoreOffline(ParseText("0 on 5\n100 on 7\n"), ScorePlayback{4, 1},
                                                  [&](std::span<const int16_t>) { return ++nPieces < 3; });
    EXPECT_FALSE(result.m_bOk);
    EXPECT_FALSE(result.m_strProblem.empty());
    EXPECT_EQ(nPieces, 3);
}

// ---- velmora-render ---------------------------------------------------------------------------

class RenderToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random seed and test name keep the folders of different tests and runs apart.
        // Removing the folder first starts each test from an empty one.
        m_folder = fs::temp_directory_path() /
                   ("velmora-score-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path Write(const std::string& strName, const std::string& strText)
    {
        const fs::path path = m_folder / strName;
        std::ofstream(path) << strText;
        return path;
    }

    // Runs velmora-render with the arguments; returns its exit code, its output in *pOutput.
    int Run(std::vector<std::string> args, std::string* pOutput = nullptr)
    {
        args.insert(args.begin(), VELMORA_RENDER_EXE);
        const fs::path log = m_folder / "stderr.txt";
        std::string strCommand;
        for (const std::string& strArg : args)
            strCommand += "'" + strArg + "' ";
        // Standard error goes to a log file that *pOutput is read from, and standard output is
        // discarded.
        strCommand += "2>'" + log.string() + "' >/dev/null";
        const int nStatus = std::system(strCommand.c_str());
        if (pOutput)
        {
            std::ifstream in(log);
            pOutput->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // A run that did not end by exiting, such as one killed by a signal, is reported as -1.
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    static std::string Bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_folder;
};

TEST_F(RenderToolTest, SingleNotesAreByteForByteTheSameWithTwoThreads)
{
    for (const char* szKey : {"0", "14", "45"})
    {
        const fs::path one = m_folder / "one.wav";
        const fs::path two = m_folder / "two.wav";
        const std::vector<std::string> args = {"--key",    szKey,   "--rate",    "22050",
                                               "--frames", "20000", "--release", "9000"};
        std::vector<std::string> argsOne = args;
        argsOne.insert(argsOne.end(), {"--threads", "1", "--out", one.string()});
        std::vector<std::string> argsTwo = args;
        argsTwo.insert(argsTwo.end(), {"--threads", "2", "--out", two.string()});
        ASSERT_EQ(Run(argsOne), 0);
        ASSERT_EQ(Run(argsTwo), 0);
        // A 44-byte header plus 4 bytes per frame (two 16-bit channels): 44 + 80000 = 80044 bytes.
        EXPECT_EQ(Bytes(one).size(), 44u + 4u * 20000u);
        EXPECT_EQ(Bytes(one), Bytes(two)) << "key " << szKey;
    }
}

TEST_F(RenderToolTest, ScoreHeldNoteAppearsInTheMixAsTheNoteRenderedAlone)
{
    CTone tone;
    // A non-zero release makes the score's mix go on past the note-off. That is why the mix is
    // longer than the note rendered alone.
    tone.m_nOctave = 3;
    tone.m_op[1].m_dLevel = 2.0;
    tone.m_ampEnv.m_dDecay = 0.2;
    tone.m_ampEnv.m_dSustain = 0.5;
    tone.m_ampEnv.m_dRelease = 0.1;
    const fs::path toneFile = m_folder / "lead.Velmoradat";
    ASSERT_TRUE(SerializeTone(true, toneFile, tone));
    const fs::path score = Write("held.score", "tone 0 " + toneFile.string() + "\n0 on 9\n1500 off 9\n");

    const fs::path mix = m_folder / "mix.wav";
    const fs::path mix2 = m_folder / "mix2.wav";
    const fs::path alone = m_folder / "alone.wav";
    ASSERT_EQ(Run({"--score", score.string(), "--rate", "22050", "--out", mix.string()}), 0);
    ASSERT_EQ(Run({"--score", score.string(), "--rate", "22050", "--threads", "2", "--out", mix2.string()}),
              0);
    // 33075 frames is 1.5 s at 22050 Hz, the time from the note-on to its note-off at 1500 ms.
    ASSERT_EQ(Run({"--tone", toneFile.string(), "--key", "9", "--rate", "22050", "--frames", "33075", "--out",
                   alone.string()}),
              0);
    const std::string strMix = Bytes(mix);
    const std::string strAlone = Bytes(alone);
    ASSERT_GT(strMix.size(), strAlone.size());
    // Both headers are skipped, since their sizes differ. The first strAlone.size() − 44 bytes of
    // the mix's samples must match the lone render's samples.
    EXPECT_EQ(strMix.substr(44, strAlone.size() - 44), strAlone.substr(44)) << "held part differs";
    EXPECT_EQ(strMix, Bytes(mix2)) << "two threads changed the score's mix";
}

struct FailingScoreCase
{
    const char* m_szName;
    const char* m_szScore; // %s: a tone file that does not exist
    int m_nExitCode;
    const char* m_szMessage;
};

// Score text problems exit with 2 and name the score file and line. The tone file that cannot be
// opened exits with 1 and its message.
const FailingScoreCase kFailingScores[] = {
    {"MalformedLine", "0 on 14\n\n100 of 14\n", 2, "held.score:3:"},
    {"KeyOutOfRange", "# keys\n0 on 50\n", 2, "held.score:2:"},
    {"ToneAfterEvents", "0 on 14\ntone 0 x.Velmoradat\n", 2, "held.score:2:"},
    {"UnreadableToneFile", "tone 1 %s\n0 on 14\n", 1, "ファイルを開けません"},
};

class FailingScoreTest : public RenderToolTest, public ::testing::WithParamInterface<FailingScoreCase>
{
};

TEST_P(FailingScoreTest, StopsBeforeAnythingSounds)
{
    std::string strScore = GetParam().m_szScore;
    const auto pos = strScore.find("%s");
    // The placeholder becomes a path inside the test's own folder that is never created.
    if (pos != std::string::npos)
        strScore.replace(pos, 2, (m_folder / "missing.Velmoradat").string());
    const fs::path score = Write("held.score", strScore);
    const fs::path out = m_folder / "out.wav";
    std::string strOutput;
    EXPECT_EQ(Run({"--score", score.string(), "--out", out.string()}, &strOutput), GetParam().m_nExitCode);
    EXPECT_NE(strOutput.find(GetParam().m_szMessage), std::string::npos) << strOutput;
    // No output file may be left behind, even a partly written one.
    EXPECT_FALSE(fs::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Scores, FailingScoreTest, ::testing::ValuesIn(kFailingScores),
                         [](const ::testing::TestParamInfo<FailingScoreCase>& caseInfo)
                         { return std::string(caseInfo.param.m_szName); });

TEST_F(RenderToolTest, ScoreModeArgumentsAreChecked)
{
    const fs::path score = Write("ok.score", "0 on 14\n100 off 14\n");
    const fs::path out = m_folder / "out.wav";
    // Exit code 2 marks a refused set of arguments: no output, both outputs, 3 threads, polyphony
    // 0, rate 48000, and 0 threads in single-key mode.
    EXPECT_EQ(Run({"--score", score.string()}), 2); // neither --out nor --device
    EXPECT_EQ(Run({"--score", score.string(), "--out", out.string(), "--device"}), 2); // both
    EXPECT_EQ(Run({"--score", score.string(), "--threads", "3", "--out", out.string()}), 2);
    EXPECT_EQ(Run({"--score", score.string(), "--polyphony", "0", "--out", out.string()}), 2);
    EXPECT_EQ(Run({"--score", score.string(), "--rate", "48000", "--out", out.string()}), 2);
    EXPECT_EQ(Run({"--key", "3", "--threads", "0", "--out", out.string()}), 2);
    EXPECT_FALSE(fs::exists(out));
    // A score file that does not exist gives 1, not 2: the arguments are valid, but the file
    // cannot be read.
    EXPECT_EQ(Run({"--score", (m_folder / "none.score").string(), "--out", out.string()}), 1);
    EXPECT_EQ(Run({"--score", score.string(), "--polyphony", "4", "--rate", "22050", "--out", out.string()}),
              0);
    EXPECT_TRUE(fs::exists(out));
}
} // namespace

namespace
{
// Arguments and files around a score: each case's exit code and a part of its message.
struct ScoreFileCase
{
    const char* m_szName;
    int m_nExitCode;
    const char* m_szMessage; // "" when the run succeeds
};

class ScoreFileTest : public RenderToolTest
{
protected:
    // Standard error of each run is kept in m_strOutput for the message checks.
    int RunScore(const fs::path& score, const fs::path& out)
    {
        return Run({"--score", score.string(), "--rate", "22050", "--out", out.string()}, &m_strOutput);
    }

    std::string m_strOutput;
};

TEST_F(ScoreFileTest, AFolderIsNoScore)
{
    // A folder named like a score must be refused with exit code 1 and no output file.
    fs::create_directory(m_folder / "dir.score");
    EXPECT_EQ(RunScore(m_folder / "dir.score", m_folder / "out.wav"), 1);
    EXPECT_NE(m_strOutput.find("cannot open the score"), std::string::npos) << m_strOutput;
    EXPECT_FALSE(fs::exists(m_folder / "out.wav"));
}

TEST_F(ScoreFileTest, AByteOrderMarkIsSkipped)
{
    const fs::path plain = Write("plain.score", "0 on 14\n100 off 14\n");
    // The UTF-8 byte order mark before the first line must change nothing. The two WAV files must
    // be identical byte for byte.
    const fs::path marked = Write("marked.score", "\xEF\xBB\xBF"
                                                  "0 on 14\n100 off 14\n");
    ASSERT_EQ(RunScore(plain, m_folder / "plain.wav"), 0) << m_strOutput;
    ASSERT_EQ(RunScore(marked, m_folder / "marked.wav"), 0) << m_strOutput;
    const std::string strWav = Bytes(m_folder / "plain.wav");
    ASSERT_GT(strWav.size(), 44u);
    EXPECT_EQ(Bytes(m_folder / "marked.wav"), strWav);
    // The mix was streamed into the file; the sizes in its header were set once its end was known.
    const auto U32At = [&](size_t nOffset)
    {
        uint32_t n = 0;
        for (size_t i = 0; i < 4; ++i)
            n |= static_cast<uint32_t>(static_cast<unsigned char>(strWav[nOffset + i])) << (8 * i);
        return n;
    };
    // The RIFF size at offset 4 counts everything after its first 8 bytes, and the data size at 40
    // counts everything after the 44-byte header.
    EXPECT_EQ(U32At(4), strWav.size() - 8);
    EXPECT_EQ(U32At(40), strWav.size() - 44);
}

TEST_F(ScoreFileTest, AMarkAfterTheStartIsStillRefused)
{
    const fs::path score = Write("late.score", "0 on 14\n\xEF\xBB\xBF"
                                               "100 off 14\n");
    EXPECT_EQ(RunScore(score, m_folder / "out.wav"), 2);
    EXPECT_NE(m_strOutput.find("late.score:2:"), std::string::npos) << m_strOutput;
}

TEST_F(ScoreFileTest, AnOutputThatIsAnInputIsRefusedAndTheInputKept)
{
    const fs::path tone = m_folder / "same.Velmoradat";
    CTone defaultTone;
    ASSERT_TRUE(SerializeTone(true, tone, defaultTone));
    const std::string strToneBytes = Bytes(tone);
    const std::string strScore = "tone 0 " + tone.string() + "\n0 on 14\n100 off 14\n";
    const fs::path score = Write("same.score", strScore);
    // The link lets the test name the score under a second path.
    fs::create_symlink(score, m_folder / "link.score");

    // The output may be the score itself, a link to it or the tone file it names. All three are
    // refused with exit code 2.
    EXPECT_EQ(RunScore(score, score), 2);
    EXPECT_NE(m_strOutput.find("is the input"), std::string::npos) << m_strOutput;
    EXPECT_EQ(RunScore(score, m_folder / "link.score"), 2); // the same file under another name
    EXPECT_EQ(RunScore(score, tone), 2);
    // The refused runs must leave the score and the tone file unchanged and the link still a link.
    EXPECT_EQ(Bytes(score), strScore);
    EXPECT_EQ(Bytes(tone), strToneBytes);
    EXPECT_TRUE(fs::is_symlink(m_folder / "link.score"));
}

// 20000 s after the start plus the 10 s tail is about 3.5 GB at 44100 Hz, 1.8 GB at 22050 Hz: both
// beyond the 1 GiB a WAV file holds. Refused at once, before a frame is rendered or a file made.
TEST_F(ScoreFileTest, AScoreLongerThanAWavFileHoldsIsRefusedBeforeItSounds)
{
    // 20000000 ms is 20000 s. With the 10 s tail, 20010 s × 44100 × 4 bytes is about 3.5 GB.
    const fs::path score = Write("long.score", "0 on 14\n20000000 off 14\n");
    for (const char* szRate : {"22050", "44100"})
    {
        EXPECT_EQ(
            Run({"--score", score.string(), "--rate", szRate, "--out", (m_folder / "long.wav").string()},
                &m_strOutput),
            2)
            << szRate;
        EXPECT_NE(m_strOutput.find("too long for a WAV file"), std::string::npos) << m_strOutput;
        EXPECT_FALSE(fs::exists(m_folder / "long.wav"));
    }
}
} // namespace
