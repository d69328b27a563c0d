// The writer shared by the tone files and the renderer's WAV output: which way each kind of path is
// written, what the path holds afterwards, and that nothing is left beside it.

#include "SafeFileWriter.h"
#include "ClosedFolder.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
using EWay = CSafeFileWriter::EWay;
using ECommit = CSafeFileWriter::ECommit;

// What the name handed to the writer is before it runs.
enum class EPlace
{
    NewFile,       // nothing there yet
    OldFile,       // a regular file of mode 640 (666 in a closed folder)
    LinkToOld,     // a symbolic link to such a file
    LinkToNothing, // a symbolic link to a name that does not exist yet
    LinkLoop,      // two links pointing at each other
    DevNull,       // the character device /dev/null
    DevFull,       // /dev/full: every write fails with "no space"
    Folder,        // a folder with one file in it
    LongNewName,   // a new file whose name is 255 bytes, the most a name may have
    LongOldName,   // an existing file of that name
};

// What the file the writer meant holds afterwards.
enum class EAfter
{
    NewBytes, // exactly the bytes written
    OldBytes, // exactly what it held before
    Cut,      // neither: the part of the new bytes written before the failure
    Missing,  // nothing under the name
    Device,   // still the same character device
    Folder,   // still the folder with its file
};

struct WriterCase
{
    const char* m_szName;
    EPlace m_ePlace;
    bool m_bClosedFolder; // no new entry can be made in the folder
    rlim_t m_nSizeLimit;  // largest file this process may write (a full disk); 0: none
    bool m_bOpens;
    EWay m_eWay;       // when it opens
    ECommit m_eCommit; // when it opens
    EAfter m_eAfter;
    const char* m_szWhy; // a part of the reason given on failure
};

constexpr rlim_t kNoLimit = 0;
constexpr rlim_t kFullDisk = 100; // fewer bytes than are written

const WriterCase kWriterCases[] = {
    {"NewPath", EPlace::NewFile, false, kNoLimit, true, EWay::Replace, ECommit::Done, EAfter::NewBytes, ""},
    {"RegularFileKeepsItsMode", EPlace::OldFile, false, kNoLimit, true, EWay::Replace, ECommit::Done,
     EAfter::NewBytes, ""},
    {"LinkReplacesItsTarget", EPlace::LinkToOld, false, kNoLimit, true, EWay::Replace, ECommit::Done,
     EAfter::NewBytes, ""},
    {"LinkToANewNameMakesIt", EPlace::LinkToNothing, false, kNoLimit, true, EWay::Replace, ECommit::Done,
     EAfter::NewBytes, ""},
    {"LinkLoopIsRefused", EPlace::LinkLoop, false, kNoLimit, false, EWay::Replace, ECommit::Done,
     EAfter::Missing, "loop"},
    {"CharacterDeviceIsWrittenDirectly", EPlace::DevNull, false, kNoLimit, true, EWay::Direct, ECommit::Done,
     EAfter::Device, ""},
    {"FullDeviceFailsAndStays", EPlace::DevFull, false, kNoLimit, true, EWay::Direct, ECommit::WriteFailed,
     EAfter::Device, "could not all be written"},
    {"FolderIsRefused", EPlace::Folder, false, kNoLimit, false, EWay::Replace, ECommit::Done, EAfter::Folder,
     "it is a folder"},
    {"ClosedFolderWritesInPlace", EPlace::OldFile, true, kNoLimit, true, EWay::InPlace, ECommit::Done,
     EAfter::NewBytes, ""},
    {"ClosedFolderWritesALinkTargetInPlace", EPlace::LinkToOld, true, kNoLimit, true, EWay::InPlace,
     ECommit::Done, EAfter::NewBytes, ""},
    {"ClosedFolderRefusesANewFile", EPlace::NewFile, true, kNoLimit, false, EWay::Replace, ECommit::Done,
     EAfter::Missing, "no new file can be made"},
    {"FullDiskKeepsTheOldFile", EPlace::OldFile, false, kFullDisk, true, EWay::Replace, ECommit::WriteFailed,
     EAfter::OldBytes, "the file is unchanged"},
    {"FullDiskMakesNoNewFile", EPlace::NewFile, false, kFullDisk, true, EWay::Replace, ECommit::WriteFailed,
     EAfter::Missing, "no file was made"},
    {"FullDiskInAClosedFolderSaysTheOldContentsAreLost", EPlace::OldFile, true, kFullDisk, true,
     EWay::InPlace, ECommit::WriteFailed, EAfter::Cut, "old contents are lost"},
    {"LongestNameNew", EPlace::LongNewName, false, kNoLimit, true, EWay::Replace, ECommit::Done,
     EAfter::NewBytes, ""},
    {"LongestNameReplaced", EPlace::LongOldName, false, kNoLimit, true, EWay::Replace, ECommit::Done,
     EAfter::NewBytes, ""},
};

class SafeFileWriterTest : public testing::TestWithParam<WriterCase>
{
protected:
    void SetUp() override { fs::create_directory(m_lib); }

