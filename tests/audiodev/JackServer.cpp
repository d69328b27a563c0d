/*
 * Starts a private jackd on the dummy driver as a child process, waits for it with jack_wait, and
 * records its monitor ports with jack_rec into a WAV file that is then parsed here. Each server
 * gets a distinct name from the process id and a counter, plus a temporary folder for its log.
 * ClientEnvironment hands that name to every client so they reach only this server. A recorder is
 * started after the server answers, and Finish reads the file only after jack_rec has exited.
 */
#include "JackServer.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// Numbers the servers started in this process so their names differ; atomic so that starts from
// several threads still get distinct numbers.
std::atomic<int> g_nServers{0};

// Reads a little-endian integer of nBytes bytes.
uint32_t ReadLe(const uint8_t* p, int nBytes)
{
    uint32_t nValue = 0;
    // Works from the last byte down so that the first byte lands lowest: bytes 0x10 0x27 with
    // nBytes 2 give 0x2710, which is 10000.
    for (int i = nBytes - 1; i >= 0; --i)
        nValue = (nValue << 8) | p[i];
    return nValue;
}

// The 16-bit stereo samples of a WAV file (RIFF chunks walked to "fmt " and "data"); empty when the
// file is not 16-bit stereo PCM.
std::vector<int16_t> ReadWav16(const std::filesystem::path& file, int* pnRate)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 12-byte header is "RIFF", a size and "WAVE"; chunks follow from byte 12.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return {};
    bool bFormatOk = false;
    // Each chunk is a 4-byte id and a 4-byte little-endian size, then its body; the loop ends when
    // no full 8-byte header remains.
    for (size_t nAt = 12; nAt + 8 <= bytes.size();)
    {
        const uint32_t nSize = ReadLe(bytes.data() + nAt + 4, 4);
        const uint8_t* pBody = bytes.data() + nAt + 8;
        if (std::memcmp(bytes.data() + nAt, "fmt ", 4) == 0 && nSize >= 16)
        {
            *pnRate = static_cast<int>(ReadLe(pBody + 4, 4));
            // The fields are format tag at 0 (1 is PCM), channels at 2, rate at 4 and bits per
            // sample at 14. A data chunk is taken only after an accepted fmt chunk.
            bFormatOk = ReadLe(pBody, 2) == 1 && ReadLe(pBody + 2, 2) == 2 && ReadLe(pBody + 14, 2) == 16;
        }
        else if (std::memcmp(bytes.data() + nAt, "data", 4) == 0 && bFormatOk)
        {
            // Caps a size that claims more than the file holds, then rounds down to whole 4-byte
            // frames: 10 bytes left gives 8 bytes, that is 4 samples.
            const size_t nBytes = std::min<size_t>(nSize, bytes.size() - (nAt + 8)) / 4 * 4;
            std::vector<int16_t> samples(nBytes / 2);
            std::memcpy(samples.data(), pBody, nBytes);
            return samples;
        }
        // Chunk bodies are padded to even length, so an odd size skips one more byte: size 3 moves
        // on 12 bytes.
        nAt += 8 + nSize + (nSize & 1);
    }
    return {};
}
} // namespace

CJackServer::~CJackServer()
{
    // Kills jackd and removes its folder even when a test leaves early.
    Stop();
}

std::map<std::string, std::string> CJackServer::ClientEnvironment() const
{
    return {{"JACK_DEFAULT_SERVER", m_strName},
            {"JACK_NO_START_SERVER", "1"},
            {"JACK_NO_AUDIO_RESERVATION", "1"}};
}

bool CJackServer::Start(int nRate, int nPeriod, std::chrono::milliseconds timeout)
{
    m_strName = "velmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_nServers++);
    m_folder = std::filesystem::temp_directory_path() / m_strName;
    std::filesystem::create_directories(m_folder);
    const std::map<std::string, std::string> env = ClientEnvironment();
    if (!m_server.Start({"jackd", "--no-realtime", "-n", m_strName, "-d", "dummy", "-r",
                         std::to_string(nRate), "-p", std::to_string(nPeriod), "-m"},
                        env, m_folder / "jackd.log"))
    {
        m_strError = "cannot start jackd";
        return false;
    }
    // jack_wait asks the named server until it answers.
    std::string strOutput;
    // jack_wait takes whole seconds, so the timeout is rounded down with a floor of 1: 15000 ms
    // gives 15 and 500 ms gives 1. RunProgram gets 5 s more so that jack_wait's own limit ends
    // first.
    const auto seconds = std::to_string(std::max<long long>(1, timeout.count() / 1000));
    if (RunProgram({"jack_wait", "-w", "-t", seconds}, env, timeout + 5s, &strOutput) != 0)
    {
        std::ifstream log(m_folder / "jackd.log");
        // The server log goes into the error so the failure shows jackd's reason.
        m_strError = "jackd did not answer: " + std::string(std::istreambuf_iterator<char>(log), {});
        return false;
    }
    return true;
}

void CJackServer::Stop()
{
    m_server.Stop();
    // The folder is empty when Start never ran. The error_code overload keeps a failed removal
    // from throwing out of the destructor.
    if (!m_folder.empty())
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
}

bool CJackRecorder::Start(const CJackServer& server, const std::filesystem::path& file, int nSeconds)
{
    m_file = file;
    m_env = server.ClientEnvironment();
    m_nSeconds = nSeconds;
    // A ring of 262144 frames (over 5 s) between jack_rec's process callback and its disk thread, so
    // that a loaded machine delays the file, not the recording.
    if (!m_rec.Start({"jack_rec", "-f", file.string(), "-d", std::to_string(nSeconds), "-b", "16", "-B",
                      "262144", "system:monitor_1", "system:monitor_2"},
                     m_env, file.string() + ".log"))
        return false;
    // Recording has begun once jack_rec's ports are connected to the monitors.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::string strPorts;
    while (std::chrono::steady_clock::now() < deadline)
    {
        // jack_lsp -c lists what system:monitor_1 is connected to; "jackrec" in that list means
        // the recorder is attached. The check is polled every 20 ms for up to 10 s.
        if (RunProgram({"jack_lsp", "-c", "system:monitor_1"}, m_env, 10s, &strPorts) == 0 &&
            strPorts.find("jackrec") != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

std::vector<int16_t> CJackRecorder::Finish(int* pnRate)
{
    int nStatus = 0;
    // jack_rec stops itself after m_nSeconds, and 20 s more is allowed. If it is still running,
    // nothing is read.
    if (!m_rec.WaitExit(std::chrono::seconds(m_nSeconds + 20), &nStatus))
        return {};
    return ReadWav16(m_file, pnRate);
}
