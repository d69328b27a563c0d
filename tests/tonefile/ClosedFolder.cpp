/*
 * Helpers that make a folder refuse new entries, even to a test running as root.
 * CloseFolderToNewEntries removes every write bit. While a CClosedFolderAccess lives, it switches
 * the calling thread's file-system ids to 65534, only when the effective user is root, and sets
 * them back to 0 on destruction. CanCreateIn probes the folder by making and removing a file.
 */
#include "ClosedFolder.h"

#include <fstream>
#include <system_error>

#include <sys/fsuid.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr unsigned kNobody = 65534;
} // namespace

void CloseFolderToNewEntries(const fs::path& folder)
{
    // Replaces all permission bits: read and search for everyone, write for none.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

void MakeWritableByAnyone(const fs::path& file)
{
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
}

CClosedFolderAccess::CClosedFolderAccess()
{
    // A non-root user is already held by the permissions, so nothing is switched.
    if (geteuid() != 0)
        return;
    setfsgid(kNobody);
    setfsuid(kNobody);
    m_bSwitched = true;
}

CClosedFolderAccess::~CClosedFolderAccess()
{
    if (!m_bSwitched)
        return;
    setfsuid(0);
    setfsgid(0);
}

bool CanCreateIn(const fs::path& folder)
{
    const fs::path probe = folder / "probe-new-entry";
    // The temporary stream closes at the end of this statement, before the file is removed.
    const bool bMade = std::ofstream(probe).is_open();
    std::error_code ec;
    // The error_code overload neither throws nor fails the test when no probe file was made.
    fs::remove(probe, ec);
    return bMade;
}
