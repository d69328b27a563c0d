#pragma once

struct RenderOptions;

// The MIDI modes of velmora-render (RenderOptions with --midi or --midi-in): reads the MIDI file,
// refuses an output that is an input or longer than a WAV file holds, loads the tones, sets how MIDI
// notes play, and plays the file or the MIDI input port, offline into --out or on the sound device.
// Returns the exit code: 0 done; 1 the MIDI file or a tone file could not be read, no MIDI input
// could be opened, the WAV file not written or the device not opened; 2 an output that is an input,
// or a mix too long for a WAV file.
int RunMidiMode(const RenderOptions& options);
