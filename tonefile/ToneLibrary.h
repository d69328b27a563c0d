#pragma once

// The tone library's view of the data folder: which tones it holds, and where a named tone's file
// is. Names are UTF-8 text; the file contents are SerializeTone's business.

#include "DataFolder.h"

#include <filesystem>
#include <optional>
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

// True when strName can name a file directly in the library's folder: it holds no folder separator
// ('/' everywhere, and '\\' on Windows; elsewhere a backslash is an ordinary character), so neither
// "../x" nor "/etc/x" nor "sub/x" reaches a file outside the folder or below it.
bool IsToneNameInFolder(std::string_view strName);

// folder, a separator, then ToneFileName(strName). Nothing when no folder is set (the file would land
// in the working folder) or the name would leave the folder (IsToneNameInFolder).
std::optional<std::filesystem::path> ToneFilePath(const std::filesystem::path& folder,
                                                  std::string_view strName,
                                                  std::string_view strExt = g_strDatExt);

// The file of the Load list entry strName: strName followed by the extension in the letter case the
// folder has it, as the listing matched it, so Lead.VELMORADAT, listed as Lead, is found also where
// file names are case-sensitive, and x.Velmoradat.Velmoradat, listed as x.Velmoradat, is not mistaken
// for x.Velmoradat. The spelling strExt wins, then the first other one in byte order; with none,
// strExt's spelling names the file. Nothing where ToneFilePath gives nothing.
std::optional<std::filesystem::path> ListedToneFilePath(const std::filesystem::path& folder,
                                                        std::string_view strName,
                                                        std::string_view strExt = g_strDatExt);

// The file a name typed in the name box is saved to. A name without the extension is the entry of
// that name (ListedToneFilePath). A name ending with the extension in any letter case is the file of
// that exact spelling if it exists, else the existing entry of the name without the extension (so
// piano.velmoradat finds piano.Velmoradat and saving asks before replacing it instead of making a
// second file), else a new file spelled as typed. Nothing where ToneFilePath gives nothing.
std::optional<std::filesystem::path> TypedToneFilePath(const std::filesystem::path& folder,
                                                       std::string_view strName,
                                                       std::string_view strExt = g_strDatExt);

// True when anything (file, folder, link) exists under path: saving there asks first.
bool PathExists(const std::filesystem::path& path);
