// The MIDI input port on real MIDI systems: a JACK server of the test's own with jackd2's jack_midiseq
// playing into velmora-render --midi-in, a JACK source that goes away while it holds a note, the ALSA
// sequencer where this machine has one, and the plain reason given when no MIDI system is there.

#include "ChildProcess.h"
#include "SignalCheck.h"
#include "WavFile.h"

#include "KeyQ.h"
#include "MidiInput.h"

#include <RtMidi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRate = 44100;

// Polls bDone every 10 ms until it holds or the timeout runs out.
template <class Predicate> bool WaitFor(Predicate bDone, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!bDone())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Reads the child's standard output until it holds strWanted; false at its end or after the timeout.
bool WaitForOutput(const CChildProcess& child, const std::string& strWanted,
                   std::chrono::milliseconds timeout)
{
    std::string strOutput;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (strOutput.find(strWanted) == std::string::npos)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{child.OutputFd(), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char chunk[256];
        const ssize_t nRead = read(child.OutputFd(), chunk, sizeof(chunk));
        if (nRead <= 0)
            return false;
        strOutput.append(chunk, static_cast<size_t>(nRead));
    }
    return true;
}

// Runs of sound in a recording, each with the frequency it holds.
struct Sounding
{
    double m_dSeconds;
    double m_dFrequency;
};

// Splits the left channel into 10 ms windows, joins the loud ones into runs, and measures each run
// of at least 100 ms between its first and last window.
std::vector<Sounding> FindSoundings(const std::vector<int16_t>& samples)
{
    const std::vector<double> left = Channel(samples, 0);
    constexpr size_t kWindow = kRate / 100;
    std::vector<Sounding> soundings;
    size_t nRunStart = 0;
    bool bInRun = false;
    for (size_t w = 0; w * kWindow <= left.size(); ++w)
    {
        const size_t nBegin = w * kWindow;
        const size_t nEnd = std::min(left.size(), nBegin + kWindow);
        const bool bLoud = nEnd > nBegin && Peak(left, nBegin, nEnd) > 200.0;
        if (bLoud && !bInRun)
            nRunStart = nBegin;
        if (!bLoud && bInRun && nBegin - nRunStart >= 10 * kWindow)
        {
            const std::vector<double> crossings =
                RisingCrossings(left, nRunStart + kWindow, nBegin - kWindow);
            soundings.push_back(
                {static_cast<double>(nBegin - nRunStart) / kRate, MedianCrossingFrequency(crossings, kRate)});
        }
        bInRun = bLoud;
    }
    return soundings;
}

// A folder of the test's own for the server's, the sequencer's and the renderer's logs and the
// recording, removed at the end whatever happened.
class MidiPortJack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    const std::string m_strServer = "velmora-midi-" + std::to_string(getpid());
    const fs::path m_root = fs::path(::testing::TempDir()) / m_strServer;
};

TEST_F(MidiPortJack, JackMidiseqPlaysThroughTheJackMidiPort)
{
    const std::string& strServer = m_strServer;
    const std::map<std::string, std::string> env{{"JACK_DEFAULT_SERVER", strServer},
                                                 {"JACK_NO_AUDIO_RESERVATION", "1"}};
    const fs::path& root = m_root;

    CChildProcess jackd;
    ASSERT_TRUE(
        jackd.Start({"jackd", "--no-realtime", "-n", strServer, "-d", "dummy", "-r", "48000", "-p", "256"},
                    env, root / "jackd.log"));
    std::string strOutput;
    ASSERT_TRUE(WaitFor([&] { return RunProgram({"jack_lsp"}, env, 5s, &strOutput) == 0; }, 20s))
        << "the JACK server did not come up";

    CChildProcess render;
    const fs::path wav = root / "in.wav";
    ASSERT_TRUE(render.Start({VELMORA_RENDER_EXE, "--midi-in", "3", "--midi-connect", "none", "--rate",
                              std::to_string(kRate), "--out", wav.string()},
                             env, root / "render.log", true));
    ASSERT_TRUE(WaitForOutput(render, "MIDI input open", 20s)) << "velmora-render did not open its MIDI port";

    // A one-second loop at 48000 Hz: A4 (MIDI 69) for 0.25 s from the start, E5 (MIDI 76) for
    // 0.25 s from the middle.
    CChildProcess sequencer;
    ASSERT_TRUE(
        sequencer.Start({"jack_midiseq", "velmora-seq", "48000", "0", "69", "12000", "24000", "76", "12000"},
                        env, root / "seq.log"));
    EXPECT_TRUE(WaitFor(
        [&] {
            return RunProgram({"jack_connect", "velmora-seq:out", "Velmora:MIDI in"}, env, 5s, &strOutput) ==
                   0;
        },
        10s))
        << "could not connect the sequencer to Velmora:MIDI in";

    int nStatus = -1;
    ASSERT_TRUE(render.WaitExit(30s, &nStatus));
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    sequencer.Stop();
    jackd.Stop();

    WavFile recording;
    ASSERT_TRUE(ReadWavFile(wav, recording));
    const std::vector<Sounding> soundings = FindSoundings(recording.m_samples);
    int nA = 0;
    int nE = 0;
    for (const Sounding& sounding : soundings)
    {
        const bool bA = std::abs(sounding.m_dFrequency - 440.0) < 4.0;
        const bool bE = std::abs(sounding.m_dFrequency - 659.255) < 6.0;
        EXPECT_TRUE(bA || bE) << sounding.m_dFrequency << " Hz for " << sounding.m_dSeconds << " s";
        EXPECT_NEAR(sounding.m_dSeconds, 0.25, 0.06);
        nA += bA;
        nE += bE;
    }
    // About two loops reach the recording; at least one of each note.
    EXPECT_GE(nA, 1);
    EXPECT_GE(nE, 1);
}

