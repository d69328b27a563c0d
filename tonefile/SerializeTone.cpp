#include "SerializeTone.h"

#include "ToneCodec.h"
#include "Utf8Path.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
bool Fail(ToneFileError* pError, const char* szMessage, std::string strDetail)
{
    if (pError)
        *pError = ToneFileError{szMessage, std::move(strDetail)};
    return false;
}

std::string Quoted(const fs::path& path)
{
    return "'" + Utf8FromPath(path) + "'";
}

// Why path could not be opened, as far as the file system tells.
std::string OpenProblem(const fs::path& path)
{
    std::error_code ec;
    const fs::path folder = path.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return "its folder " + Quoted(folder) + " does not exist";
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status))
        return "it is a folder";
    if (!fs::exists(status))
        return "it does not exist";
    return "access was refused";
}

bool LoadTone(const fs::path& path, CTone& tone, ToneFileError* pError)
{
    std::error_code ec;
    std::ifstream file;
    if (!fs::is_directory(path, ec)) // a folder opens for reading on some systems, then fails to read
        file.open(path, std::ios::binary);
    if (!file.is_open())
        return Fail(pError, kStrFileCannotOpen,
                    "Cannot open " + Quoted(path) + " for reading: " + OpenProblem(path));

    // A longer file's extra bytes are ignored, so never more than one version-3 file is read.
    std::array<std::uint8_t, kToneFileSize> buffer{};
    file.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    if (file.bad())
        return Fail(pError, kStrFileReadWriteError,
                    "Reading " + Quoted(path) + " failed: the device reported an error");

    std::string strProblem;
    const auto nRead = static_cast<std::size_t>(file.gcount());
    if (!DecodeTone(std::span(buffer.data(), nRead), tone, &strProblem))
        return Fail(pError, kStrFileReadWriteError, "Reading " + Quoted(path) + " failed: " + strProblem);
    return true;
}

// A name in path's folder that nothing uses yet and that the library never lists (it does not end
// with the tone file extension). Empty if no free name turned up, which then fails to open.
fs::path UnusedTempPath(const fs::path& path)
{
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr int kTries = 16;
    std::random_device random;
    for (int nTry = 0; nTry < kTries; ++nTry)
    {
        std::string strName = ".Velmora-save-";
        for (int i = 0; i < 4; ++i)
        {
            const unsigned nBits = random();
            for (int nShift = 0; nShift < 16; nShift += 4)
                strName += kHex[(nBits >> nShift) & 0xFu];
        }
        const fs::path temp = path.parent_path() / (strName + ".tmp");
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(temp, ec)))
            return temp;
    }
    return {};
}

// The new file keeps the access rights of the file it replaces.
void KeepPermissions(const fs::path& path, const fs::path& temp)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status))
        fs::permissions(temp, status.permissions(), ec);
}

// Writes the 257 bytes to a temporary file next to path and renames it over path only once they
// were all written and flushed, so that an error (a full disk included) leaves the old file as it was.
bool StoreTone(const fs::path& path, const CTone& tone, ToneFileError* pError)
{
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return Fail(pError, kStrFileCannotOpen, "Cannot write " + Quoted(path) + ": it is a folder");

    const fs::path temp = UnusedTempPath(path);
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return Fail(pError, kStrFileCannotOpen,
                    "Cannot create the file " + Quoted(temp) + " to write " + Quoted(path) + ": " +
                        OpenProblem(temp));

    const ToneFileBytes bytes = EncodeTone(tone);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close(); // flushes; a full disk shows up here at the latest
    if (file.fail())
    {
        fs::remove(temp, ec);
        return Fail(pError, kStrFileReadWriteError,
                    "Writing " + Quoted(path) +
                        " failed: the bytes could not all be written (disk full or device "
                        "error); the file is unchanged");
    }

    KeepPermissions(path, temp);
    fs::rename(temp, path, ec);
    if (ec)
    {
        std::error_code ecRemove;
        fs::remove(temp, ecRemove);
        return Fail(pError, kStrFileCannotOpen,
                    "Cannot replace " + Quoted(path) + " with the written file: " + ec.message());
    }
    return true;
}
} // namespace

bool SerializeTone(bool bStore, const fs::path& path, CTone& tone, ToneFileError* pError)
{
    return bStore ? StoreTone(path, tone, pError) : LoadTone(path, tone, pError);
}
