// velmora-render --midi: Standard MIDI Files written by the test, played through the note mapper, the
// note event queue, the streaming thread's voices and the offline device, checked frame by frame
// against sines computed here. Bad files are refused with a plain message and leave no output.

#include "SmfBuilder.h"
#include "WavFile.h"

#include "SerializeTone.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace
{
namespace fs = std::filesystem;

constexpr int kRate = 22050;
constexpr int kPeriod = 256; // frames per period of velmora-render's offline device
constexpr int kChunk = kRate / 50;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kVolume = 0.25; // the default tone's
// After a note-off with release 0 the voice may still play what it had written ahead: up to two
// chunks beyond the device's lead of a period. Frames in that window are not checked.
constexpr int kTailFrames = kPeriod + 4 * kChunk;

struct RunResult
{
    int m_nExit;
    std::string m_strError;
};

// A note the file must sound: MIDI note and velocity, seconds of its note-on and of its end, and the
// octaves its tone sits above the default octave.
struct ExpectedNote
{
    int m_nNote;
    int m_nVelocity;
    double m_dOn;
    double m_dOff;
    int m_nOctaveShift = 0;
};

// Frame at which a message at dSeconds is heard: the first frame at or after its time, rounded up to
// the period boundary where the device takes it.
int HeardFrame(double dSeconds)
{
    const int nFrame = static_cast<int>(std::ceil(dSeconds * kRate - 1e-6));
    return (nFrame + kPeriod - 1) / kPeriod * kPeriod;
}

double NoteHz(const ExpectedNote& note)
{
    return 440.0 * std::pow(2.0, (note.m_nNote - 69) / 12.0 + note.m_nOctaveShift);
}

class MidiRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string strName = "velmora-midi-" + std::string(pInfo->test_suite_name()) + "-" + pInfo->name();
        for (char& ch : strName)
            if (ch == '/')
                ch = '_';
        m_root = fs::path(::testing::TempDir()) / strName;
        fs::remove_all(m_root);
        fs::create_directories(m_root / "out");
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path Write(const char* szName, const std::string& strBytes) const
    {
        const fs::path path = m_root / szName;
        std::ofstream(path, std::ios::binary) << strBytes;
        return path;
    }
    fs::path Out(const char* szName) const { return m_root / "out" / szName; }

    RunResult Run(const std::vector<std::string>& args) const
    {
        std::string strCommand = "'" + std::string(VELMORA_RENDER_EXE) + "'";
        for (const std::string& strArg : args)
            strCommand += " '" + strArg + "'";
        const fs::path errorFile = m_root / "stderr.txt";
        strCommand += " 2>'" + errorFile.string() + "'";
        const int nStatus = std::system(strCommand.c_str());
        std::ifstream error(errorFile);
        return {WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1,
                std::string(std::istreambuf_iterator<char>(error), std::istreambuf_iterator<char>())};
    }

    // Renders a MIDI file at kRate with extra arguments; fails the test when the program does.
    std::vector<int16_t> RenderMidi(const std::string& strSmf, const std::vector<std::string>& extra = {})
    {
        const fs::path midi = Write("song.mid", strSmf);
        std::vector<std::string> args{"--midi", midi.string(), "--rate", std::to_string(kRate)};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"--out", Out("song.wav").string()});
        const RunResult result = Run(args);
        EXPECT_EQ(result.m_nExit, 0) << result.m_strError;
        WavFile wav;
        if (result.m_nExit != 0 || !ReadWavFile(Out("song.wav"), wav))
            return {};
        EXPECT_EQ(wav.m_nRate, kRate);
        return wav.m_samples;
    }

    fs::path m_root;
};

