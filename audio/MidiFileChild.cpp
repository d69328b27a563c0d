#include "MidiFileChild.h"

#ifdef _WIN32

bool ParseMidiFileDataApart(const void* pData, size_t nBytes, std::vector<TimedMidiMessage>& messages,
                            std::string& strProblem, void (*)())
{
    return ParseMidiFileData(pData, nBytes, messages, strProblem);
}

#else

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// What the child writes to its pipe: a result byte (1 accepted, 0 refused), the problem text's length
// (32 bits) and text, the message count (32 bits), then per message its time (a double) and its
// three bytes. Both ends are this program, so native byte order.
constexpr size_t kMessageBytes = sizeof(double) + 3;

// Every byte of the range to fd; false when the pipe broke.
bool WriteAll(int fd, const void* pData, size_t nBytes)
{
    const auto* p = static_cast<const char*>(pData);
    while (nBytes > 0)
    {
        const ssize_t nWritten = write(fd, p, nBytes);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        p += nWritten;
        nBytes -= static_cast<size_t>(nWritten);
    }
    return true;
}

// The child: reads the file with libsmf and writes the result. A failed assertion ends it here.
[[noreturn]] void RunChild(int fd, const void* pData, size_t nBytes)
{
    // The default actions, not the parent's handlers (a fuzzer's, a sanitizer's): a crash of libsmf
    // ends the child alone, quietly, and the parent sees the signal.
    for (int nSignal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(nSignal, SIG_DFL);
    const int nNull = open("/dev/null", O_WRONLY);
    if (nNull >= 0)
        dup2(nNull, STDERR_FILENO); // libsmf's assertion texts are not for the user

    std::vector<TimedMidiMessage> messages;
    std::string strProblem;
    const uint8_t bAccepted = ParseMidiFileData(pData, nBytes, messages, strProblem) ? 1 : 0;
    std::string out(1, static_cast<char>(bAccepted));
    const auto nProblem = static_cast<uint32_t>(strProblem.size());
    out.append(reinterpret_cast<const char*>(&nProblem), sizeof(nProblem));
    out += strProblem;
    const auto nCount = static_cast<uint32_t>(messages.size());
    out.append(reinterpret_cast<const char*>(&nCount), sizeof(nCount));
    for (const TimedMidiMessage& timed : messages)
    {
        out.append(reinterpret_cast<const char*>(&timed.m_dSeconds), sizeof(double));
        out.push_back(static_cast<char>(timed.m_message.m_nStatus));
        out.push_back(static_cast<char>(timed.m_message.m_nData1));
        out.push_back(static_cast<char>(timed.m_message.m_nData2));
    }
    _exit(WriteAll(fd, out.data(), out.size()) ? 0 : 1);
}

// Everything the child wrote, until it closed the pipe.
std::string ReadAll(int fd)
{
    std::string in;
    char chunk[65536];
    for (;;)
    {
        const ssize_t nRead = read(fd, chunk, sizeof(chunk));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            return in;
        in.append(chunk, static_cast<size_t>(nRead));
    }
}

// Takes nBytes from the front of strIn into pOut; false when there are not that many.
bool Take(std::string_view& strIn, void* pOut, size_t nBytes)
{
    if (strIn.size() < nBytes)
        return false;
    std::memcpy(pOut, strIn.data(), nBytes);
    strIn.remove_prefix(nBytes);
    return true;
}

// Decodes what RunChild wrote; false when it is cut short.
bool DecodeResult(std::string_view strIn, bool& bAccepted, std::vector<TimedMidiMessage>& messages,
                  std::string& strProblem)
{
    uint8_t nAccepted = 0;
    uint32_t nProblem = 0;
    uint32_t nCount = 0;
    if (!Take(strIn, &nAccepted, 1) || !Take(strIn, &nProblem, sizeof(nProblem)) || strIn.size() < nProblem)
        return false;
    strProblem.assign(strIn.substr(0, nProblem));
    strIn.remove_prefix(nProblem);
    if (!Take(strIn, &nCount, sizeof(nCount)) || strIn.size() != nCount * kMessageBytes)
        return false;
    messages.resize(nCount);
    for (TimedMidiMessage& timed : messages)
    {
        Take(strIn, &timed.m_dSeconds, sizeof(double));
        Take(strIn, &timed.m_message.m_nStatus, 1);
        Take(strIn, &timed.m_message.m_nData1, 1);
        Take(strIn, &timed.m_message.m_nData2, 1);
    }
    bAccepted = nAccepted != 0;
    return true;
}
} // namespace

bool ParseMidiFileDataApart(const void* pData, size_t nBytes, std::vector<TimedMidiMessage>& messages,
                            std::string& strProblem, void (*pfnInChild)())
{
    messages.clear();
    int fds[2];
    if (pipe(fds) != 0)
    {
        strProblem = "cannot start reading it (no pipe)";
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        if (pfnInChild)
            pfnInChild();
        RunChild(fds[1], pData, nBytes);
    }
    close(fds[1]);
    if (pid < 0)
    {
        close(fds[0]);
        strProblem = "cannot start reading it (no process)";
        return false;
    }
    const std::string strResult = ReadAll(fds[0]);
    close(fds[0]);
    int nStatus = 0;
    while (waitpid(pid, &nStatus, 0) < 0 && errno == EINTR)
    {
    }
    bool bAccepted = false;
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0 ||
        !DecodeResult(strResult, bAccepted, messages, strProblem))
    {
        messages.clear();
        strProblem = "damaged MIDI file (the MIDI file library stopped on it)";
        return false;
    }
    if (!bAccepted)
        messages.clear();
    return bAccepted;
}

#endif