    void TearDown() override
    {
        // A non-root user cannot empty a closed folder.
        std::error_code ec;
        fs::permissions(m_lib, fs::perms::owner_all, fs::perm_options::add, ec);
    }

    // Makes the place of the case; returns the name to write and sets m_file to the file meant.
    fs::path Prepare(EPlace ePlace)
    {
        const fs::path old = m_lib / "old.bin";
        const std::string strLong = std::string(255 - 4, 'n') + ".bin";
        switch (ePlace)
        {
        case EPlace::NewFile:
            m_file = m_lib / "new.bin";
            return m_file;
        case EPlace::OldFile:
            MakeOld(old);
            return m_file;
        case EPlace::LinkToOld:
            MakeOld(old);
            fs::create_symlink("old.bin", m_lib / "link.bin");
            return m_lib / "link.bin";
        case EPlace::LinkToNothing:
            m_file = m_lib / "later.bin";
            fs::create_symlink("later.bin", m_lib / "link.bin");
            return m_lib / "link.bin";
        case EPlace::LinkLoop:
            fs::create_symlink("b.bin", m_lib / "a.bin");
            fs::create_symlink("a.bin", m_lib / "b.bin");
            m_file = m_lib / "c.bin";
            return m_lib / "a.bin";
        case EPlace::DevNull:
            m_file = "/dev/null";
            return m_file;
        case EPlace::DevFull:
            m_file = "/dev/full";
            return m_file;
        case EPlace::Folder:
            m_file = m_lib / "sub.bin";
            fs::create_directory(m_file);
            WriteAllBytes(m_file / "inner", {1, 2, 3});
            return m_file;
        case EPlace::LongNewName:
            m_file = m_lib / strLong;
            return m_file;
        case EPlace::LongOldName:
            MakeOld(m_lib / strLong);
            return m_file;
        }
        return {};
    }

    void MakeOld(const fs::path& path)
    {
        m_file = path;
        WriteAllBytes(path, m_oldBytes);
        m_rights = GetParam().m_bClosedFolder ? fs::perms(0666) : fs::perms(0640);
        fs::permissions(path, m_rights);
    }

    void ExpectAfter(EAfter eAfter)
    {
        switch (eAfter)
        {
        case EAfter::NewBytes:
            EXPECT_EQ(ReadAllBytes(m_file), m_newBytes);
            break;
        case EAfter::OldBytes:
            EXPECT_EQ(ReadAllBytes(m_file), m_oldBytes);
            break;
        case EAfter::Cut:
            EXPECT_LT(ReadAllBytes(m_file).size(), m_newBytes.size());
            EXPECT_NE(ReadAllBytes(m_file), m_oldBytes);
            break;
        case EAfter::Missing:
            EXPECT_FALSE(fs::exists(m_file)) << m_file;
            break;
        case EAfter::Device:
            EXPECT_TRUE(fs::is_character_file(m_file)) << m_file;
            break;
        case EAfter::Folder:
            EXPECT_EQ(FolderEntries(m_file), std::vector<std::string>{"inner"});
            break;
        }
    }

    // Runs the writer as a user for whom a closed folder is closed, under the case's size limit.
    void RunWriter(const fs::path& name)
    {
        const WriterCase& c = GetParam();
        std::optional<CClosedFolderAccess> access;
        if (c.m_bClosedFolder)
            access.emplace();
        std::optional<CFileSizeLimit> limit;
        if (c.m_nSizeLimit != kNoLimit)
        {
            limit.emplace(c.m_nSizeLimit);
            ASSERT_TRUE(limit->IsSet());
        }
        CSafeFileWriter writer;
        m_bOpened = writer.Open(name, m_strWhy);
        if (!m_bOpened)
            return;
        m_eWay = writer.Way();
        m_target = writer.Target();
        writer.Write(std::span(reinterpret_cast<const char*>(m_newBytes.data()), m_newBytes.size()));
        m_eCommit = writer.Commit(m_strWhy);
    }

    CTempFolder m_root;
    fs::path m_lib = m_root.Path() / "lib";
    fs::path m_file; // the file the name stands for
    fs::perms m_rights = fs::perms::unknown;
    std::vector<std::uint8_t> m_oldBytes = std::vector<std::uint8_t>(300, 'o');
    std::vector<std::uint8_t> m_newBytes = std::vector<std::uint8_t>(257, 'n');
    bool m_bOpened = false;
    EWay m_eWay = EWay::Replace;
    fs::path m_target;
    ECommit m_eCommit = ECommit::Done;
    std::string m_strWhy;
};

