// Read by the sanitizer runtimes by name when the MIDI fuzz targets run.
//
// libsmf 1.3 leaks its half-built song when a file is refused part way (smf_load_from_memory returns
// without freeing it). The stack ends inside libsmf, so the library is named. Nothing of ours
// allocates through libsmf; the songs it accepts are freed with smf_delete.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libsmf.so\n";
}
