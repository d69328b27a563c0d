#pragma once

// Raises the calling thread to real-time scheduling where the system allows it (a user with an rtprio
// limit, a real-time kit, an administrator); otherwise the thread silently stays at normal priority.
// Below the priority the audio back end gives its callback thread, so mixing always comes first.
void RaiseThreadPriority();
