// Note event to first sound on a real sound server: the in-process part (note event put on the queue
// to the first period of the note leaving the mixer in the audio callback) measured here, and the
// server's own part (its buffer and sink latency for the stream) as the server reports it, printed
// beside it.
//
// usage: audio_device_measure [auto|jack|pulse|alsa [NOTES [BUFFER_FRAMES]]]   (defaults auto, 40 and the
// default period)

#include "AudioDeviceList.h"
#include "EngineThreadParams.h"
#include "EngineThreads.h"
#include "ForwardingSoundBuffer.h"
#include "Globals.h"
#include "KeyQ.h"
#include "MeasureClock.h"
#include "RenderContext.h"
#include "RtAudioDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRate = 44100;

// When the last buffer was started, and how far the mixer had got then.
struct PlayWatch
{
    std::atomic<int64_t> m_nPlayedAt{0}; // steady clock, ns; 0: not yet
    std::atomic<int64_t> m_nMixedAtPlay{0};
    const CRtAudioDevice* m_pDevice = nullptr;
    bool m_bOpen = false; // set by Open, before the engine threads start
};

class CWatchedBuffer : public CForwardingSoundBuffer
{
public:
    CWatchedBuffer(std::unique_ptr<CSoundBuffer> pInner, PlayWatch& watch)
        : CForwardingSoundBuffer(std::move(pInner)), m_watch(watch)
    {
    }
    void Play() override
    {
        m_watch.m_nMixedAtPlay.store(m_watch.m_pDevice->FramesMixed());
        CForwardingSoundBuffer::Play();
        m_watch.m_nPlayedAt.store(NowNanoseconds());
    }

private:
    PlayWatch& m_watch;
};

class CWatchedDevice : public CSoundDevice
{
public:
    CWatchedDevice(AudioOptions options, PlayWatch& watch) : m_device(std::move(options)), m_watch(watch)
    {
        m_watch.m_pDevice = &m_device;
    }
    bool Open(int nRate) override
    {
        m_watch.m_bOpen = m_device.Open(nRate);
        return m_watch.m_bOpen;
    }
    int Rate() const override { return m_device.Rate(); }
    std::unique_ptr<CSoundBuffer> CreateBuffer(int nBytes) override
    {
        auto pBuffer = m_device.CreateBuffer(nBytes);
        return pBuffer ? std::make_unique<CWatchedBuffer>(std::move(pBuffer), m_watch) : nullptr;
    }
    const CRtAudioDevice& Device() const { return m_device; }

private:
    CRtAudioDevice m_device;
    PlayWatch& m_watch;
};

// Percent of one core the whole process (engine threads, audio callback) uses while one note is held.
double CpuWhileOneNoteHeld(double dSeconds)
{
    g_keyQ.Put(new CKeyQItem(14, 0, 1));
    std::this_thread::sleep_for(200ms);
    const double dPercent = ProcessCpuPercentOver(dSeconds);
    g_keyQ.Put(new CKeyQItem(14, 0, 0));
    return dPercent;
}

void PrintServerLatency(AudioApi api)
{
    // What the server reports for this program's stream (PulseAudio) or its playback ports (JACK).
    if (api == AudioApi::Pulse)
        std::system("pactl list sink-inputs | grep -i latency");
    else if (api == AudioApi::Jack)
        std::system("jack_lsp -l system:playback_1 | grep -i latency");
}
} // namespace

int main(int argc, char* argv[])
{
    AudioOptions options;
    options.m_api = argc > 1 ? AudioApiFromName(argv[1]).value_or(AudioApi::Default) : AudioApi::Default;
    options.m_bKeepTrying = false;
    const int nNotes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    options.m_nBufferFrames = argc > 3 ? std::atoi(argv[3]) : 0;
    SetSampleRate(kRate);
    g_nPolyphony = 4;
    g_nThreads = 1;

    PlayWatch watch;
    CWatchedDevice* pDevice = nullptr;
    EngineThreadParams params;
    RenderContext context;
    StartEngineThreads(params, context,
                       [&]
                       {
                           auto pNew = std::make_unique<CWatchedDevice>(options, watch);
                           pDevice = pNew.get();
                           return pNew;
                       });
    if (!watch.m_bOpen)
    {
        std::printf("no sound device\n");
        StopEngineThreads(params);
        return 1;
    }
    std::this_thread::sleep_for(500ms);
    std::vector<double> latencies;
    for (int n = 0; n < nNotes; ++n)
    {
        watch.m_nPlayedAt.store(0);
        const int64_t nPutAt = NowNanoseconds();
        g_keyQ.Put(new CKeyQItem(14, 0, 1));
        const auto deadline = Clock::now() + 1s;
        while (watch.m_nPlayedAt.load() == 0 && Clock::now() < deadline)
            std::this_thread::yield();
        while (pDevice->Device().FramesMixed() == watch.m_nMixedAtPlay.load() && Clock::now() < deadline)
            std::this_thread::yield();
        latencies.push_back(static_cast<double>(NowNanoseconds() - nPutAt) / 1e6);
        g_keyQ.Put(new CKeyQItem(14, 0, 0));
        // Odd pauses spread the note events over the period.
        std::this_thread::sleep_for(std::chrono::milliseconds(60 + 7 * n % 23));
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("%s at %d Hz, period %u frames (%.2f ms)\n", AudioApiName(ResolveAudioApi(options.m_api)),
                g_nSampleRate, pDevice->Device().PeriodFrames(),
                1000.0 * pDevice->Device().PeriodFrames() / g_nSampleRate);
    std::printf("note event to first period out of the mixer (%d notes): median %.2f ms, max %.2f ms\n",
                nNotes, latencies[latencies.size() / 2], latencies.back());
    PrintServerLatency(ResolveAudioApi(options.m_api));
    std::printf("CPU, one note held 5 s: %.2f %% of one core\n", CpuWhileOneNoteHeld(5.0));
    StopEngineThreads(params);
    return 0;
}
