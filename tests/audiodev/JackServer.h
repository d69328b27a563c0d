#pragma once

#include "ChildProcess.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A JACK server of the test's own: jackd2 with the dummy driver (no sound card), not real-time, under
// a name of its own, with monitor ports (system:monitor_1 and _2) that carry what is played to the
// system's playback ports. Stopped by its process id.
class CJackServer
{
public:
    CJackServer() = default;
    ~CJackServer();
    CJackServer(const CJackServer&) = delete;
    CJackServer& operator=(const CJackServer&) = delete;

    // Starts the server at nRate frames per second with nPeriod-frame periods and waits until it
    // answers. On failure Error() says why.
    bool Start(int nRate, int nPeriod, std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));
    void Stop();

    // Environment for a client (this process or a child) that is to use this server.
    std::map<std::string, std::string> ClientEnvironment() const;
    const std::string& Error() const { return m_strError; }

private:
    std::filesystem::path m_folder;
    std::string m_strName;
    CChildProcess m_server;
    std::string m_strError;
};

// Records the server's monitor ports with jack_rec into a 16-bit WAV file for a fixed time.
class CJackRecorder
{
public:
    // Starts recording nSeconds and returns once jack_rec's ports are there; false if it cannot.
    bool Start(const CJackServer& server, const std::filesystem::path& file, int nSeconds);
    // Waits for jack_rec to finish and returns the recording, left and right per frame, with its rate.
    std::vector<int16_t> Finish(int* pnRate);

private:
    CChildProcess m_rec;
    std::filesystem::path m_file;
    std::map<std::string, std::string> m_env;
    int m_nSeconds = 0;
};
