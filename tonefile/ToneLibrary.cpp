/*
 * Maps between Load list names and files in a folder. Listing strips the extension found in any
 * letter case. Lookups rebuild a path from a name, preferring a spelling that exists on disk, so
 * case-sensitive file systems still find listed files. Every path goes through ToneFilePath, which
 * refuses names holding a folder separator.
 */
#include "ToneLibrary.h"

#include "NoCase.h"
#include "Utf8Path.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> ListToneNames(const std::filesystem::path& folder, std::string_view strExt)
{
    std::vector<std::string> names;
    std::error_code ec;
    // Errors end the loop through ec instead of throwing, so an unreadable folder gives a partial
    // or empty list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string strFile = Utf8FromPath(it->path().filename());
        if (EndsWithNoCase(strFile, strExt))
            names.push_back(strFile.substr(0, strFile.size() - strExt.size()));
    }
    return names;
}

void SortToneNames(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return LessNoCase(a, b); });
}

std::string ToneFileName(std::string_view strName, std::string_view strExt)
{
    std::string strFile(strName);
    if (!EndsWithNoCase(strName, strExt))
        strFile += strExt;
    return strFile;
}

bool IsToneNameInFolder(std::string_view strName)
{
#ifdef _WIN32
    if (strName.find('\\') != std::string_view::npos)
        return false;
#endif
    return strName.find('/') == std::string_view::npos;
}

std::optional<fs::path> ToneFilePath(const fs::path& folder, std::string_view strName,
                                     std::string_view strExt)
{
    if (folder.empty() || !IsToneNameInFolder(strName))
        return std::nullopt;
    fs::path path = folder;
    path += fs::path::preferred_separator;
    path += PathFromUtf8(ToneFileName(strName, strExt));
    return path;
}

std::optional<fs::path> ListedToneFilePath(const fs::path& folder, std::string_view strName,
                                           std::string_view strExt)
{
    const std::string strExact = std::string(strName) + std::string(strExt);
    const std::optional<fs::path> exact = ToneFilePath(folder, strExact, strExt);
    if (!exact || PathExists(*exact))
        return exact;
    std::optional<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string strFile = Utf8FromPath(it->path().filename());
        // The same length and an exact name prefix leave only the extension free to differ, and
        // only in letter case. For bass, bass.VELMORADAT matches, but bass.x.Velmoradat does not.
        // When several spellings match, the smallest in byte order wins.
        if (strFile.size() == strExact.size() && strFile.starts_with(strName) &&
            EndsWithNoCase(strFile, strExt) && (!found || strFile < *found))
            found = strFile;
    }
    return found ? ToneFilePath(folder, *found, strExt) : exact;
}

std::optional<fs::path> TypedToneFilePath(const fs::path& folder, std::string_view strName,
                                          std::string_view strExt)
{
    if (!EndsWithNoCase(strName, strExt))
        return ListedToneFilePath(folder, strName, strExt);
    const std::optional<fs::path> typed = ToneFilePath(folder, strName, strExt);
    if (!typed || PathExists(*typed))
        return typed;
    const std::optional<fs::path> listed =
        ListedToneFilePath(folder, strName.substr(0, strName.size() - strExt.size()), strExt);
    // listed cannot be empty here, since its name is a prefix of the typed name, which already
    // passed the same folder and separator checks.
    return PathExists(*listed) ? listed : typed;
}

bool PathExists(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}
