/*
 * Stores the two live tones and copies one under their lock.
 */
#include "LiveTones.h"

CTone g_tones[2];
std::mutex g_toneLock;

CTone CopyLiveTone(int nIndex)
{
    std::lock_guard<std::mutex> lock(g_toneLock);
    return g_tones[nIndex];
}
