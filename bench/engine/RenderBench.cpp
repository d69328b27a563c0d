// Speed of the render call: one voice at 44100 Hz in chunks of 882 frames (20 ms), as the streaming
// thread renders it, for the previous one-frame-at-a-time computation and for the block kernels of
// every instruction set this processor has, side by side. "frames_per_second" counts frames of one
// voice; "x_real_time" is that figure over the sample rate, so 150 means one core renders 150 voices
// as fast as they play.

#include "Globals.h"
#include "KernelIsa.h"
#include "PreviousKernel.h"
#include "RenderContext.h"
#include "RenderVoiceChunk.h"
#include "SoundChannel.h"
#include "Tone.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int kRate = 44100;
constexpr int kChunkFrames = 882;
constexpr int kNoteFrames = 10 * kRate; // the voice restarts after 10 s so envelopes keep their phase mix

// Four operators at nonzero levels, each on the waveform given.
CTone BusyTone(int nAlgorithm, int nWave)
{
    CTone tone;
    tone.m_nAlgorithm = nAlgorithm;
    const double kRatios[kOperatorCount] = {1.0, 2.0, 3.0, 0.5};
    const double kLevels[kOperatorCount] = {1.0, 2.0, 1.5, 0.8};
    for (int k = 0; k < kOperatorCount; ++k)
    {
        tone.m_op[k].m_nWave = nWave;
        tone.m_op[k].m_dFreq = kRatios[k];
        tone.m_op[k].m_dLevel = kLevels[k];
        tone.m_op[k].m_dPhase = 0.1 * k;
        tone.m_op[k].m_dDuty = 0.2 * (k + 1);
    }
    if (nAlgorithm >= 3)
        tone.m_op[3].m_dLevel = 40.0; // percent of the modulated depth
    return tone;
}

// The heaviest tone: the chain of four sines with the modulation envelope on both depths, in its
// attack and decay for the first second of every note.
CTone HeaviestTone()
{
    CTone tone = BusyTone(0, kWaveSine);
    tone.m_dMod1Lv = 0.7;
    tone.m_dMod2Lv = -0.4;
    tone.m_modEnv = {0.2, 0.3, 0.5, 0.1};
    tone.m_ampEnv = {0.05, 0.2, 0.8, 0.3};
    return tone;
}

// A note of the heaviest tone released at 1 s with a release of 0.1 s, rendered from 1 s after its
// end on: every frame is known to be silent.
constexpr int kTailReleaseTime = kRate;
constexpr int kTailStart = kTailReleaseTime + 2 * kRate;

CTone SilentTailTone()
{
    CTone tone = HeaviestTone();
    tone.m_ampEnv.m_dRelease = 0.1;
    return tone;
}

using RenderFn = int (*)(int16_t*, const CTone*, CSoundChannel*, int);

void RenderTone(benchmark::State& state, const CTone& tone, RenderFn pfnRender, KernelIsa isa,
                bool bSilentTail)
{
    SetSampleRate(kRate);
    UseKernelIsa(isa);
    RenderContext ctx;
    CSoundChannel voice(&ctx, 0);
    voice.m_nKey = 14;
    const int nStart = bSilentTail ? kTailStart : 0;
    voice.m_nSampleTime = nStart;
    if (bSilentTail)
    {
        voice.m_bReleased = 1;
        voice.m_nReleaseTime = kTailReleaseTime;
    }
    std::vector<int16_t> out(2 * kChunkFrames);
    for (auto _ : state)
    {
        const CTone copy = tone;
        pfnRender(out.data(), &copy, &voice, kChunkFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        if (voice.m_nSampleTime >= nStart + kNoteFrames)
            voice.m_nSampleTime = nStart;
    }
    const double dFrames = static_cast<double>(state.iterations()) * kChunkFrames;
    state.counters["frames_per_second"] = benchmark::Counter(dFrames, benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(dFrames / kRate, benchmark::Counter::kIsRate);
}

// Every tone with the previous computation first, then each available instruction set's kernels.
void RegisterTone(const std::string& strName, const CTone& tone, bool bSilentTail = false)
{
    benchmark::RegisterBenchmark(
        (strName + "/previous").c_str(), [tone, bSilentTail](benchmark::State& state)
        { RenderTone(state, tone, RenderVoiceChunkPerFrame, KernelIsa::kScalar, bSilentTail); });
    for (KernelIsa isa : kKernelIsas)
    {
        if (!IsKernelIsaAvailable(isa))
            continue;
        benchmark::RegisterBenchmark((strName + "/" + KernelIsaName(isa)).c_str(),
                                     [tone, isa, bSilentTail](benchmark::State& state)
                                     { RenderTone(state, tone, RenderVoiceChunk, isa, bSilentTail); });
    }
}
} // namespace

int main(int argc, char** argv)
{
    RegisterTone("heaviest", HeaviestTone());
    for (int nAlgorithm = 0; nAlgorithm < kAlgorithmCount; ++nAlgorithm)
        RegisterTone("algorithm:" + std::to_string(nAlgorithm), BusyTone(nAlgorithm, kWaveSine));
    for (int nWave = 0; nWave < kWaveCount; ++nWave)
        RegisterTone("wave:" + std::to_string(nWave), BusyTone(0, nWave));
    RegisterTone("default", CTone()); // Main alone: the three modulators are not heard
    RegisterTone("silent-tail", SilentTailTone(), true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
