/*
 * Holds the program-wide settings, zero until start-up writes them.
 */
#include "Globals.h"

int g_nPolyphony = 0;
int g_nSampleRate = 0;
double g_dSampleRate = 0.0;
int g_nThreads = 0;

void SetSampleRate(int nRate)
{
    g_nSampleRate = nRate;
    g_dSampleRate = static_cast<double>(nRate);
}