TEST_F(MidiPortJack, VanishedSourceEndsTheNotesItStarted)
{
    const std::map<std::string, std::string> env{{"JACK_DEFAULT_SERVER", m_strServer},
                                                 {"JACK_NO_AUDIO_RESERVATION", "1"}};
    CChildProcess jackd;
    ASSERT_TRUE(
        jackd.Start({"jackd", "--no-realtime", "-n", m_strServer, "-d", "dummy", "-r", "48000", "-p", "256"},
                    env, m_root / "jackd.log"));
    std::string strOutput;
    ASSERT_TRUE(WaitFor([&] { return RunProgram({"jack_lsp"}, env, 5s, &strOutput) == 0; }, 20s))
        << "the JACK server did not come up";

    // A4 (MIDI 69) struck every 0.1 s at 48000 Hz and never let go: its length outlasts the loop, so
    // only the input can end it.
    CChildProcess sequencer;
    ASSERT_TRUE(sequencer.Start({"jack_midiseq", "velmora-src", "4800", "0", "69", "1000000"}, env,
                                m_root / "seq.log"));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            return RunProgram({"jack_lsp"}, env, 5s, &strOutput) == 0 &&
                   strOutput.find("velmora-src:out") != std::string::npos;
        },
        10s))
        << "the sequencer's port did not appear";

    CSyncEvent quit;
    while (CKeyQItem* item = g_keyQ.Get(false, quit))
        delete item;
    setenv("JACK_DEFAULT_SERVER", m_strServer.c_str(), 1);
    CMidiInput input;
    ASSERT_EQ(input.Open(MidiInputOptions{false, true, "velmora-src"}), "");
    CKeyQItem* item = g_keyQ.Get(true, quit, 5s);
    ASSERT_NE(item, nullptr) << "no note from the connected sequencer";
    EXPECT_EQ(item->m_nMidiNote, 69);
    EXPECT_EQ(item->m_bOn, 1);
    delete item;

    sequencer.Stop();
    // The watcher looks every 250 ms; the server drops a dead client's ports at once.
    const auto deadline = std::chrono::steady_clock::now() + 1500ms;
    bool bEnded = false;
    while (!bEnded)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        item = left.count() > 0 ? g_keyQ.Get(true, quit, left) : nullptr;
        if (!item)
            break;
        bEnded = item->m_bOn == 0;
        if (bEnded)
        {
            EXPECT_EQ(item->m_nMidiNote, 69);
        }
        delete item;
    }
    EXPECT_TRUE(bEnded) << "the note of the vanished source still sounds";
    input.Close();
    unsetenv("JACK_DEFAULT_SERVER");
    while ((item = g_keyQ.Get(false, quit)))
        delete item;
}

TEST(MidiPortAlsa, SequencerPortDeliversNoteEvents)
{
    if (!fs::exists("/dev/snd/seq"))
        GTEST_SKIP() << "no /dev/snd/seq: the ALSA sequencer is not available on this machine";
    CSyncEvent quit;
    while (CKeyQItem* item = g_keyQ.Get(false, quit))
        delete item;
    CMidiInput input;
    ASSERT_EQ(input.Open(MidiInputOptions{true, false, kMidiConnectNone}), "");

    RtMidiOut out(RtMidi::LINUX_ALSA, "velmora-test");
    int nPort = -1;
    for (unsigned int i = 0; i < out.getPortCount(); ++i)
        if (out.getPortName(i).find("Velmora:MIDI in") != std::string::npos)
            nPort = static_cast<int>(i);
    ASSERT_GE(nPort, 0) << "Velmora's port is not on the sequencer";
    out.openPort(static_cast<unsigned int>(nPort));
    const std::vector<unsigned char> noteOn{0x90, 69, 100};
    out.sendMessage(&noteOn);

    CKeyQItem* item = g_keyQ.Get(true, quit, 5s);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_nMidiNote, 69);
    EXPECT_EQ(item->m_nVelocity, 100);
    EXPECT_EQ(item->m_bOn, 1);
    delete item;
    input.Close(); // releases the held note
    item = g_keyQ.Get(true, quit, 5s);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_bOn, 0);
    delete item;
}

TEST(MidiPort, NoMidiSystemGivesOneReason)
{
    // A JACK server name that no server has; the ALSA sequencer is not asked for.
    setenv("JACK_DEFAULT_SERVER", "velmora-no-such-server", 1);
    CMidiInput input;
    const std::string strProblem = input.Open(MidiInputOptions{false, true, kMidiConnectAll});
    unsetenv("JACK_DEFAULT_SERVER");
    EXPECT_EQ(strProblem, "no JACK server");
    EXPECT_FALSE(input.IsOpen());
}
} // namespace
