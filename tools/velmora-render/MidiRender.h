#pragma once

#include "MidiFile.h"
#include "MidiInput.h"
#include "MidiPlaySettings.h"
#include "ScoreRender.h"

#include <vector>

// Plays a MIDI file's messages through a note mapper with the given settings onto g_keyQ, into the
// voice streaming thread's voices on the offline device (as RenderScoreOffline), frame for frame as a
// device with kScorePeriodFrames periods would have played it. Each message is taken at the first
// period boundary at or after its time.
ScoreResult RenderMidiOffline(const std::vector<TimedMidiMessage>& messages, const MidiPlaySettings& settings,
                              const ScorePlayback& playback);

// The same in real time on the sound device (as PlayScoreOnDevice).
ScoreResult PlayMidiOnDevice(const std::vector<TimedMidiMessage>& messages, const MidiPlaySettings& settings,
                             const ScorePlayback& playback);

// Opens the MIDI input port with the given options and plays what arrives for nSeconds through the
// engine threads: recorded from an offline device clocked in real time when bRecord (m_samples holds the
// recording from the moment the device opened), else on the sound device. The port follows g_midiPlay;
// g_midiInputOptions is set to options.
ScoreResult PlayMidiInput(const MidiInputOptions& options, int nSeconds, bool bRecord,
                          const ScorePlayback& playback);
