#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

// A PulseAudio server of the test's own: user mode, no D-Bus, its runtime files in a fresh temporary
// folder, one null sink ("velmora_null") whose monitor source records what is played. Works as root.
class CPulseServer
{
public:
    static constexpr const char* kSinkName = "velmora_null";

    CPulseServer() = default;
    // Stops the server and removes its folder.
    ~CPulseServer();
    CPulseServer(const CPulseServer&) = delete;
    CPulseServer& operator=(const CPulseServer&) = delete;

    // Starts the server and waits until it answers and has its sink. On failure Error() says why.
    bool Start(std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));
    // Stops the server by its process id and removes its folder.
    void Stop();
    // Stops the server process only: its clients lose it, its folder and address stay.
    void StopProcess();
    // Starts a new server at the same address (after StopProcess) and waits until it answers.
    bool Restart(std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));

    // The server address for clients: "unix:<folder>/native".
    std::string Address() const;
    std::string MonitorSource() const { return std::string(kSinkName) + ".monitor"; }
    // Points this process's PulseAudio clients (RtAudio among them) at this server.
    void UseInThisProcess() const;
    // Environment for a child that is to use this server.
    std::map<std::string, std::string> ClientEnvironment() const;

    pid_t Pid() const { return m_server.Pid(); }
    const std::string& Error() const { return m_strError; }

private:
    bool Launch(std::chrono::milliseconds timeout);
    std::string ServerLog() const;

    std::filesystem::path m_folder;
    CChildProcess m_server;
    std::string m_strError;
};

// Records a PulseAudio source (by default the server's null sink monitor) as 16-bit stereo with
// `parec`, with a short latency so that what is played shows up in the recording at once.
class CPulseRecorder
{
public:
    CPulseRecorder() = default;
    ~CPulseRecorder();
    CPulseRecorder(const CPulseRecorder&) = delete;
    CPulseRecorder& operator=(const CPulseRecorder&) = delete;

    bool Start(const CPulseServer& server, int nRate);
    // Waits until the recording delivers sound frames (silence counts); false after `timeout`.
    bool WaitForFrames(int64_t nFrames, std::chrono::milliseconds timeout) const;
    int64_t FramesRecorded() const;
    // Ends the recording and returns its samples, left and right per frame.
    std::vector<int16_t> Stop();

private:
    void ReadOutput();

    CChildProcess m_parec;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::vector<uint8_t> m_bytes; // guarded by m_mutex
};
