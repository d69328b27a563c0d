#include "MidiRender.h"

#include "EngineThreadParams.h"
#include "EngineThreads.h"
#include "Globals.h"
#include "KeyQ.h"
#include "MidiNoteMapper.h"
#include "OfflineDevice.h"
#include "RenderContext.h"
#include "RtAudioDevice.h"
#include "Underruns.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

namespace
{
// Frames per period of the offline device that records the MIDI input: as short as a low-latency
// sound server's.
constexpr int kInputPeriodFrames = 128;

// A MIDI file's messages through a note mapper of their own onto g_keyQ.
class CMidiFeed : public CEventFeed
{
public:
    CMidiFeed(const std::vector<TimedMidiMessage>& messages, const MidiPlaySettings& settings, int nRate)
        : m_messages(messages), m_mapper(settings, [this](CKeyQItem* item) { return Put(item); }),
          m_nRate(nRate)
    {
    }

    int64_t NextFrame() const override
    {
        return m_nNext < m_messages.size() ? Frame(m_messages[m_nNext]) : -1;
    }
    int64_t LastFrame() const override { return m_messages.empty() ? 0 : Frame(m_messages.back()); }
    int Rate() const override { return m_nRate; }
    int PutNext() override
    {
        m_nOns = 0;
        m_mapper.Handle(m_messages[m_nNext++].m_message);
        return m_nOns;
    }

private:
    // First frame at or after the message's time; the song's length is bounded, so this fits.
    int64_t Frame(const TimedMidiMessage& message) const
    {
        return static_cast<int64_t>(std::ceil(message.m_dSeconds * m_nRate));
    }
    bool Put(CKeyQItem* item)
    {
        m_nOns += item->m_bOn && !item->m_bSilenceAll ? 1 : 0;
        g_keyQ.Put(item);
        return true;
    }

    const std::vector<TimedMidiMessage>& m_messages;
    CMidiNoteMapper m_mapper;
    const int m_nRate;
    size_t m_nNext = 0;
    int m_nOns = 0; // note-ons put by the current PutNext
};

} // namespace

int64_t MidiFramesAtMost(const std::vector<TimedMidiMessage>& messages, int nRate)
{
    const MidiPlaySettings settings;
    return EventFramesAtMost(CMidiFeed(messages, settings, nRate), nRate);
}

ScoreResult RenderMidiOffline(const std::vector<TimedMidiMessage>& messages, const MidiPlaySettings& settings,
                              const ScorePlayback& playback, const ScoreSink& sink)
{
    CMidiFeed feed(messages, settings, g_nSampleRate);
    return RenderEventsOffline(feed, playback, sink);
}

ScoreResult PlayMidiOnDevice(const std::vector<TimedMidiMessage>& messages, const MidiPlaySettings& settings,
                             const ScorePlayback& playback)
{
    CMidiFeed feed(messages, settings, g_nSampleRate);
    return PlayEventsOnDevice(feed, playback);
}

ScoreResult PlayMidiInput(const MidiInputOptions& options, int nSeconds, const ScoreSink* pSink,
                          const ScorePlayback& playback)
{
    ScoreResult result;
    g_nPolyphony = playback.m_nPolyphony;
    g_nThreads = playback.m_nThreads;
    g_nUnderruns.store(0, std::memory_order_relaxed);

    // Set once the sink refuses a period (the WAV file is full or broken); later periods are dropped.
    auto pSinkFailed = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<COfflineOutput> pOutput;
    SoundDeviceFactory factory;
    if (pSink)
    {
        OfflineDeviceOptions deviceOptions;
        deviceOptions.nPeriodFrames = kInputPeriodFrames;
        deviceOptions.sink = [pSink, pSinkFailed](const int16_t* pSamples, int nFrames)
        {
            const std::span<const int16_t> period(pSamples, 2 * static_cast<size_t>(nFrames));
            if (!pSinkFailed->load() && !(*pSink)(period))
                pSinkFailed->store(true);
        };
        pOutput = std::make_shared<COfflineOutput>(deviceOptions);
        factory = MakeOfflineDeviceFactory(pOutput);
    }
    else
    {
        factory = MakeRtAudioDeviceFactory(playback.m_audio);
    }

    // The port opens and closes with the engine threads, as in the program.
    g_midiInputOptions = options;
    EngineThreadParams params;
    RenderContext context;
    StartEngineThreads(params, context, factory);
    if (!params.m_strMidiProblem.empty())
    {
        StopEngineThreads(params);
        result.m_strProblem = "No MIDI input: " + params.m_strMidiProblem;
        return result;
    }
    // Tells a driving script or test that the port is there to connect to.
    std::cout << "MIDI input open for " << nSeconds << " s" << std::endl;
    std::this_thread::sleep_for(std::chrono::seconds(nSeconds));
    const int nDropped = params.m_pMidiInput->Dropped();
    StopEngineThreads(params);

    if (pSink && pOutput->Rate() == 0)
    {
        result.m_strProblem = "the offline device could not be set up";
        return result;
    }
    if (pSinkFailed->load())
    {
        result.m_strProblem = "the mix could not be taken";
        return result;
    }
    if (nDropped > 0)
        std::cerr << "velmora-render: " << nDropped << " MIDI events dropped\n";
    result.m_nUnderruns = g_nUnderruns.load(std::memory_order_relaxed);
    result.m_bOk = true;
    return result;
}
