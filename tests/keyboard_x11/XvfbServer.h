#pragma once

#include <string>
#include <sys/types.h>

// An Xvfb of the test's own on the first free display of :91..:99, without TCP, with the keyboard's
// auto-repeat on; stopped by its process id.
class CXvfbServer
{
public:
    CXvfbServer() = default;
    ~CXvfbServer();
    CXvfbServer(const CXvfbServer&) = delete;
    CXvfbServer& operator=(const CXvfbServer&) = delete;

    // Starts the server and waits until it takes connections. False when no display would start.
    bool Start(const std::string& strXvfb);
    void Stop();

    // ":93" and the like; empty before a successful start.
    const std::string& Display() const { return m_strDisplay; }

private:
    bool StartOn(const std::string& strXvfb, int nDisplay);

    pid_t m_pid = -1;
    std::string m_strDisplay;
};
