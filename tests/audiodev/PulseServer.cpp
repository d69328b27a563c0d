/*
 * Runs a private pulseaudio process with one null sink, its files in a fresh temporary folder, and
 * records that sink's monitor with parec. Start makes the folder and calls Launch, which spawns
 * the server with an environment that keeps it to the folder, then polls pactl until the sink is
 * listed. StopProcess and Restart keep the folder and socket address so clients can find a new
 * server there; Stop also removes the folder. The recorder's background thread appends parec's
 * output to a mutex-guarded byte vector, which FramesRecorded and WaitForFrames count and Stop
 * turns into samples once parec has exited.
 */
#include "PulseServer.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{
std::filesystem::path MakeTempFolder()
{
    // mkdtemp rewrites the trailing XXXXXX in place, so the string's own buffer is passed; on
    // failure an empty path comes back, which Start checks.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-pulse-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}
} // namespace

CPulseServer::~CPulseServer()
{
    Stop();
}

std::string CPulseServer::Address() const
{
    // The same socket path Launch hands to module-native-protocol-unix.
    return "unix:" + (m_folder / "native").string();
}

std::map<std::string, std::string> CPulseServer::ClientEnvironment() const
{
    return {{"PULSE_SERVER", Address()}, {"PULSE_RUNTIME_PATH", m_folder.string()}};
}

void CPulseServer::UseInThisProcess() const
{
    // The third argument overwrites any value already set, so a server named in the inherited
    // environment is not used.
    for (const auto& [name, value] : ClientEnvironment())
        setenv(name.c_str(), value.c_str(), 1);
}

std::string CPulseServer::ServerLog() const
{
    std::ifstream file(m_folder / "server.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool CPulseServer::Start(std::chrono::milliseconds timeout)
{
    m_folder = MakeTempFolder();
    if (m_folder.empty())
    {
        // errno is still the one mkdtemp set, as nothing runs after it fails.
        m_strError = std::string("cannot make a temporary folder: ") + std::strerror(errno);
        return false;
    }
    return Launch(timeout);
}

void CPulseServer::StopProcess()
{
    m_server.Stop();
}

bool CPulseServer::Restart(std::chrono::milliseconds timeout)
{
    m_server.Stop();
    // The killed server may leave its socket file behind; it is removed before relaunching at the
    // same path, and a missing file is not an error.
    std::error_code error;
    std::filesystem::remove(m_folder / "native", error);
    return Launch(timeout);
}

bool CPulseServer::Launch(std::chrono::milliseconds timeout)
{
    const std::string folder = m_folder.string();
    // Everything the server would keep per user goes to the temporary folder, and no D-Bus or X11
    // session is looked for.
    const std::map<std::string, std::string> env = {
        {"HOME", folder},
        {"XDG_RUNTIME_DIR", folder},
        {"PULSE_RUNTIME_PATH", folder},
        {"PULSE_STATE_PATH", folder},
        {"XDG_CONFIG_HOME", folder},
        {"DBUS_SESSION_BUS_ADDRESS", ""},
        {"DISPLAY", ""},
        {"PULSE_SERVER", ""},
    };
    const std::vector<std::string> argv = {
        "pulseaudio",
        "-n",
        "--daemonize=no",
        "--system=no",
        "--exit-idle-time=-1",
        "--disable-shm=yes",
        "--use-pid-file=no",
        "--realtime=no",
        "--high-priority=no",
        "--log-target=stderr",
        "-L",
        "module-native-protocol-unix auth-anonymous=1 socket=" + (m_folder / "native").string(),
        "-L",
        std::string("module-null-sink sink_name=") + kSinkName,
    };
    if (!m_server.Start(argv, env, m_folder / "server.log"))
    {
        m_strError = "cannot start pulseaudio (is it installed?)";
        return false;
    }

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::map<std::string, std::string> clientEnv = ClientEnvironment();
    // pactl gets the folder as HOME as well, so, like the server, it looks for per-user files only
    // there.
    clientEnv["HOME"] = folder;
    while (std::chrono::steady_clock::now() < deadline)
    {
        // A server that exits early is reported with its log at once rather than after the whole
        // timeout.
        if (!m_server.IsRunning())
        {
            m_strError = "pulseaudio ended at start:\n" + ServerLog();
            return false;
        }
        std::string sinks;
        // Ready only when pactl exits with 0 and lists the sink by name; each attempt may take up
        // to 5 s, with 100 ms between attempts.
        if (RunProgram({"pactl", "--server=" + Address(), "list", "short", "sinks"}, clientEnv,
                       std::chrono::milliseconds(5000), &sinks) == 0 &&
            sinks.find(kSinkName) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The log is read before Stop, since Stop deletes the folder holding it.
    m_strError = "pulseaudio did not answer in time:\n" + ServerLog();
    Stop();
    return false;
}

void CPulseServer::Stop()
{
    m_server.Stop();
    // Clearing the path makes a second Stop, such as the destructor's after an explicit one,
    // remove nothing.
    if (!m_folder.empty())
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
        m_folder.clear();
    }
}

CPulseRecorder::~CPulseRecorder()
{
    Stop();
}

bool CPulseRecorder::Start(const CPulseServer& server, int nRate)
{
    std::map<std::string, std::string> env = server.ClientEnvironment();
    const std::vector<std::string> argv = {
        "parec",
        "--server=" + server.Address(),
        "--device=" + server.MonitorSource(),
        "--format=s16le",
        "--channels=2",
        "--rate=" + std::to_string(nRate),
        "--latency-msec=20",
        "--raw",
    };
    if (!m_parec.Start(argv, env, "/dev/null", true))
        return false;
    // The reader starts only once parec is running, since it reads from parec's output descriptor.
    m_reader = std::thread(&CPulseRecorder::ReadOutput, this);
    return true;
}

void CPulseRecorder::ReadOutput()
{
    uint8_t chunk[8192];
    for (;;)
    {
        const ssize_t nRead = read(m_parec.OutputFd(), chunk, sizeof(chunk));
        // Zero means parec's output has ended; a negative value is a read error. Either ends the
        // thread.
        if (nRead <= 0)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bytes.insert(m_bytes.end(), chunk, chunk + nRead);
    }
}

int64_t CPulseRecorder::FramesRecorded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Four bytes per frame, two 16-bit channels; a partly received frame is not counted.
    return static_cast<int64_t>(m_bytes.size() / 4);
}

bool CPulseRecorder::WaitForFrames(int64_t nFrames, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (FramesRecorded() < nFrames)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<int16_t> CPulseRecorder::Stop()
{
    // Signal parec first; the reader sees the end of its output once it has gone.
    if (m_parec.Pid() > 0)
    {
        kill(m_parec.Pid(), SIGTERM);
        // If parec has not exited after SIGTERM within 5 s it is killed, so that the join below,
        // which waits for the end of its output, can return.
        if (!m_parec.WaitExit(std::chrono::milliseconds(5000), nullptr))
        {
            kill(m_parec.Pid(), SIGKILL);
            m_parec.WaitExit(std::chrono::milliseconds(5000), nullptr);
        }
    }
    if (m_reader.joinable())
        m_reader.join();
    m_parec.Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int16_t> samples(m_bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(m_bytes[2 * i] | (m_bytes[2 * i + 1] << 8));
    m_bytes.clear();
    return samples;
}
