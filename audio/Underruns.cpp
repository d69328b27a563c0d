/*
 * Holds the single definition of the underrun count, starting at zero.
 */
#include "Underruns.h"

std::atomic<int> g_nUnderruns{0};
