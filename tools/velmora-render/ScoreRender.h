#pragma once

#include "AudioOptions.h"
#include "ScoreFile.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// How a score is played: polyphony and oscillator threads, as the program's settings. The sample
// rate is the one in force (SetSampleRate), the live tones are those in g_tones.
struct ScorePlayback
{
    int m_nPolyphony = 8;
    int m_nThreads = 1;
    AudioOptions m_audio = DeviceOnce(); // the sound output of PlayScoreOnDevice

    // A renderer plays once: a device that cannot be opened is a failure, not something to wait for.
    static AudioOptions DeviceOnce()
    {
        AudioOptions options;
        options.m_bKeepTrying = false;
        return options;
    }
};

// Frames per period of the offline device that mixes a score.
constexpr int kScorePeriodFrames = 256;

// Rendering ends this long after the last event even if voices still sound.
constexpr int kScoreTailSeconds = 10;

// What rendering or playing a score gave: the underruns counted on the way, and a problem text when
// the device could not be set up or the mix not taken.
struct ScoreResult
{
    bool m_bOk = false;
    int m_nUnderruns = 0;
    std::string m_strProblem;
};

// Takes the mix of a score one period at a time, as it is made (interleaved 16-bit stereo, in order
// from the start of the score). False stops the rendering.
using ScoreSink = std::function<bool(std::span<const int16_t>)>;

// Events in time, put on g_keyQ one by one when their time comes: a score's lines, a MIDI file's
// messages. Frames count from the start at the rate in force.
class CEventFeed
{
public:
    virtual ~CEventFeed() = default;
    // Frame of the next event not yet put; -1 once every event has been put.
    virtual int64_t NextFrame() const = 0;
    // Frame of the last event; 0 without events.
    virtual int64_t LastFrame() const = 0;
    // The rate the frames count at, fixed when the feed was made: a device may change the rate in
    // force when it opens.
    virtual int Rate() const = 0;
    // Puts the next event's note events on g_keyQ; returns how many of them were note-ons.
    virtual int PutNext() = 0;
};

// The most frames RenderEventsOffline gives for the feed: up to kScoreTailSeconds after its last
// event, in whole periods.
int64_t EventFramesAtMost(const CEventFeed& feed, int nRate);

// RenderScoreOffline for any feed.
ScoreResult RenderEventsOffline(CEventFeed& feed, const ScorePlayback& playback, const ScoreSink& sink);
// PlayScoreOnDevice for any feed.
ScoreResult PlayEventsOnDevice(CEventFeed& feed, const ScorePlayback& playback);

// The most frames RenderScoreOffline gives for score at nRate: up to kScoreTailSeconds after the
// last event, in whole periods. Known before anything is rendered.
int64_t ScoreFramesAtMost(const Score& score, int nRate);

// Plays the score through the voice streaming thread's own note-on, note-off and refill on an
// offline device whose clock this call advances one period at a time, so the mix is exactly what a
// device with that period would have played, only faster. Each event is put on g_keyQ when the clock
// reaches its time and taken off before the next period is mixed; the voices are topped up before
// every period, and each period goes to sink as soon as it is mixed, so memory stays small however
// long the score. Ends once every event has been played and no voice sounds any more, or
// kScoreTailSeconds after the last event (ScoreFramesAtMost).
ScoreResult RenderScoreOffline(const Score& score, const ScorePlayback& playback, const ScoreSink& sink);

// Plays the score in real time on the sound device of playback.m_audio through the engine threads,
// putting each event on g_keyQ at its time; the engine runs at the device's rate when it plays no
// other. Ends like RenderScoreOffline. A device that cannot be opened gives the device layer's line as
// the problem; a loss while the score plays is said on stderr as it happens.
ScoreResult PlayScoreOnDevice(const Score& score, const ScorePlayback& playback);
