// velmora-render playing a score on the real back end (RtAudio through PulseAudio) into a null sink
// of a PulseAudio server of the test's own, recorded from the sink's monitor.

#include "ChildProcess.h"
#include "PulseServer.h"
#include "ToneCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRate = 44100;
constexpr double kToneHz = 440.0;           // key 14 of the default tone
constexpr double kAmplitude = 0.25 * 32767; // the default tone's volume
constexpr double kHeldSeconds = 1.2;        // release 0: the note stops at its note-off

TEST(ScoreOnDevice, PlaysAHeldNoteOf440HzThroughPulseAudio)
{
    CPulseServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    CPulseRecorder recorder;
    ASSERT_TRUE(recorder.Start(server, kRate));
    ASSERT_TRUE(recorder.WaitForFrames(kRate / 10, 10s)) << "parec recorded nothing";

    const fs::path folder =
        fs::temp_directory_path() / ("velmora-score-device-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path score = folder / "a.score";
    std::ofstream(score) << "# one A, held 1.2 s\n0 on 14\n1200 off 14\n";
    // In sanitizer builds velmora-render reports what happens inside libpulse, which is not built with
    // the sanitizers: its leaks and the memory its main loop hands between its own threads. Only
    // those are set aside; the variables do nothing in other builds.
    std::ofstream(folder / "tsan.supp") << "race:libpulsecommon\nrace:libpulse.so\n";
    std::ofstream(folder / "lsan.supp") << "leak:libpulse.so\n";
    std::map<std::string, std::string> env = server.ClientEnvironment();
    env["TSAN_OPTIONS"] = "suppressions=" + (folder / "tsan.supp").string();
    env["LSAN_OPTIONS"] = "suppressions=" + (folder / "lsan.supp").string();
    std::string strOutput;
    const int nExit = RunProgram({VELMORA_RENDER_EXE, "--score", score.string(), "--rate",
                                  std::to_string(kRate), "--polyphony", "4", "--device"},
                                 env, 30s, &strOutput);
    fs::remove_all(folder);
    ASSERT_EQ(nExit, 0) << strOutput;
    // The end reaches the recording: half a second more of it.
    ASSERT_TRUE(recorder.WaitForFrames(recorder.FramesRecorded() + kRate / 2, 10s));
    const std::vector<int16_t> recorded = recorder.Stop();

    // About a second and more of sound; a loaded machine may stretch it with late periods.
    ExpectSteadyTone(
        recorded,
        {kRate, kToneHz, kAmplitude, kHeldSeconds - 0.05, kHeldSeconds + 0.5, 0, {220.0, 110.0, 880.0}});
}
} // namespace
