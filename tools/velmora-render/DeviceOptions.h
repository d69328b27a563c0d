#pragma once

#include "AudioOptions.h"

#include <iosfwd>
#include <string_view>

// The sound output options of velmora-render --device: --api NAME, --output-device NAME and
// --buffer FRAMES set an AudioOptions (false: a bad value); --list-devices lists what can be chosen.

bool SetApiOption(AudioOptions& options, std::string_view strValue);
bool SetOutputDeviceOption(AudioOptions& options, std::string_view strValue);
bool SetBufferOption(AudioOptions& options, std::string_view strValue);

// Prints every sound system this build can play through with its output devices, the default device
// first, or why it has none; one line per system and per device.
void PrintDeviceList(std::ostream& out);
