#include "ThreadPriority.h"

#if defined(__unix__)
#include <pthread.h>
#include <sched.h>
#endif

namespace
{
// SCHED_FIFO priority of the streaming thread: above every normal thread, below the audio callback,
// which RtAudio and JACK run at their own, higher, priorities.
constexpr int kStreamingPriority = 10;
} // namespace

void RaiseThreadPriority()
{
#if defined(__unix__)
    sched_param param{};
    param.sched_priority = kStreamingPriority;
    // Refused without the right to real-time scheduling; normal priority is the fallback.
    static_cast<void>(pthread_setschedparam(pthread_self(), SCHED_FIFO, &param));
#endif
}
