#pragma once

// Writes a whole file under a name the user gave, in the safest way the path allows:
//
// - a path that does not exist yet, or an existing regular file: the bytes go to a temporary file
//   in the same folder, which replaces the target only once everything was written and flushed, so
//   a failed write (a full disk included) leaves an existing file as it was. The replacement keeps
//   the old file's access rights.
// - an existing regular file in a folder where no new file can be made (a read-only or immutable
//   folder): the file itself is truncated and written in place. Its old contents are lost only if
//   that write fails, and the failure says so.
// - a symbolic link: followed to its final target, which is then written as above; the link stays.
// - an existing file that is neither regular nor a folder (a character device such as /dev/null, a
//   FIFO): written directly, never replaced.
// - a folder: refused.
//
// The temporary file has a short fixed-length name, so any name the file system allows for the
// target works. Nothing throws; every failure comes with a plain English reason.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

class CSafeFileWriter
{
public:
    enum class EWay
    {
        Replace, // through a temporary file and a rename
        InPlace, // the existing regular file truncated and rewritten
        Direct,  // an existing special file written as it is
    };

    CSafeFileWriter() = default;
    // Removes the temporary file unless Commit succeeded.
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // Chooses the way and opens the output. False when nothing could be opened; the target is then
    // untouched and strWhy says why.
    bool Open(const std::filesystem::path& path, std::string& strWhy);

    // Appends bytes. A failure shows up at Commit at the latest (output is buffered).
    void Write(std::span<const char> bytes);

    // Writes bytes at nOffset from the start and returns to the end. False when the output cannot
    // seek (a FIFO); nothing is written then.
    bool WriteAt(std::uint64_t nOffset, std::span<const char> bytes);

    enum class ECommit
    {
        Done,
        WriteFailed,   // a byte could not be written (disk full, device error)
        ReplaceFailed, // everything was written, but the temporary file could not take the target's
                       // name (a name the file system refuses, say); the target is untouched
    };

    // Flushes and closes the output, then, on the Replace way, renames the temporary file over the
    // target. On failure strWhy gives the reason and says whether the old contents survived.
    ECommit Commit(std::string& strWhy);

    EWay Way() const { return m_eWay; }

    // The file actually written: the path given, with symbolic links followed.
    const std::filesystem::path& Target() const { return m_target; }

private:
    bool OpenReplace(std::string& strWhy);
    bool OpenInPlace(std::string& strWhy);
    bool OpenDirect(std::string& strWhy);
    void RemoveTemp();

    std::filesystem::path m_target;
    std::filesystem::path m_temp; // empty unless a temporary file exists
    std::ofstream m_file;
    EWay m_eWay = EWay::Replace;
    bool m_bTargetExisted = false;
};

// The final target of path: symbolic links followed one by one (a relative link is taken from the
// link's folder), also when the last one points to a name that does not exist yet. False when links
// loop or nest too deeply.
bool FollowLinks(const std::filesystem::path& path, std::filesystem::path& target);
