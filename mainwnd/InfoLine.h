#pragma once

#include <QString>

// The main window's information line: the voice count, the sampling rate in Hz and the oscillator
// threads in force, and the version, on three lines.
QString ComposeInfoLine(int nPolyphony, int nSampleRate, int nThreads);

// The information line while something is wrong with the sound or the settings: the version's line
// gives way to strProblem (one line: why there is no sound, or which settings were replaced), and
// comes back once strProblem is empty.
QString ComposeInfoText(int nPolyphony, int nSampleRate, int nThreads, const QString& strProblem);

// The line the information area shows beside the settings in force: the device layer's problem, else
// what the settings load replaced, else nothing.
QString CurrentProblemLine();
