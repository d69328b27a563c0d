// velmora-render playing a score on the real back end through a JACK server of the test's own (the
// dummy driver, no sound card), recorded from the server's monitor ports. JACK plays only at its own
// rate and period: the score asks for 44100 Hz and the engine follows whatever the server runs at.

#include "ChildProcess.h"
#include "JackServer.h"
#include "ToneCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kToneHz = 440.0;           // key 14 of the default tone
constexpr double kAmplitude = 0.25 * 32767; // the default tone's volume
constexpr double kHeldSeconds = 1.0;        // release 0: the note stops at its note-off
constexpr int kRecordSeconds = 6;

struct JackCase
{
    int nRate;
    int nPeriod;
};

class ScoreOnJack : public testing::TestWithParam<JackCase>
{
};

std::string CaseName(const testing::TestParamInfo<JackCase>& info)
{
    return std::to_string(info.param.nRate) + "Hz_" + std::to_string(info.param.nPeriod) + "frames";
}
} // namespace

TEST_P(ScoreOnJack, PlaysOneSecondOf440HzInOnePieceAtTheServersRate)
{
    const JackCase& c = GetParam();
    CJackServer server;
    ASSERT_TRUE(server.Start(c.nRate, c.nPeriod)) << server.Error();

    const fs::path folder = fs::temp_directory_path() / ("velmora-jack-score-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path score = folder / "a.score";
    std::ofstream(score) << "0 on 14\n1000 off 14\n";
    CJackRecorder recorder;
    ASSERT_TRUE(recorder.Start(server, folder / "rec.wav", kRecordSeconds)) << "jack_rec did not connect";

    std::string strOutput;
    const int nExit = RunProgram(
        {VELMORA_RENDER_EXE, "--score", score.string(), "--rate", "44100", "--device", "--api", "jack"},
        server.ClientEnvironment(), 30s, &strOutput);
    int nRecordedRate = 0;
    const std::vector<int16_t> recorded = recorder.Finish(&nRecordedRate);
    fs::remove_all(folder);
    ASSERT_EQ(nExit, 0) << strOutput;
    ASSERT_EQ(nRecordedRate, c.nRate);
    ASSERT_FALSE(recorded.empty());

    // One second and a little: the release is 0, so the sound ends with the note-off; a loaded
    // machine may stretch it with late periods, never cut it into pieces.
    ExpectSteadyTone(recorded, {static_cast<double>(c.nRate),
                                kToneHz,
                                kAmplitude,
                                kHeldSeconds - 0.05,
                                kHeldSeconds + 0.5,
                                0,
                                {220.0, 110.0, 880.0}});
}

INSTANTIATE_TEST_SUITE_P(RatesAndPeriods, ScoreOnJack,
                         testing::Values(JackCase{48000, 1024}, JackCase{48000, 128}, JackCase{44100, 1024}),
                         CaseName);