// Every frame where no note is in its uncertain tail is the sum of the sounding notes' sines, each
// from the period where its note-on was heard; after the last tail the mix is silent, and ends soon.
void ExpectNotes(const std::vector<int16_t>& mix, const std::vector<ExpectedNote>& notes)
{
    ASSERT_FALSE(mix.empty());
    const int nFrames = static_cast<int>(mix.size() / 2);
    int nLastOff = 0;
    for (const ExpectedNote& note : notes)
    {
        const int nOn = HeardFrame(note.m_dOn);
        ASSERT_GE(nOn, note.m_dOn * kRate - 1e-6);
        ASSERT_LT(nOn - note.m_dOn * kRate, kPeriod) << "note-on not heard within one device period";
        nLastOff = std::max(nLastOff, HeardFrame(note.m_dOff));
    }
    ASSERT_GT(nFrames, nLastOff);
    int nChecked = 0;
    for (int t = 0; t < nLastOff; ++t)
    {
        int nExpected = 0;
        int nSounding = 0;
        bool bUncertain = false;
        for (const ExpectedNote& note : notes)
        {
            const int nOn = HeardFrame(note.m_dOn);
            const int nOff = HeardFrame(note.m_dOff);
            if (t >= nOff && t < nOff + kTailFrames)
                bUncertain = true;
            if (t < nOn || t >= nOff)
                continue;
            const double dGain = kVolume * (note.m_nVelocity / 127.0) * (note.m_nVelocity / 127.0);
            nExpected +=
                static_cast<int16_t>(std::sin(kTwoPi * NoteHz(note) * (t - nOn) / kRate) * dGain * 32767.0);
            ++nSounding;
        }
        if (bUncertain)
            continue;
        ASSERT_NEAR(mix[2 * t], nExpected, std::max(nSounding, 0)) << "frame " << t;
        ASSERT_EQ(mix[2 * t + 1], mix[2 * t]) << "frame " << t;
        ++nChecked;
    }
    EXPECT_GT(nChecked, nLastOff / 2) << "too few frames could be checked";
    for (int t = nLastOff + kTailFrames; t < nFrames; ++t)
        ASSERT_EQ(mix[2 * t], 0) << "frame " << t << " after the last release";
    EXPECT_LT(nFrames, nLastOff + kRate / 4) << "rendering went on long after the last release";
}

struct SongCase
{
    const char* m_szName;
    std::string (*m_pfnBuild)();
    std::vector<ExpectedNote> m_notes;
};

class MidiSongTest : public MidiRenderTest, public ::testing::WithParamInterface<SongCase>
{
};

TEST_P(MidiSongTest, EachNoteAtItsPitchAndTimeThenSilence)
{
    ExpectNotes(RenderMidi(GetParam().m_pfnBuild()), GetParam().m_notes);
}

// 480 ticks a quarter note; at the default tempo of 500000 us a quarter, 480 ticks = 0.5 s.
INSTANTIATE_TEST_SUITE_P(
    Files, MidiSongTest,
    ::testing::Values(SongCase{"Format0",
                               [] {
                                   return BuildSmf(0, 480, {{{0, {0x90, 69, 127}}, {480, {0x80, 69, 0}}}});
                               },
                               {{69, 127, 0.0, 0.5}}},
                      SongCase{"Format1TracksMergedAtAnotherTempo",
                               []
                               {
                                   return BuildSmf(1, 480,
                                                   {{Tempo(0, 400000)},
                                                    {{0, {0x90, 60, 100}}, {480, {0x80, 60, 0}}},
                                                    {{240, {0x91, 64, 80}}, {480, {0x81, 64, 0}}}});
                               },
                               {{60, 100, 0.0, 0.4}, {64, 80, 0.2, 0.6}}},
                      // 480 ticks at 0.5 s a quarter, then 480 at 0.25 s, then 480 more.
                      SongCase{"TempoChange",
                               []
                               {
                                   return BuildSmf(0, 480,
                                                   {{Tempo(0, 500000),
                                                     {0, {0x90, 69, 127}},
                                                     Tempo(480, 250000),
                                                     {480, {0x80, 69, 0}},
                                                     {0, {0x90, 72, 127}},
                                                     {480, {0x80, 72, 0}}}});
                               },
                               {{69, 127, 0.0, 0.75}, {72, 127, 0.75, 1.0}}},
                      // One status byte for four messages; note-on with velocity 0 ends the notes.
                      SongCase{
                          "RunningStatusAndVelocityZero",
                          [] {
                              return BuildSmf(
                                  0, 480,
                                  {{{0, {0x90, 69, 100}}, {480, {69, 0}}, {0, {72, 110}}, {480, {72, 0}}}});
                          },
                          {{69, 100, 0.0, 0.5}, {72, 110, 0.5, 1.0}}},
                      SongCase{"OverlappingNotesOnSeveralChannels",
                               []
                               {
                                   return BuildSmf(1, 480,
                                                   {{{0, {0x90, 57, 127}}, {720, {0x80, 57, 0}}},
                                                    {{120, {0x95, 64, 90}}, {720, {0x85, 64, 0}}},
                                                    {{240, {0x99, 69, 60}}, {720, {0x89, 69, 0}}}});
                               },
                               {{57, 127, 0.0, 0.75}, {64, 90, 0.125, 0.875}, {69, 60, 0.25, 1.0}}},
                      // The note-off at 0.5 s waits for the pedal to go up at 1.0 s.
                      SongCase{"SustainPedal",
                               []
                               {
                                   return BuildSmf(0, 480,
                                                   {{{0, {0x90, 69, 127}},
                                                     {120, {0xB0, 64, 127}},
                                                     {360, {0x80, 69, 0}},
                                                     {480, {0xB0, 64, 0}}}});
                               },
                               {{69, 127, 0.0, 1.0}}}),
    CaseName<SongCase>);

