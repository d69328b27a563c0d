#pragma once

#include <QString>

#include <string>

// The default tone file folder: the user's documents folder followed by "Velmora", joined with the
// platform's separator. The documents folder is the one the system reports; when it reports none, or
// one that does not exist, the home folder stands in for it.
QString DefaultDatFolder();

// Reads the stored settings into the program-wide globals (g_nPolyphony, at most kMaxPolyphony,
// g_nSampleRate, g_dSampleRate, g_nThreads, g_strDatFolder, g_audioOptions, how MIDI notes play in
// g_midiPlay and, when the program opens a MIDI input, its connection in g_midiInputOptions) with the
// start-up rules, and creates the tone file folder when it is the default one. Runs once at start-up,
// before any engine thread exists.
void LoadSettings();

// What LoadSettings had to replace, in one line ("Settings replaced: BufferFrames \"0\" by the default
// period"); empty when every stored value was usable.
extern std::string g_strSettingsNotice;
