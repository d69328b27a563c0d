#pragma once

// A folder closed to new entries, also for a test that runs as root (as CI does): the folder loses
// its write permission, and while a CClosedFolderAccess lives, the calling thread reaches files as
// the unprivileged user "nobody" (Linux file-system user id, per thread), so that root's override
// of permissions does not open the folder again. Files the test wants writable must be writable by
// anyone (MakeWritableByAnyone).

#include <filesystem>

void CloseFolderToNewEntries(const std::filesystem::path& folder);
void MakeWritableByAnyone(const std::filesystem::path& file);

class CClosedFolderAccess
{
public:
    CClosedFolderAccess();
    ~CClosedFolderAccess();
    CClosedFolderAccess(const CClosedFolderAccess&) = delete;
    CClosedFolderAccess& operator=(const CClosedFolderAccess&) = delete;

private:
    bool m_bSwitched = false;
};

// True when a new file can be made in folder by the calling thread right now.
bool CanCreateIn(const std::filesystem::path& folder);
