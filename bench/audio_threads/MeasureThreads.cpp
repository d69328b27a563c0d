// Figures of the engine threads on the offline device with its own steady clock, which stands for the
// sound card's callback:
//   - CPU of the whole process while one note is held;
//   - time from putting a note event to the first period with its sound leaving the mixer;
//   - underruns of eight voices held for a long time.
// Each figure is taken with one and with two oscillator threads.
//
// usage: audio_threads_measure [HELD_SECONDS [EIGHT_SECONDS]]   (defaults 5 and 60)

#include "EngineThreadParams.h"
#include "EngineThreads.h"
#include "Globals.h"
#include "KeyQ.h"
#include "MeasureClock.h"
#include "OfflineDevice.h"
#include "RenderContext.h"
#include "Underruns.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRate = 44100;
constexpr int kPeriod = 256;      // frames the clock pulls at a time: 5.8 ms
constexpr int kLatencyNotes = 40; // note-ons timed one after the other
constexpr int kEightVoices = 8;

// What the device's clock thread sees of the mix.
struct MixWatch
{
    std::atomic<int64_t> m_nArmedAt{0};    // when the awaited note was put; 0: nothing awaited
    std::atomic<int64_t> m_nFirstSound{0}; // when the first period with sound left the mixer
    std::atomic<int64_t> m_nLastSound{0};  // when the last period with sound left the mixer
};

// The engine threads on a clocked offline device, started and stopped with the object.
class CEngine
{
public:
    CEngine(int nThreads, const std::shared_ptr<MixWatch>& pWatch)
    {
        SetSampleRate(kRate);
        g_nPolyphony = kEightVoices;
        g_nThreads = nThreads;
        g_nUnderruns.store(0);
        OfflineDeviceOptions options;
        options.nPeriodFrames = kPeriod;
        options.sink = [pWatch](const int16_t* pSamples, int nFrames)
        {
            if (!std::any_of(pSamples, pSamples + 2 * nFrames, [](int16_t n) { return n != 0; }))
                return;
            const int64_t nNow = NowNanoseconds();
            pWatch->m_nLastSound.store(nNow);
            if (pWatch->m_nArmedAt.load() != 0 && pWatch->m_nFirstSound.load() == 0)
                pWatch->m_nFirstSound.store(nNow);
        };
        m_pOutput = std::make_shared<COfflineOutput>(options);
        StartEngineThreads(m_params, m_context, MakeOfflineDeviceFactory(m_pOutput));
        m_pOutput->WaitUntilOpen(5000ms);
    }
    ~CEngine() { StopEngineThreads(m_params); }
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

private:
    std::shared_ptr<COfflineOutput> m_pOutput;
    EngineThreadParams m_params;
    RenderContext m_context;
};

void Put(int nKey, int bOn)
{
    g_keyQ.Put(new CKeyQItem(nKey, 0, bOn));
}

// Percent of one core the process uses while one note is held for dSeconds.
double CpuWhileOneNoteHeld(int nThreads, double dSeconds)
{
    const CEngine engine(nThreads, std::make_shared<MixWatch>());
    Put(14, 1);
    std::this_thread::sleep_for(200ms);
    const double dPercent = ProcessCpuPercentOver(dSeconds);
    Put(14, 0);
    return dPercent;
}

// Milliseconds from each note-on event to its first sound leaving the mixer, sorted.
std::vector<double> NoteOnLatencies(int nThreads)
{
    auto pWatch = std::make_shared<MixWatch>();
    const CEngine engine(nThreads, pWatch);
    std::vector<double> latencies;
    for (int n = 0; n < kLatencyNotes; ++n)
    {
        // Silence first, so the first sound after the put is this note's. Odd pauses spread the puts
        // over the period.
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + 7 * n % 23));
        pWatch->m_nFirstSound.store(0);
        pWatch->m_nArmedAt.store(NowNanoseconds());
        Put(14 + n % 20, 1);
        const auto deadline = Clock::now() + 1s;
        while (pWatch->m_nFirstSound.load() == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(100us);
        if (pWatch->m_nFirstSound.load() != 0)
            latencies.push_back(
                static_cast<double>(pWatch->m_nFirstSound.load() - pWatch->m_nArmedAt.load()) / 1e6);
        pWatch->m_nArmedAt.store(0);
        Put(14 + n % 20, 0);
        // Wait until the mix has been silent for 30 ms.
        while (NowNanoseconds() - pWatch->m_nLastSound.load() < 30'000'000)
            std::this_thread::sleep_for(1ms);
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

// Underruns, and percent of one core, while eight voices are held for dSeconds.
void EightVoicesHeld(int nThreads, double dSeconds, int& nUnderruns, double& dCpuPercent)
{
    const CEngine engine(nThreads, std::make_shared<MixWatch>());
    for (int v = 0; v < kEightVoices; ++v)
        Put(10 + 4 * v, 1);
    const double dCpu0 = ProcessCpuSeconds();
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(dSeconds));
    const double dWall = std::chrono::duration<double>(Clock::now() - start).count();
    dCpuPercent = 100.0 * (ProcessCpuSeconds() - dCpu0) / dWall;
    nUnderruns = g_nUnderruns.load();
    for (int v = 0; v < kEightVoices; ++v)
        Put(10 + 4 * v, 0);
}
} // namespace

int main(int argc, char* argv[])
{
    const double dHeldSeconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const double dEightSeconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    std::printf("offline device at %d Hz, period %d frames (%.2f ms)\n", kRate, kPeriod,
                1000.0 * kPeriod / kRate);
    for (int nThreads : {1, 2})
    {
        std::printf("-- %d oscillator thread%s\n", nThreads, nThreads > 1 ? "s" : "");
        std::printf("CPU, one note held %.0f s: %.2f %% of one core\n", dHeldSeconds,
                    CpuWhileOneNoteHeld(nThreads, dHeldSeconds));
        const std::vector<double> latencies = NoteOnLatencies(nThreads);
        if (!latencies.empty())
            std::printf("note-on to first sound out of the mixer (%zu notes): median %.2f ms, max %.2f ms\n",
                        latencies.size(), latencies[latencies.size() / 2], latencies.back());
        int nUnderruns = 0;
        double dCpu = 0.0;
        EightVoicesHeld(nThreads, dEightSeconds, nUnderruns, dCpu);
        std::printf("eight voices held %.0f s: %d underruns, CPU %.1f %% of one core\n", dEightSeconds,
                    nUnderruns, dCpu);
    }
    return 0;
}
