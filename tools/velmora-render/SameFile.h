#pragma once

#include <filesystem>

// True when both paths name one existing file (the same device and inode, or the file system's
// equivalent), whatever their spelling or the links between them.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);
