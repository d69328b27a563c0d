#pragma once

#include "MidiFile.h"
#include "MidiInput.h"
#include "MidiPlaySettings.h"
#include "ScoreRender.h"

#include <vector>

// The most frames RenderMidiOffline gives for the messages at nRate (EventFramesAtMost).
int64_t MidiFramesAtMost(const std::vector<TimedMidiMessage>& messages, int nRate);

// Plays a MIDI file's messages through a note mapper with the given settings onto g_keyQ, into the
// voice streaming thread's voices on the offline device (as RenderScoreOffline), frame for frame as a
// device with kScorePeriodFrames periods would have played it, each period to sink as it is mixed.
// Each message is taken at the first period boundary at or after its time.
ScoreResult RenderMidiOffline(const std::vector<TimedMidiMessage>& messages, const MidiPlaySettings& settings,
                              const ScorePlayback& playback, const ScoreSink& sink);

// The same in real time on the sound device (as PlayScoreOnDevice).
ScoreResult PlayMidiOnDevice(const std::vector<TimedMidiMessage>& messages, const MidiPlaySettings& settings,
                             const ScorePlayback& playback);

// Opens the MIDI input port with the given options (g_midiInputOptions is set to them) together with
// the engine threads and plays what arrives for nSeconds: with pSink, on an offline device clocked in
// real time whose periods go to *pSink from the moment it opens (on the device's clock thread), else
// on the sound device. The port follows g_midiPlay.
ScoreResult PlayMidiInput(const MidiInputOptions& options, int nSeconds, const ScoreSink* pSink,
                          const ScorePlayback& playback);
