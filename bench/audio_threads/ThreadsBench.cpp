// Eight voices rendered chunk by chunk through the render call, as the streaming thread renders them,
// with one oscillator thread and with two. "frames_per_second" counts voice frames; "x_real_time"
// is that over the sample rate. The speed-up of two threads is the ratio of the two figures.

#include "EngineThreadParams.h"
#include "Globals.h"
#include "OscillatorThread.h"
#include "RenderContext.h"
#include "RenderVoiceChunk.h"
#include "SoundChannel.h"
#include "Tone.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int kRate = 44100;
constexpr int kVoices = 8;

// A tone with all four operators busy, the modulation envelope on both depths.
CTone BusyTone()
{
    CTone tone;
    const double kRatios[kOperatorCount] = {1.0, 2.0, 3.0, 0.5};
    const double kLevels[kOperatorCount] = {1.0, 2.0, 1.5, 0.8};
    for (int k = 0; k < kOperatorCount; ++k)
    {
        tone.m_op[k].m_dFreq = kRatios[k];
        tone.m_op[k].m_dLevel = kLevels[k];
    }
    tone.m_dMod1Lv = 0.7;
    tone.m_dMod2Lv = -0.4;
    tone.m_modEnv = {0.2, 0.3, 0.5, 0.1};
    tone.m_ampEnv = {0.05, 0.2, 0.8, 0.3};
    return tone;
}

// The second oscillator thread, awake for the whole benchmark as it is while the streaming thread
// renders.
class CAwakeSecondThread
{
public:
    explicit CAwakeSecondThread(RenderContext& context)
    {
        m_params.m_hQuitEvent = std::make_unique<CSyncEvent>();
        m_params.m_hExitSemaphore = std::make_unique<CSyncSemaphore>();
        m_params.m_hRunEvent = std::make_unique<CSyncEvent>();
        m_params.m_pContext = &context;
        m_params.m_hRunEvent->Set();
        m_params.m_oscillatorThread = std::thread(OscillatorThreadProc, &m_params);
    }
    ~CAwakeSecondThread()
    {
        m_params.m_bStop.store(1);
        m_params.m_hQuitEvent->Set();
        m_params.m_oscillatorThread.join();
    }
    CAwakeSecondThread(const CAwakeSecondThread&) = delete;
    CAwakeSecondThread& operator=(const CAwakeSecondThread&) = delete;

private:
    EngineThreadParams m_params;
};

// Arguments: oscillator threads (1 or 2), chunk frames.
void BM_EightVoices(benchmark::State& state)
{
    SetSampleRate(kRate);
    const int nThreads = static_cast<int>(state.range(0));
    const int nChunk = static_cast<int>(state.range(1));
    RenderContext context;
    std::unique_ptr<CAwakeSecondThread> pSecond;
    if (nThreads > 1)
        pSecond = std::make_unique<CAwakeSecondThread>(context);
    std::vector<std::unique_ptr<CSoundChannel>> voices;
    for (int v = 0; v < kVoices; ++v)
    {
        voices.push_back(std::make_unique<CSoundChannel>(&context, nThreads > 1 ? 1 : 0));
        voices.back()->m_nKey = 10 + 3 * v;
        voices.back()->m_bActive = 1;
    }
    const CTone tone = BusyTone();
    std::vector<int16_t> out(2 * static_cast<size_t>(nChunk));
    for (auto _ : state)
    {
        for (const auto& pVoice : voices)
        {
            if (pVoice->m_nSampleTime > 10 * kRate)
                pVoice->m_nSampleTime = 0;
            const CTone copy = tone;
            RenderVoiceChunk(out.data(), &copy, pVoice.get(), nChunk);
        }
        benchmark::DoNotOptimize(out.data());
    }
    const double dFrames = static_cast<double>(state.iterations()) * kVoices * nChunk;
    state.counters["frames_per_second"] = benchmark::Counter(dFrames, benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(dFrames / kRate, benchmark::Counter::kIsRate);
}

// 882 frames: a refill chunk at 44100 Hz; 2205: a note-on's first chunk; 64: short chunks, where the
// handover costs most.
BENCHMARK(BM_EightVoices)
    ->ArgNames({"threads", "chunk"})
    ->ArgsProduct({{1, 2}, {64, 882, 2205}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
