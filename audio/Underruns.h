#pragma once

#include <atomic>

// Underruns counted by the streaming thread: refills that found the device past the voice's data, and
// refills whose buffer could not be locked. The settings dialog shows it and sets it back to 0. Relaxed
// accesses: the count orders nothing, it is only read and shown.
extern std::atomic<int> g_nUnderruns;