TEST_P(SafeFileWriterTest, WritesTheWayThePathAllows)
{
    const WriterCase& c = GetParam();
    const fs::path name = Prepare(c.m_ePlace);
    const bool bIsLink = fs::is_symlink(fs::symlink_status(name));
    const fs::path linkText = bIsLink ? fs::read_symlink(name) : fs::path();
    std::vector<std::string> entriesBefore = FolderEntries(m_lib);
    if (c.m_bClosedFolder)
    {
        CloseFolderToNewEntries(m_lib);
        const CClosedFolderAccess access;
        ASSERT_FALSE(CanCreateIn(m_lib)) << "the folder could not be closed";
    }

    RunWriter(name);

    ASSERT_EQ(m_bOpened, c.m_bOpens) << m_strWhy;
    if (c.m_bOpens)
    {
        EXPECT_EQ(m_eWay, c.m_eWay);
        EXPECT_EQ(m_target, m_file);
        EXPECT_EQ(m_eCommit, c.m_eCommit) << m_strWhy;
    }
    if (*c.m_szWhy)
    {
        EXPECT_NE(m_strWhy.find(c.m_szWhy), std::string::npos) << m_strWhy;
    }
    ExpectAfter(c.m_eAfter);

    // A link stays the same link; a kept or rewritten file keeps its rights; nothing else appears.
    if (bIsLink)
    {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(name))) << name;
        EXPECT_EQ(fs::read_symlink(name), linkText);
    }
    if (m_rights != fs::perms::unknown && fs::exists(m_file))
    {
        EXPECT_EQ(fs::status(m_file).permissions(), m_rights);
    }
    if (c.m_eAfter == EAfter::NewBytes && m_file.parent_path() == m_lib &&
        std::find(entriesBefore.begin(), entriesBefore.end(), m_file.filename().string()) ==
            entriesBefore.end())
        entriesBefore.push_back(m_file.filename().string());
    std::sort(entriesBefore.begin(), entriesBefore.end());
    if (c.m_ePlace != EPlace::DevNull && c.m_ePlace != EPlace::DevFull)
    {
        EXPECT_EQ(FolderEntries(m_lib), entriesBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SafeFileWriterTest, testing::ValuesIn(kWriterCases),
                         [](const testing::TestParamInfo<WriterCase>& caseInfo)
                         { return std::string(caseInfo.param.m_szName); });

TEST(SafeFileWriter, WriteAtPatchesEarlierBytes)
{
    CTempFolder folder;
    const fs::path file = folder.Path() / "patched.bin";
    CSafeFileWriter writer;
    std::string strWhy;
    ASSERT_TRUE(writer.Open(file, strWhy)) << strWhy;
    writer.Write(std::span("abcdef", 6));
    ASSERT_TRUE(writer.WriteAt(1, std::span("XY", 2)));
    writer.Write(std::span("gh", 2));
    ASSERT_EQ(writer.Commit(strWhy), ECommit::Done) << strWhy;
    const std::vector<std::uint8_t> expected = {'a', 'X', 'Y', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_EQ(ReadAllBytes(file), expected);
}

TEST(SafeFileWriter, AnAbandonedWriteLeavesNothing)
{
    CTempFolder folder;
    WriteAllBytes(folder.Path() / "kept.bin", {7, 7});
    {
        CSafeFileWriter writer;
        std::string strWhy;
        ASSERT_TRUE(writer.Open(folder.Path() / "kept.bin", strWhy)) << strWhy;
        writer.Write(std::span("abc", 3));
    }
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"kept.bin"});
    EXPECT_EQ(ReadAllBytes(folder.Path() / "kept.bin"), (std::vector<std::uint8_t>{7, 7}));
}
// Bytes that could not be written before a patch stay a failure: the patch does not wipe it out.
TEST(SafeFileWriter, AFailedWriteBeforeAPatchIsStillReported)
{
    CTempFolder folder;
    const fs::path file = folder.Path() / "full.bin";
    CSafeFileWriter writer;
    std::string strWhy;
    ASSERT_TRUE(writer.Open(file, strWhy)) << strWhy;
    ECommit eCommit = ECommit::Done;
    {
        const CFileSizeLimit limit(100);
        ASSERT_TRUE(limit.IsSet());
        writer.Write(std::span(std::string(300, 'x').data(), 300));
        EXPECT_FALSE(writer.WriteAt(0, std::span("ab", 2)));
        eCommit = writer.Commit(strWhy);
    }
    EXPECT_EQ(eCommit, ECommit::WriteFailed) << strWhy;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}
// A FIFO is written directly and stays a FIFO; it cannot be patched, since it cannot seek back.
TEST(SafeFileWriter, AFifoIsWrittenDirectly)
{
    CTempFolder folder;
    const fs::path fifo = folder.Path() / "pipe.bin";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // The read end opens first without waiting, so the writer's open finds a reader at once.
    const int nReader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(nReader, 0);

    CSafeFileWriter writer;
    std::string strWhy;
    ASSERT_TRUE(writer.Open(fifo, strWhy)) << strWhy;
    EXPECT_EQ(writer.Way(), CSafeFileWriter::EWay::Direct);
    writer.Write(std::span("abcdef", 6));
    EXPECT_FALSE(writer.WriteAt(0, std::span("X", 1)));
    EXPECT_EQ(writer.Commit(strWhy), ECommit::Done) << strWhy;

    char buffer[16] = {};
    const ssize_t nRead = read(nReader, buffer, sizeof buffer);
    close(nReader);
    EXPECT_EQ(std::string(buffer, nRead > 0 ? static_cast<size_t>(nRead) : 0), "abcdef");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"pipe.bin"});
}
} // namespace
