// MIDI figures.
//
// BM_MidiEventToMixer: a note-on's bytes, as a port's callback receives them, through the byte parser
// and the note mapper onto the note event queue; the engine threads take it and start the voice; the
// time ends when the mixer's next pull (16 frames, the offline device pulled by this thread) holds the
// note's sound. This is the in-process part of the way from a key on a MIDI keyboard to the
// loudspeaker; the sound server's own buffering comes on top.
//
// BM_MidiFileRender8Voices: velmora-render --midi --out's work for a song of eight voices at 44100 Hz,
// reported as times faster than real time ("x_realtime", song seconds per second of processor time),
// with the default tone (argument 0: what --midi plays without --tone) and with a tone of two
// modulators and an envelope (argument 1).

#include "EngineThreadParams.h"
#include "EngineThreads.h"
#include "Globals.h"
#include "KeyQ.h"
#include "LiveTones.h"
#include "MidiNoteMapper.h"
#include "MidiParser.h"
#include "MidiRender.h"
#include "OfflineDevice.h"
#include "RenderContext.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr int kPullFrames = 16;

bool AnySound(const std::vector<int16_t>& samples)
{
    return std::any_of(samples.begin(), samples.end(), [](int16_t n) { return n != 0; });
}

void FeedBytes(CMidiParser& parser, CMidiNoteMapper& mapper, std::initializer_list<uint8_t> bytes)
{
    MidiMessage message;
    for (uint8_t nByte : bytes)
        if (parser.Feed(nByte, message))
            mapper.Handle(message);
}

void BM_MidiEventToMixer(benchmark::State& state)
{
    SetSampleRate(kRate);
    g_nPolyphony = 8;
    g_nThreads = 1;
    OfflineDeviceOptions options;
    options.nPeriodFrames = kPullFrames;
    options.bClocked = false;
    auto pOutput = std::make_shared<COfflineOutput>(options);
    EngineThreadParams params;
    RenderContext context;
    StartEngineThreads(params, context, MakeOfflineDeviceFactory(pOutput));
    pOutput->WaitUntilOpen(std::chrono::seconds(5));

    CMidiParser parser;
    CMidiNoteMapper mapper;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        FeedBytes(parser, mapper, {0x90, 69, 100});
        while (!AnySound(pOutput->Pull(kPullFrames)))
        {
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // All sound off, then the mixer runs silent again before the next note.
        FeedBytes(parser, mapper, {0xB0, 120, 0});
        while (AnySound(pOutput->Pull(kPullFrames)))
        {
        }
    }
    StopEngineThreads(params);
}
BENCHMARK(BM_MidiEventToMixer)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Eight voices for the whole song: a chord of eight notes held for two seconds, then the next chord.
std::vector<TimedMidiMessage> EightVoiceSong(int nChords)
{
    std::vector<TimedMidiMessage> messages;
    for (int c = 0; c < nChords; ++c)
    {
        const double dOn = 2.0 * c;
        for (int n = 0; n < 8; ++n)
            messages.push_back({dOn, {0x90, static_cast<uint8_t>(48 + 3 * n + c % 5), 100}});
        for (int n = 0; n < 8; ++n)
            messages.push_back({dOn + 1.95, {0x80, static_cast<uint8_t>(48 + 3 * n + c % 5), 0}});
    }
    return messages;
}

void BM_MidiFileRender8Voices(benchmark::State& state)
{
    SetSampleRate(kRate);
    {
        CTone tone;
        if (state.range(0) == 1)
        {
            tone.m_nAlgorithm = 1;
            tone.m_op[1].m_dLevel = 2.0;
            tone.m_op[2].m_dLevel = 1.0;
            tone.m_ampEnv.m_dAttack = 0.05;
            tone.m_ampEnv.m_dRelease = 0.05;
        }
        std::lock_guard<std::mutex> lock(g_toneLock);
        g_tones[0] = tone;
    }
    const std::vector<TimedMidiMessage> song = EightVoiceSong(5);
    MidiPlaySettings settings;
    double dSongSeconds = 0.0;
    for (auto _ : state)
    {
        int64_t nFrames = 0;
        const ScoreResult result = RenderMidiOffline(song, settings, ScorePlayback{8, 1},
                                                     [&](std::span<const int16_t> period)
                                                     {
                                                         nFrames += static_cast<int64_t>(period.size() / 2);
                                                         benchmark::DoNotOptimize(period.data());
                                                         return true;
                                                     });
        benchmark::DoNotOptimize(result.m_bOk);
        dSongSeconds += static_cast<double>(nFrames) / kRate;
    }
    state.counters["x_realtime"] = benchmark::Counter(dSongSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MidiFileRender8Voices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
