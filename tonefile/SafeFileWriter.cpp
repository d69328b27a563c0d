#include "SafeFileWriter.h"

#include "Utf8Path.h"

#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// Links deeper than this are taken as a loop, as the kernel does (ELOOP after 40).
constexpr int kMostLinks = 40;
constexpr int kTempTries = 16;

std::string Quoted(const fs::path& path)
{
    return "'" + Utf8FromPath(path) + "'";
}

// ".vm" + 8 hex digits + ".tmp": 15 bytes whatever the target's name, and never listed as a tone
// file since it does not end with the tone file extension.
fs::path TempNameIn(const fs::path& folder, std::random_device& random)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string strName = ".vm";
    const unsigned nBits = random();
    for (int nShift = 28; nShift >= 0; nShift -= 4)
        strName += kHex[(nBits >> nShift) & 0xFu];
    return folder / (strName + ".tmp");
}

// Why no new file could be made in path's folder, as far as the file system tells.
std::string CreateProblem(const fs::path& path)
{
    std::error_code ec;
    const fs::path folder = path.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return "its folder " + Quoted(folder) + " does not exist";
    return "no new file can be made in its folder (not writable)";
}

std::string OpenProblem(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::status(path, ec)) ? "access was refused" : CreateProblem(path);
}
} // namespace

bool FollowLinks(const fs::path& path, fs::path& target)
{
    target = path;
    for (int nLinks = 0; nLinks <= kMostLinks; ++nLinks)
    {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec)))
            return true;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec)
            return false;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return false;
}

CSafeFileWriter::~CSafeFileWriter()
{
    if (m_file.is_open())
        m_file.close();
    RemoveTemp();
}

bool CSafeFileWriter::Open(const fs::path& path, std::string& strWhy)
{
    if (!FollowLinks(path, m_target))
    {
        strWhy = "Cannot write " + Quoted(path) + ": its symbolic links loop or nest too deeply";
        return false;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(m_target, ec);
    if (fs::is_directory(status))
    {
        strWhy = "Cannot write " + Quoted(m_target) + ": it is a folder";
        return false;
    }
    m_bTargetExisted = fs::exists(status);
    if (m_bTargetExisted && !fs::is_regular_file(status))
        return OpenDirect(strWhy);
    if (OpenReplace(strWhy))
        return true;
    return m_bTargetExisted && OpenInPlace(strWhy);
}

bool CSafeFileWriter::OpenReplace(std::string& strWhy)
{
    m_eWay = EWay::Replace;
    std::random_device random;
    for (int nTry = 0; nTry < kTempTries && !m_file.is_open(); ++nTry)
    {
        const fs::path temp = TempNameIn(m_target.parent_path(), random);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(temp, ec)))
            continue;
        m_file.open(temp, std::ios::binary | std::ios::trunc);
        if (m_file.is_open())
            m_temp = temp;
        else
            break; // the folder refuses new files; another name will not help
    }
    if (!m_file.is_open())
        strWhy = "Cannot create " + Quoted(m_target) + ": " + CreateProblem(m_target);
    return m_file.is_open();
}

bool CSafeFileWriter::OpenInPlace(std::string& strWhy)
{
    m_eWay = EWay::InPlace;
    m_file.clear();
    m_file.open(m_target, std::ios::binary | std::ios::trunc);
    if (!m_file.is_open())
        strWhy = "Cannot write " + Quoted(m_target) + ": " + OpenProblem(m_target);
    return m_file.is_open();
}

bool CSafeFileWriter::OpenDirect(std::string& strWhy)
{
    m_eWay = EWay::Direct;
    // Truncation means nothing to a device or a FIFO; it is asked for only because a plain output
    // stream always asks for it.
    m_file.open(m_target, std::ios::binary | std::ios::out);
    if (!m_file.is_open())
        strWhy = "Cannot write " + Quoted(m_target) + ": " + OpenProblem(m_target);
    return m_file.is_open();
}

void CSafeFileWriter::Write(std::span<const char> bytes)
{
    m_file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool CSafeFileWriter::WriteAt(std::uint64_t nOffset, std::span<const char> bytes)
{
    // The bytes still buffered go out first, so that a failure among them stays on record (the
    // stream's bad state) for Commit to report.
    if (!m_file.flush())
        return false;
    const std::ofstream::pos_type end = m_file.tellp();
    if (end == std::ofstream::pos_type(-1))
        return false; // the output cannot seek (a FIFO)
    if (!m_file.seekp(static_cast<std::streamoff>(nOffset)))
    {
        m_file.clear(); // nothing was pending, so the failed seek is the only fault
        return false;
    }
    Write(bytes);
    m_file.seekp(end);
    return true;
}

CSafeFileWriter::ECommit CSafeFileWriter::Commit(std::string& strWhy)
{
    m_file.close(); // flushes; a full disk shows up here at the latest
    if (m_file.fail())
    {
        strWhy = "Writing " + Quoted(m_target) +
                 " failed: the bytes could not all be written (disk full or device error)";
        if (m_eWay == EWay::Replace)
            strWhy += m_bTargetExisted ? "; the file is unchanged" : "; no file was made";
        else if (m_eWay == EWay::InPlace)
            strWhy += "; no new file can be made in its folder, so it was being written in place and its "
                      "old contents are lost";
        RemoveTemp();
        return ECommit::WriteFailed;
    }
    if (m_eWay != EWay::Replace)
        return ECommit::Done;

    std::error_code ec;
    if (m_bTargetExisted)
        fs::permissions(m_temp, fs::status(m_target, ec).permissions(), ec);
    fs::rename(m_temp, m_target, ec);
    if (ec)
    {
        strWhy = "Cannot replace " + Quoted(m_target) + " with the written file: " + ec.message() +
                 "; the file is unchanged";
        RemoveTemp();
        return ECommit::ReplaceFailed;
    }
    m_temp.clear();
    return ECommit::Done;
}

void CSafeFileWriter::RemoveTemp()
{
    if (m_temp.empty())
        return;
    std::error_code ec;
    fs::remove(m_temp, ec);
    m_temp.clear();
}
