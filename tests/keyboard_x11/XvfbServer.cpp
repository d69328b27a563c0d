#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kFirstDisplay = 91;
constexpr int kLastDisplay = 99;
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// The server answers: a client connection opens. Its auto-repeat is then turned on, at the
// server's default delay and rate, as a keyboard has it.
bool AnswersWithAutoRepeat(const std::string& strDisplay)
{
    Display* pDisplay = XOpenDisplay(strDisplay.c_str());
    if (pDisplay == nullptr)
        return false;
    XAutoRepeatOn(pDisplay);
    XCloseDisplay(pDisplay);
    return true;
}

// The display's lock file names server pid: it is that server, not another one that took the display
// first (other test programs on the machine look for free displays too).
bool LockHeldBy(int nDisplay, pid_t pid)
{
    std::ifstream lock("/tmp/.X" + std::to_string(nDisplay) + "-lock");
    long nOwner = -1;
    lock >> nOwner;
    return lock && nOwner == static_cast<long>(pid);
}

// The display's lock file names a process that still runs (or one being written right now).
bool LockHeldByLiveProcess(int nDisplay)
{
    std::ifstream lock("/tmp/.X" + std::to_string(nDisplay) + "-lock");
    if (!lock)
        return false;
    long nOwner = -1;
    lock >> nOwner;
    return !lock || nOwner <= 0 || kill(static_cast<pid_t>(nOwner), 0) == 0 || errno != ESRCH;
}
} // namespace

CXvfbServer::~CXvfbServer()
{
    Stop();
}

bool CXvfbServer::Start(const std::string& strXvfb)
{
    for (int nDisplay = kFirstDisplay; nDisplay <= kLastDisplay; ++nDisplay)
    {
        // A lock file of a running process means another server holds the display; a server that
        // died without cleaning up leaves a stale lock, which Xvfb itself replaces.
        if (LockHeldByLiveProcess(nDisplay))
            continue;
        if (StartOn(strXvfb, nDisplay))
            return true;
    }
    return false;
}

bool CXvfbServer::StartOn(const std::string& strXvfb, int nDisplay)
{
    const std::string strDisplay = ":" + std::to_string(nDisplay);
    std::vector<std::string> args = {strXvfb, strDisplay, "-nolisten", "tcp", "-screen", "0", "800x600x24"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int nError = posix_spawn(&pid, strXvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0)
        return false;

    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        int nStatus = 0;
        if (waitpid(pid, &nStatus, WNOHANG) == pid)
            return false; // it gave up, most likely on a display taken meanwhile
        if (LockHeldBy(nDisplay, pid) && AnswersWithAutoRepeat(strDisplay))
        {
            m_pid = pid;
            m_strDisplay = strDisplay;
            return true;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

void CXvfbServer::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    m_strDisplay.clear();
}
