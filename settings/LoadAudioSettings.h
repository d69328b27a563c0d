#pragma once

#include <string>

class CVelmoraSettings;

// Reads "AudioApi", "AudioDevice" and "BufferFrames" into g_audioOptions. A stored sound system that
// is unknown or not built in, and a period that is not a number from 16 to 4096 frames, give way to
// their defaults ("auto", the rate's default period); the return value then says in one line which
// settings were replaced, else it is empty. A device name is taken as stored: the device layer says
// when no such device exists and plays on the default one.
std::string LoadAudioSettings(const CVelmoraSettings& settings);

// The polyphony to run for a stored value: at least 1 and at most kMaxPolyphony.
int PolyphonyInForce(int nStored);
