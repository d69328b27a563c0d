#pragma once

#include "AudioOptions.h"

#include <RtAudio.h>

// RtAudio's name for one of our interfaces, and whether this build of RtAudio has it.
RtAudio::Api ToRtApi(AudioApi api);
bool IsRtApiCompiled(AudioApi api);
