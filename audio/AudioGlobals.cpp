#include "AudioGlobals.h"

AudioOptions g_audioOptions;
