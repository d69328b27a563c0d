#pragma once

// Conversions between UTF-8 text (how names and folders are held in strings) and file system paths,
// the same on every platform (a plain std::string would be taken in the local code page on Windows).

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path PathFromUtf8(std::string_view strUtf8);
std::string Utf8FromPath(const std::filesystem::path& path);
