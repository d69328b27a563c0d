/*
 * Stores the tone data folder and extension, giving the folder as a path.
 */
#include "DataFolder.h"

#include "Utf8Path.h"

std::string g_strDatFolder;
const std::string g_strDatExt = ".Velmoradat";

std::filesystem::path DatFolderPath()
{
    return PathFromUtf8(g_strDatFolder);
}
