#pragma once

// The tone library's view of the data folder: which tones it holds, and where a named tone's file
// is. Names are UTF-8 text; the file contents are SerializeTone's business.

#include "DataFolder.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Names of the library entries in folder: every entry, file or sub-folder alike, whose name ends
// with strExt (letter case ignored), with the extension cut off. So bass.Velmoradat and
// Lead.VELMORADAT give bass and Lead, and a file named just ".Velmoradat" gives an empty name.
// In folder order, not sorted; nothing when the folder is missing or cannot be read.
std::vector<std::string> ListToneNames(const std::filesystem::path& folder,
                                       std::string_view strExt = g_strDatExt);

// Sorts names for the Load list (see LessNoCase); the caller adds "*RESET*" before sorting so that
// it is sorted in among the names.
void SortToneNames(std::vector<std::string>& names);

// The file name of the entry strName: strName as typed, with strExt appended unless it already ends
// with it (letter case ignored; a typed extension keeps its letter case).
std::string ToneFileName(std::string_view strName, std::string_view strExt = g_strDatExt);

// folder, a separator, then ToneFileName(strName). The name is appended as text, so a name that
// starts with a separator still lands inside folder.
std::filesystem::path ToneFilePath(const std::filesystem::path& folder, std::string_view strName,
                                   std::string_view strExt = g_strDatExt);

// True when anything (file, folder, link) exists under path: saving there asks first.
bool PathExists(const std::filesystem::path& path);
