/*
 * Starts one child at a time with posix_spawnp: stdin comes from /dev/null, stderr is appended to
 * a log file, and stdout is either piped back or sent to the log. The environment is the parent's,
 * with the given changes merged in. WaitExit reaps the child by polling waitpid, and Stop sends
 * SIGTERM, then SIGKILL if the grace runs out. RunProgram reads the piped output until end of
 * file, then returns the exit code.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

// The parent's environment, which POSIX defines but no header has to declare.
extern char** environ;

namespace
{
// Entries without '=' are dropped. A change with an empty value removes the variable, so no
// variable can be set to empty: {DISPLAY: ""} removes DISPLAY. The result is sorted by name
// because it comes from a std::map.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& changes)
{
    std::map<std::string, std::string> variables;
    for (char** p = environ; *p != nullptr; ++p)
    {
        const std::string entry(*p);
        const size_t nEquals = entry.find('=');
        if (nEquals != std::string::npos)
            variables[entry.substr(0, nEquals)] = entry.substr(nEquals + 1);
    }
    for (const auto& [name, value] : changes)
    {
        if (value.empty())
            variables.erase(name);
        else
            variables[name] = value;
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers point into the strings, so the strings must outlive them and not be resized. The
// list ends with nullptr, as spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

bool CChildProcess::Start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                          const std::filesystem::path& log, bool bPipeOutput)
{
    // Refuses while a child is still held, or when there is no program name.
    if (m_pid > 0 || argv.empty())
        return false;
    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child, except where dup2 puts the write end on
    // stdout.
    if (bPipeOutput && pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // File actions run in order, so stderr is already the log when stdout is duplicated from it.
    if (bPipeOutput)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);

    // A copy, because Pointers needs strings it can write through.
    std::vector<std::string> args = argv;
    std::vector<std::string> envEntries = MergedEnvironment(env);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(envEntries);
    pid_t pid = -1;
    const int nResult =
        posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end, so reading sees end of file once the child has exited.
    if (bPipeOutput)
        close(pipeFds[1]);
    if (nResult != 0)
    {
        if (bPipeOutput)
            close(pipeFds[0]);
        return false;
    }
    m_pid = pid;
    m_nOutputFd = bPipeOutput ? pipeFds[0] : -1;
    return true;
}

bool CChildProcess::WaitExit(std::chrono::milliseconds timeout, int* pStatus)
{
    if (m_pid <= 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        int nStatus = 0;
        const pid_t result = waitpid(m_pid, &nStatus, WNOHANG);
        // A waitpid error also counts as the child being gone; in that case *pStatus gets 0.
        if (result == m_pid || result < 0)
        {
            m_pid = -1;
            if (pStatus != nullptr)
                *pStatus = nStatus;
            return true;
        }
        // The deadline is checked after one try, so a zero timeout polls exactly once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool CChildProcess::IsRunning()
{
    // If the child has exited, this reaps it and clears m_pid.
    return m_pid > 0 && !WaitExit(std::chrono::milliseconds(0), nullptr);
}

// Returns the wait status, or -1 when there was no child or even SIGKILL did not reap it in time.
int CChildProcess::Stop(std::chrono::milliseconds grace)
{
    int nStatus = -1;
    if (m_pid > 0)
    {
        kill(m_pid, SIGTERM);
        if (!WaitExit(grace, &nStatus))
        {
            kill(m_pid, SIGKILL);
            WaitExit(std::chrono::milliseconds(5000), &nStatus);
        }
    }
    if (m_nOutputFd >= 0)
    {
        close(m_nOutputFd);
        m_nOutputFd = -1;
    }
    return nStatus;
}

int RunProgram(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               std::chrono::milliseconds timeout, std::string* pOutput)
{
    CChildProcess child;
    // Stderr is discarded; only stdout comes back through the pipe.
    if (!child.Start(argv, env, "/dev/null", true))
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pOutput->clear();
    char chunk[4096];
    for (;;)
    {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0)
            return -1; // the child is stopped by its destructor
        pollfd fd{child.OutputFd(), POLLIN, 0};
        // A timeout or an interrupted poll loops back to the deadline check.
        if (poll(&fd, 1, static_cast<int>(remaining.count())) <= 0)
            continue;
        const ssize_t nRead = read(child.OutputFd(), chunk, sizeof(chunk));
        // End of file, once every writer has closed, or a read error ends the reading.
        if (nRead <= 0)
            break;
        pOutput->append(chunk, static_cast<size_t>(nRead));
    }
    int nStatus = 0;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Whatever time is left, and at least zero, goes to reaping the child.
    if (!child.WaitExit(std::max(left, std::chrono::milliseconds(0)), &nStatus))
        return -1;
    // A child ended by a signal gives -1, the same as a timeout or a failed start.
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}
