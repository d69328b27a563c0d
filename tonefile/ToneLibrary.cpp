#include "ToneLibrary.h"

#include "NoCase.h"
#include "Utf8Path.h"

#include <algorithm>
#include <system_error>

std::vector<std::string> ListToneNames(const std::filesystem::path& folder, std::string_view strExt)
{
    std::vector<std::string> names;
    std::error_code ec;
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

std::filesystem::path ToneFilePath(const std::filesystem::path& folder, std::string_view strName,
                                   std::string_view strExt)
{
    std::filesystem::path path = folder;
    path += std::filesystem::path::preferred_separator;
    path += PathFromUtf8(ToneFileName(strName, strExt));
    return path;
}

bool PathExists(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}
