#include "DeleteToneFiles.h"

#include "NoCase.h"
#include "Utf8Path.h"

#include <system_error>
#include <vector>

namespace
{
// Tone files of folder; collected before deleting, since deleting while iterating leaves it open
// whether the iteration still sees the deleted entries.
std::vector<std::filesystem::path> FindToneFiles(const std::filesystem::path& folder, std::string_view strExt)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        std::error_code ecType;
        if (std::filesystem::is_directory(it->symlink_status(ecType)))
            continue; // only files are deleted, like DeleteFile: a sub-folder stays
        if (EndsWithNoCase(Utf8FromPath(it->path().filename()), strExt))
            files.push_back(it->path());
    }
    return files;
}
} // namespace

void DeleteToneFiles(const std::filesystem::path& folder, std::string_view strExt)
{
    std::error_code ec;
    for (const std::filesystem::path& file : FindToneFiles(folder, strExt))
        std::filesystem::remove(file, ec);
    // Only a real, now empty folder goes (like RemoveDirectory): never a file or a link that
    // happens to stand under the folder's name.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec)))
        std::filesystem::remove(folder, ec);
}
