#include "SerializeTone.h"

#include "SafeFileWriter.h"
#include "ToneCodec.h"
#include "Utf8Path.h"

#include <array>
#include <cstdint>
#include <fstream>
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

// Writes the 257 bytes through the safe writer: a temporary file renamed over path where the folder
// allows it, so that an error (a full disk included) leaves the old file as it was; the file itself
// where no new file can be made beside it; a link's target, a device as it is.
bool StoreTone(const fs::path& path, const CTone& tone, ToneFileError* pError)
{
    CSafeFileWriter writer;
    std::string strWhy;
    if (!writer.Open(path, strWhy))
        return Fail(pError, kStrFileCannotOpen, strWhy);

    const ToneFileBytes bytes = EncodeTone(tone);
    writer.Write(std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    switch (writer.Commit(strWhy))
    {
    case CSafeFileWriter::ECommit::Done:
        return true;
    case CSafeFileWriter::ECommit::ReplaceFailed:
        return Fail(pError, kStrFileCannotOpen, strWhy);
    case CSafeFileWriter::ECommit::WriteFailed:
        break;
    }
    return Fail(pError, kStrFileReadWriteError, strWhy);
}
} // namespace

bool SerializeTone(bool bStore, const fs::path& path, CTone& tone, ToneFileError* pError)
{
    return bStore ? StoreTone(path, tone, pError) : LoadTone(path, tone, pError);
}
