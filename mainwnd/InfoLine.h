#pragma once

#include <QString>

// The main window's information line: the voice count, the sampling rate in Hz and the oscillator
// threads in force, and the version, on three lines.
QString ComposeInfoLine(int nPolyphony, int nSampleRate, int nThreads);
