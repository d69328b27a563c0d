/*
 * Makes a randomly named folder under the system's temporary folder and removes it, with its
 * contents, when the object is destroyed. The helpers read or write a whole file as bytes and list
 * a folder's names in sorted order, so tests can compare results directly.
 */
#include "TempFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

CTempFolder::CTempFolder()
{
    std::random_device random;
    // Up to 100 names are tried. create_directory returns false when the name already exists, so a
    // clash just draws two new numbers.
    for (int nTry = 0; nTry < 100 && m_path.empty(); ++nTry)
    {
        const std::filesystem::path candidate =
            std::filesystem::temp_directory_path() /
            ("velmora-tonefile-" + std::to_string(random()) + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate))
            m_path = candidate;
    }
    if (m_path.empty())
        throw std::runtime_error("cannot create a temporary folder");
}

CTempFolder::~CTempFolder()
{
    std::error_code ec;
    // The error code form keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(m_path, ec);
}

std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, not an error.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteAllBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write throws, so a test never starts from a half-made file.
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    // directory_iterator lists neither "." nor "..", so an empty folder gives an empty vector.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
