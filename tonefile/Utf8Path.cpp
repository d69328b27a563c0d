/*
 * Copies bytes through std::u8string, so paths convert to and from UTF-8 without the local code
 * page.
 */
#include "Utf8Path.h"

std::filesystem::path PathFromUtf8(std::string_view strUtf8)
{
    return std::filesystem::path(std::u8string(strUtf8.begin(), strUtf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string str = path.u8string();
    return std::string(str.begin(), str.end());
}
