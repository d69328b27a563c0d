#pragma once

// The data folder's part of the clean-up after the user asked to remove everything the program
// stored.

#include "DataFolder.h"

#include <filesystem>
#include <string_view>

// Deletes every file in folder whose name ends with strExt (letter case ignored); other files and
// sub-folders stay. Then removes folder itself, which succeeds only when it is now empty. Every
// failure is ignored.
void DeleteToneFiles(const std::filesystem::path& folder, std::string_view strExt = g_strDatExt);
