/*
 * The shared interface options, and the requested rate, where 0 means unset.
 */
#include "AudioGlobals.h"

AudioOptions g_audioOptions;
int g_nRequestedSampleRate = 0;
