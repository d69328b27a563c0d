/*
 * Counts the machine's processors, from the system affinity mask on Windows or sysconf elsewhere.
 * ProcessorsInForce prefers a positive count from the settings environment, so tests can pose as
 * another machine.
 */
#include "ProcessorCount.h"

#include "SettingsEnvironment.h"

#ifdef _WIN32
#include <bit>
#include <windows.h>
#else
#include <unistd.h>
#endif

int CountMachineProcessors()
{
#ifdef _WIN32
    // The system mask holds one bit per processor of the machine.
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask))
        return 0;
    // Counts the set bits: a mask of 0b1011 gives 3.
    return std::popcount(static_cast<unsigned long long>(systemMask));
#else
    const long nConfigured = sysconf(_SC_NPROCESSORS_CONF);
    return nConfigured > 0 ? static_cast<int>(nConfigured) : 0;
#endif
}

int ProcessorsInForce()
{
    const int nOverride = SettingsEnvironment().m_nProcessors;
    // A zero or negative override falls through to the real count.
    return nOverride > 0 ? nOverride : CountMachineProcessors();
}
