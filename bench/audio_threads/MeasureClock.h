#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <thread>

// Clocks of the measuring programs: the process's CPU time (every thread, user and system) in seconds,
// and a steady wall clock in nanoseconds that atomics can carry between threads.
inline double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& tv)
    { return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Percent of one core the whole process used while this thread slept for dSeconds of wall time.
inline double ProcessCpuPercentOver(double dSeconds)
{
    const double dCpu0 = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(dSeconds));
    const double dWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return 100.0 * (ProcessCpuSeconds() - dCpu0) / dWall;
}
