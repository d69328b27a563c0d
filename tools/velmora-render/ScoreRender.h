#pragma once

#include "ScoreFile.h"

#include <cstdint>
#include <string>
#include <vector>

// How a score is played: polyphony and oscillator threads, as the program's settings. The sample
// rate is the one in force (SetSampleRate), the live tones are those in g_tones.
struct ScorePlayback
{
    int m_nPolyphony = 8;
    int m_nThreads = 1;
};

// Frames per period of the offline device that mixes a score.
constexpr int kScorePeriodFrames = 256;

// Rendering ends this long after the last event even if voices still sound.
constexpr int kScoreTailSeconds = 10;

// What rendering or playing a score gave: its mix (offline only), the underruns counted on the way,
// and a problem text when the device could not be set up.
struct ScoreResult
{
    bool m_bOk = false;
    std::vector<int16_t> m_samples; // interleaved 16-bit stereo from the start of the score
    int m_nUnderruns = 0;
    std::string m_strProblem;
};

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
    // Puts the next event's note events on g_keyQ; returns how many of them were note-ons.
    virtual int PutNext() = 0;
};

// RenderScoreOffline for any feed.
ScoreResult RenderEventsOffline(CEventFeed& feed, const ScorePlayback& playback);
// PlayScoreOnDevice for any feed.
ScoreResult PlayEventsOnDevice(CEventFeed& feed, const ScorePlayback& playback);

// Plays the score through the voice streaming thread's own note-on, note-off and refill on an
// offline device whose clock this call advances one period at a time, so the mix is exactly what a
// device with that period would have played, only faster. Each event is put on g_keyQ when the clock
// reaches its time and taken off before the next period is mixed; the voices are topped up before
// every period. Ends once every event has been played and no voice sounds any more, or
// kScoreTailSeconds after the last event.
ScoreResult RenderScoreOffline(const Score& score, const ScorePlayback& playback);

// Plays the score in real time on the default sound device through the engine threads, putting each
// event on g_keyQ at its time. Ends like RenderScoreOffline; m_samples stays empty.
ScoreResult PlayScoreOnDevice(const Score& score, const ScorePlayback& playback);
