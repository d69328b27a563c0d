/*
 * Feeds a score's events to the voice engine, either offline or in real time. CScoreFeed turns the
 * sorted events into frame times and puts each one on g_keyQ as a CKeyQItem. Offline, one loop
 * does everything on the caller's thread: it puts the events that are due, drains g_keyQ into a
 * CVoiceBank, refills the voices, and pulls one period from an unclocked offline device into the
 * sink. On the device, the engine threads take g_keyQ themselves, and this thread sleeps until
 * each event's time. A shared DeviceWatch, updated by wrapped buffers, tells the player when the
 * device opened and when every voice has stopped. Both paths reset g_nUnderruns at the start and
 * report it at the end.
 */
#include "ScoreRender.h"

#include "DeviceStatus.h"
#include "EngineThreadParams.h"
#include "EngineThreads.h"
#include "ForwardingSoundBuffer.h"
#include "Globals.h"
#include "KeyQ.h"
#include "OfflineDevice.h"
#include "RenderContext.h"
#include "RtAudioDevice.h"
#include "ScoreSecondThread.h"
#include "Underruns.h"
#include "VoiceBank.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace
{
constexpr int kBytesPerFrame = 4;

// First frame at or after an event's time.
int64_t EventFrame(const ScoreEvent& event, int nRate)
{
    // Rounds up to a whole frame. For example, 1 ms at 44100 Hz gives (44100 + 999) / 1000 = 45,
    // the first frame at or after 44.1. The 64-bit product stays exact for any int time.
    return (static_cast<int64_t>(event.m_nTimeMs) * nRate + 999) / 1000;
}

// A score's note events.
class CScoreFeed : public CEventFeed
{
public:
    // Keeps a reference to the score, so the score must outlive the feed.
    CScoreFeed(const Score& score, int nRate) : m_score(score), m_nRate(nRate) {}

    int64_t NextFrame() const override
    {
        return m_nNext < m_score.m_events.size() ? EventFrame(m_score.m_events[m_nNext], m_nRate) : -1;
    }
    int64_t LastFrame() const override
    {
        return m_score.m_events.empty() ? 0 : EventFrame(m_score.m_events.back(), m_nRate);
    }
    int Rate() const override { return m_nRate; }
    // Must only be called while NextFrame() is at least 0, because the index is not
    // bounds-checked.
    int PutNext() override
    {
        const ScoreEvent& event = m_score.m_events[m_nNext++];
        // The item is allocated here and handed to g_keyQ; whoever takes it off the queue deletes
        // it, as DrainQueueInto does.
        g_keyQ.Put(new CKeyQItem(event.m_nKey, event.m_nTone, event.m_bOn));
        // m_bOn is 1 or 0, which is exactly the note-on count for a single event.
        return event.m_bOn;
    }

private:
    const Score& m_score;
    const int m_nRate;
    size_t m_nNext = 0;
};

// ---- offline ------------------------------------------------------------------------------------

// The offline device with one looping buffer of one second per voice; empty when any part failed.
std::vector<std::unique_ptr<CSoundBuffer>> OpenOfflineBuffers(COfflineDevice& device, int nVoices, int nRate)
{
    std::vector<std::unique_ptr<CSoundBuffer>> buffers;
    if (!device.Open(nRate))
        return buffers;
    for (int v = 0; v < nVoices; ++v)
    {
        // One buffer holds nRate × 4 bytes, which is one second of 16-bit stereo.
        buffers.push_back(device.CreateBuffer(nRate * kBytesPerFrame));
        if (!buffers.back())
            return {};
    }
    return buffers;
}

void DrainQueueInto(CVoiceBank& bank)
{
    // The event is never set, so each Get returns only what is already queued, and the loop ends
    // when Get gives null.
    CSyncEvent neverSet;
    while (CKeyQItem* item = g_keyQ.Get(false, neverSet))
    {
        bank.HandleEvent(*item);
        delete item;
    }
}

// ---- real device --------------------------------------------------------------------------------

// What the score player needs to see of the streaming thread's device: whether it opened, how many
// note-ons reached it (each restarts a buffer at 0) and how many buffers are playing.
struct DeviceWatch
{
    std::atomic<int> m_nOpen{-1}; // -1 not yet tried, 0 failed, 1 open
    std::atomic<int> m_nStarts{0};
    std::atomic<int> m_nPlaying{0};
};

class CWatchedBuffer : public CForwardingSoundBuffer
{
public:
    CWatchedBuffer(std::unique_ptr<CSoundBuffer> pInner, DeviceWatch& watch)
        : CForwardingSoundBuffer(std::move(pInner)), m_watch(watch)
    {
    }

    void SetCurrentPosition(int nOffset) override
    {
        CForwardingSoundBuffer::SetCurrentPosition(nOffset);
        // Counts only rewinds to offset 0, which is what a note-on does, so the player can tell
        // when its note-ons have reached the device.
        if (nOffset == 0)
            ++m_watch.m_nStarts;
    }
    void Play() override
    {
        CForwardingSoundBuffer::Play();
        // m_bPlaying keeps repeated Play or Stop calls from counting twice, so m_nPlaying returns
        // to 0 only when every buffer has stopped.
        if (!m_bPlaying)
            ++m_watch.m_nPlaying;
        m_bPlaying = true;
    }
    void Stop() override
    {
        CForwardingSoundBuffer::Stop();
        if (m_bPlaying)
            --m_watch.m_nPlaying;
        m_bPlaying = false;
    }

private:
    DeviceWatch& m_watch;
    bool m_bPlaying = false; // streaming thread only
};

class CWatchedDevice : public CSoundDevice
{
public:
    CWatchedDevice(std::unique_ptr<CSoundDevice> pInner, std::shared_ptr<DeviceWatch> pWatch)
        : m_pInner(std::move(pInner)), m_pWatch(std::move(pWatch))
    {
    }

    bool Open(int nRate) override
    {
        // A missing inner device counts as a failed open, and 0 is still stored so the waiting
        // player stops waiting.
        const bool bOpen = m_pInner && m_pInner->Open(nRate);
        m_pWatch->m_nOpen.store(bOpen ? 1 : 0);
        return bOpen;
    }
    int Rate() const override { return m_pInner ? m_pInner->Rate() : 0; }
    std::unique_ptr<CSoundBuffer> CreateBuffer(int nBytes) override
    {
        std::unique_ptr<CSoundBuffer> pBuffer = m_pInner->CreateBuffer(nBytes);
        if (!pBuffer)
            return nullptr;
        return std::make_unique<CWatchedBuffer>(std::move(pBuffer), *m_pWatch);
    }

private:
    std::unique_ptr<CSoundDevice> m_pInner;
    std::shared_ptr<DeviceWatch> m_pWatch;
};

// Waits until bDone holds or the deadline passes, looking every millisecond.
template <class Predicate> bool WaitUntil(Predicate bDone, std::chrono::steady_clock::time_point deadline)
{
    // Returns false on timeout; both callers here go on either way.
    while (!bDone())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace

int64_t EventFramesAtMost(const CEventFeed& feed, int nRate)
{
    const int64_t nLatestEnd = feed.LastFrame() + static_cast<int64_t>(kScoreTailSeconds) * nRate;
    // Rounds up to whole periods. For example, a last event at frame 44100 at 44100 Hz gives 44100
    // + 441000 = 485100, which rounds up to 1895 × 256 = 485120 frames.
    return (nLatestEnd + kScorePeriodFrames - 1) / kScorePeriodFrames * kScorePeriodFrames;
}

int64_t ScoreFramesAtMost(const Score& score, int nRate)
{
    return EventFramesAtMost(CScoreFeed(score, nRate), nRate);
}

ScoreResult RenderScoreOffline(const Score& score, const ScorePlayback& playback, const ScoreSink& sink)
{
    // The feed counts at the rate in force, which is also the rate RenderEventsOffline uses.
    CScoreFeed feed(score, g_nSampleRate);
    return RenderEventsOffline(feed, playback, sink);
}

ScoreResult PlayScoreOnDevice(const Score& score, const ScorePlayback& playback)
{
    CScoreFeed feed(score, g_nSampleRate);
    return PlayEventsOnDevice(feed, playback);
}

ScoreResult RenderEventsOffline(CEventFeed& feed, const ScorePlayback& playback, const ScoreSink& sink)
{
    const int nRate = g_nSampleRate;
    ScoreResult result;
    g_nUnderruns.store(0, std::memory_order_relaxed);

    RenderContext context;
    std::optional<CScoreSecondThread> secondThread;
    // The second thread is declared before the bank and so is destroyed after it. It therefore
    // lives as long as anything renders through context, and context itself outlives both.
    if (playback.m_nThreads > 1)
        secondThread.emplace(context);

    OfflineDeviceOptions options;
    // The device period matches the step of the loop below, so each Pull takes exactly one period.
    options.nPeriodFrames = kScorePeriodFrames;
    options.bClocked = false;
    auto pOutput = std::make_shared<COfflineOutput>(options);
    COfflineDevice device(pOutput);
    std::vector<std::unique_ptr<CSoundBuffer>> buffers =
        OpenOfflineBuffers(device, playback.m_nPolyphony, nRate);
    if (buffers.empty())
    {
        result.m_strProblem = "the offline device could not be set up";
        return result;
    }
    // The last argument turns on the dual-thread rendering only when a second thread exists to
    // share the work.
    CVoiceBank bank(std::move(buffers), nRate, &context, playback.m_nThreads > 1 ? 1 : 0);

    const int64_t nLatestEnd = EventFramesAtMost(feed, nRate);
    for (int64_t nFrame = 0; nFrame < nLatestEnd; nFrame += kScorePeriodFrames)
    {
        // Events due by the start of this period reach the thread before the device takes it.
        while (feed.NextFrame() >= 0 && feed.NextFrame() <= nFrame)
            feed.PutNext();
        DrainQueueInto(bank);
        const CVoiceBank::PassResult pass = bank.RefillPass();
        // The loop stops before pulling once no events remain and the refill found no active
        // voice, so silence after the last voice is not written.
        if (feed.NextFrame() < 0 && !pass.m_bAnyActive)
            break;
        if (!sink(pOutput->Pull(kScorePeriodFrames)))
        {
            result.m_strProblem = "the mix could not be taken";
            return result;
        }
    }
    result.m_nUnderruns = g_nUnderruns.load(std::memory_order_relaxed);
    result.m_bOk = true;
    return result;
}

ScoreResult PlayEventsOnDevice(CEventFeed& feed, const ScorePlayback& playback)
{
    using Clock = std::chrono::steady_clock;
    ScoreResult result;
    // These settings are stored here as well, because the engine threads started below read them.
    g_nPolyphony = playback.m_nPolyphony;
    g_nThreads = playback.m_nThreads;
    g_nUnderruns.store(0, std::memory_order_relaxed);

    auto pWatch = std::make_shared<DeviceWatch>();
    const SoundDeviceFactory realDevice = MakeRtAudioDeviceFactory(playback.m_audio);
    EngineThreadParams params;
    RenderContext context;
    // The lambda holds pWatch by shared_ptr, so the watch lives as long as any device it makes.
    StartEngineThreads(params, context,
                       [realDevice, pWatch]
                       { return std::make_unique<CWatchedDevice>(realDevice(), pWatch); });

    // The device opens, or the streaming thread gives up and signs off.
    WaitUntil([&] { return pWatch->m_nOpen.load() >= 0 || params.m_hExitSemaphore->Count() > 0; },
              Clock::now() + std::chrono::seconds(10));
    // An exit signal counts as failure even if the device did open.
    if (pWatch->m_nOpen.load() != 1 || params.m_hExitSemaphore->Count() > 0)
    {
        StopEngineThreads(params);
        const std::string strProblem = DeviceProblem();
        result.m_strProblem = strProblem.empty() ? "the sound device could not be opened" : strProblem;
        return result;
    }

    // A loss of the device while the score plays is said as it happens.
    SetDeviceProblemListener(
        [](const std::string& strLine)
        {
            if (!strLine.empty())
                std::fprintf(stderr, "velmora-render: %s\n", strLine.c_str());
        });
    const auto start = Clock::now();
    // The feed's own rate is used, because the device may change the rate in force when it opens,
    // and the frame numbers were counted at the feed's rate.
    const double dRate = feed.Rate();
    int nOns = 0;
    for (int64_t nFrame = feed.NextFrame(); nFrame >= 0; nFrame = feed.NextFrame())
    {
        // Sleeps until an absolute time measured from start, so lateness does not pile up from one
        // event to the next. For example, frame 44100 at 44100 Hz is due 1.0 s after start.
        std::this_thread::sleep_until(
            start + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(static_cast<double>(nFrame) / dRate)));
        nOns += feed.PutNext();
    }
    // Both waits share one deadline, kScoreTailSeconds after the last event was put.
    const auto latestEnd = Clock::now() + std::chrono::seconds(kScoreTailSeconds);
    // Every note-on has reached the device, then every voice has played out.
    WaitUntil([&] { return pWatch->m_nStarts.load() >= nOns; }, latestEnd);
    WaitUntil([&] { return pWatch->m_nPlaying.load() == 0; }, latestEnd);

    StopEngineThreads(params);
    // The listener is cleared only after the engine threads have stopped.
    SetDeviceProblemListener({});
    result.m_nUnderruns = g_nUnderruns.load(std::memory_order_relaxed);
    result.m_bOk = true;
    return result;
}
