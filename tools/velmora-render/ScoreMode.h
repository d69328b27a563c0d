#pragma once

struct RenderOptions;

// The score mode of velmora-render (RenderOptions with --score): reads the score, refuses an output
// that is an input or a mix longer than a WAV file holds, loads the score's tones and plays it,
// offline into --out (the mix written as it is made) or on the sound device.
// Returns the exit code: 0 done; 1 a tone file or the score could not be read, the WAV file not
// written or the device not opened; 2 a malformed score line, an output that is an input, or a
// score too long for a WAV file.
int RunScoreMode(const RenderOptions& options);
