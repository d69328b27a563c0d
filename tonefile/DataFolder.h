#pragma once

// Where the tone library lives and how its files are named.

#include <filesystem>
#include <string>

// The data folder in force, UTF-8. Empty until the settings are loaded; the settings dialog may
// change it while the program runs, and every library operation uses the value of the moment.
extern std::string g_strDatFolder;

// The tone file extension. A library entry's name is a file name without it.
extern const std::string g_strDatExt;

// g_strDatFolder as a path.
std::filesystem::path DatFolderPath();
