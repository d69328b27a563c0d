#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A program started by a test, with its own environment and its output sent to a file or a pipe.
// Stopped by its process id when the object goes.
class CChildProcess
{
public:
    CChildProcess() = default;
    ~CChildProcess() { Stop(); }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts argv[0] (looked up in PATH) with this process's environment changed by `env` (an empty
    // value removes the variable). Standard output goes to a pipe read through OutputFd() when
    // bPipeOutput, else with standard error to `log`. False if it could not be started.
    bool Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::filesystem::path& log, bool bPipeOutput = false);
    // Sends SIGTERM, waits up to `grace` for the end, then kills it. Returns the exit status as
    // waitpid reports it, or -1 if nothing was running.
    int Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(5000));
    // Waits for the end without signalling; false if it is still running after `timeout`.
    bool WaitExit(std::chrono::milliseconds timeout, int* pStatus);
    bool IsRunning();

    pid_t Pid() const { return m_pid; }
    int OutputFd() const { return m_nOutputFd; }

private:
    pid_t m_pid = -1;
    int m_nOutputFd = -1;
};

// Runs a program to its end within `timeout` and returns its exit code (-1 if it could not run or
// did not end in time), with its standard output in *pOutput.
int RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               std::chrono::milliseconds timeout, std::string* pOutput);
