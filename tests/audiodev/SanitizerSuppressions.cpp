// Built into every program that links the PulseAudio test support, so that its sanitizer runs need
// no environment: what happens inside RtAudio and libpulse, which are not built with the
// sanitizers, is not reported. The runtimes look these functions up by name.

// RtAudio 5.2 leaks the operations of its PulseAudio device listing (a few 88-byte blocks per device
// count). The stack stops inside libpulse, which has no frame pointers, so the library is named.
// Nothing of ours allocates through libpulse. RtAudio also leaks the handle of a PulseAudio stream
// whose server went away: closing it fails before the handle is freed.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpulse.so\n"
           "leak:RtApiPulse::probeDeviceOpen\n";
}

// libpulse's threaded main loop hands memory between its own threads in ways ThreadSanitizer cannot
// see. Only races inside PulseAudio's libraries are hidden.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libpulsecommon\n"
           "race:libpulse.so\n";
}
