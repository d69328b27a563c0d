#pragma once

#include "AudioOptions.h"

#include <string>
#include <vector>

// What the host audio interfaces offer, asked afresh at every call (a server may have started or gone).

// The output devices of api, by the names the interface gives them, its default device first. Empty
// when the interface is not built in, its server is not running, or it has no output. For "auto",
// the devices of the interface that the automatic choice takes.
std::vector<std::string> ListOutputDevices(AudioApi api);

// The interface that plays for api: api itself, or for "auto" the first interface of JACK, PulseAudio
// and ALSA that has an output device (JACK only while a JACK server runs). When none has one, "auto"
// stays and *pstrWhy, if given, says for each interface why not, as in "no JACK server, PulseAudio
// refused the connection, ALSA has no output device".
AudioApi ResolveAudioApi(AudioApi api, std::string* pstrWhy = nullptr);

// Why api has no output device, in a few words ("no JACK server", "PulseAudio refused the connection").
std::string WhyNoDevice(AudioApi api);