std::string OneNote(int nVelocity)
{
    return BuildSmf(0, 480, {{{0, {0x90, 69, static_cast<uint8_t>(nVelocity)}}, {480, {0x80, 69, 0}}}});
}

// Full velocity, and any velocity with velocity turned off, is the computer keyboard's render.
TEST_F(MidiRenderTest, FullVelocityAndVelocityOffAreTheKeyboardRender)
{
    const fs::path score = Write("a.score", "0 on 14\n500 off 14\n");
    const RunResult result = Run(
        {"--score", score.string(), "--rate", std::to_string(kRate), "--out", Out("keyboard.wav").string()});
    ASSERT_EQ(result.m_nExit, 0) << result.m_strError;
    WavFile keyboard;
    ASSERT_TRUE(ReadWavFile(Out("keyboard.wav"), keyboard));
    ASSERT_GT(keyboard.Frames(), kRate / 2);
    EXPECT_EQ(RenderMidi(OneNote(127)), keyboard.m_samples);
    EXPECT_EQ(RenderMidi(OneNote(64), {"--no-velocity"}), keyboard.m_samples);
    ExpectNotes(RenderMidi(OneNote(64)), {{69, 64, 0.0, 0.5}});
}

// With a split, notes from the point up play the Upper tone (here one octave up) at the same pitch
// the Lower tone would give them at equal settings; notes below play the Lower tone.
TEST_F(MidiRenderTest, SplitPlaysUpperToneFromTheSplitPoint)
{
    CTone upper;
    upper.m_nOctave = 3;
    ASSERT_TRUE(SerializeTone(true, m_root / "upper.Velmoradat", upper, nullptr));
    CTone lower;
    ASSERT_TRUE(SerializeTone(true, m_root / "lower.Velmoradat", lower, nullptr));
    const std::string strSong = BuildSmf(
        0, 480, {{{0, {0x90, 59, 127}}, {0, {0x90, 60, 100}}, {480, {0x80, 59, 0}}, {0, {0x80, 60, 0}}}});
    const std::vector<std::string> tones{"--tone", (m_root / "lower.Velmoradat").string(), "--upper-tone",
                                         (m_root / "upper.Velmoradat").string()};
    std::vector<std::string> split = tones;
    split.insert(split.end(), {"--split", "60"});
    ExpectNotes(RenderMidi(strSong, split), {{59, 127, 0.0, 0.5}, {60, 100, 0.0, 0.5, 1}});
    ExpectNotes(RenderMidi(strSong, tones), {{59, 127, 0.0, 0.5}, {60, 100, 0.0, 0.5}});
}

struct BadFileCase
{
    const char* m_szName;
    std::string (*m_pfnBuild)();
};

class MidiBadFileTest : public MidiRenderTest, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(MidiBadFileTest, IsRefusedWithItsPathAndNoOutput)
{
    const fs::path midi = Write("bad.mid", GetParam().m_pfnBuild());
    const RunResult result = Run({"--midi", midi.string(), "--out", Out("bad.wav").string()});
    EXPECT_EQ(result.m_nExit, 1);
    EXPECT_NE(result.m_strError.find(midi.string() + ": "), std::string::npos) << result.m_strError;
    EXPECT_EQ(std::count(result.m_strError.begin(), result.m_strError.end(), '\n'), 1) << result.m_strError;
    EXPECT_TRUE(fs::is_empty(m_root / "out"));
}

std::string GoodSong()
{
    return OneNote(100);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MidiBadFileTest,
    ::testing::Values(BadFileCase{"Empty", [] { return std::string(); }},
                      BadFileCase{"NotMidi",
                                  [] { return std::string("RIFF....WAVEfmt this is no MIDI file"); }},
                      BadFileCase{"HeaderOnly", [] { return GoodSong().substr(0, 14); }},
                      BadFileCase{"Truncated", [] { return GoodSong().substr(0, GoodSong().size() - 6); }},
                      BadFileCase{"TrackLengthBeyondTheFile",
                                  []
                                  {
                                      std::string s = GoodSong();
                                      s[18] = '\x7F'; // the track's length field, high byte
                                      return s;
                                  }},
                      BadFileCase{"Format2",
                                  [] {
                                      return BuildSmf(2, 480, {{{0, {0x90, 69, 100}}}});
                                  }}),
    CaseName<BadFileCase>);

TEST_F(MidiRenderTest, MissingFileIsRefused)
{
    const RunResult result = Run({"--midi", (m_root / "none.mid").string(), "--out", Out("x.wav").string()});
    EXPECT_EQ(result.m_nExit, 1);
    EXPECT_NE(result.m_strError.find("none.mid: "), std::string::npos) << result.m_strError;
    EXPECT_TRUE(fs::is_empty(m_root / "out"));
}
} // namespace
