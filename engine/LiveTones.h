#pragma once

#include "Tone.h"

#include <mutex>

// The two live tones: index 0 plays the whole keyboard (or its lower half when split), index 1 the
// upper half. The user-interface thread writes them; the streaming thread copies one before every
// chunk. Every write and every copy holds g_toneLock, so a copy never sees a half-written field or a
// half-replaced record. Nothing else takes this lock.
extern CTone g_tones[2];
extern std::mutex g_toneLock;

// A consistent copy of live tone nIndex (0 or 1).
CTone CopyLiveTone(int nIndex);
