// Saving that fails: the old file stays byte for byte, the user gets the right text, and no
// temporary file is left in the folder.

#include "FileSizeLimit.h"
#include "SerializeTone.h"
#include "TempFolder.h"
#include "TestToneFile.h"

#include <gtest/gtest.h>

namespace
{
// The exact message expected when the target cannot be opened at all: a folder, a missing parent
// folder or a name that is too long.
constexpr char kCannotOpen[] = "ファイルを開けません";
// The exact message expected when the file opened but its bytes could not all be written.
constexpr char kReadWriteError[] = "ファイル読み書き中にエラーが発生しました。";

// Each test starts from one tone file in a fresh folder, so any leftover temporary file shows up
// as a second entry.
class SaveFailureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The old file is built from DistinctTone with version byte 3 and layout 3, the same form
        // a save produces, so its bytes differ from a save of m_tone and an overwrite cannot go
        // unnoticed.
        m_oldBytes = BuildToneFile(3, 3, DistinctTone());
        WriteAllBytes(m_file, m_oldBytes);
    }

    // The message must match exactly; the detail only has to be non-empty, since its wording is
    // not pinned down here.
    void ExpectFailedWith(const char* szMessage)
    {
        EXPECT_EQ(m_error.m_strMessage, szMessage);
        EXPECT_FALSE(m_error.m_strDetail.empty());
    }

    void ExpectOldFileIntact()
    {
        EXPECT_EQ(ReadAllBytes(m_file), m_oldBytes);
        // FolderEntries lists every name, so this also fails if a temporary file or some other new
        // file was left beside the old one.
        EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"old.Velmoradat"});
    }

    CTempFolder m_folder;
    std::filesystem::path m_file = m_folder.Path() / "old.Velmoradat";
    std::vector<std::uint8_t> m_oldBytes;
    CTone m_tone; // the default tone, different from the old file's
    ToneFileError m_error;
};

TEST_F(SaveFailureTest, AFullDiskKeepsTheOldFile)
{
    // Starts true so the check below can pass only if SerializeTone itself reported failure.
    bool bSaved = true;
    {
        // Less than one file: the buffered bytes fail when they are flushed at the close.
        const CFileSizeLimit limit(100);
        ASSERT_TRUE(limit.IsSet());
        // The call runs inside the block, so the limit and the ignored SIGXFSZ are undone before
        // any check or later test runs.
        bSaved = SerializeTone(true, m_file, m_tone, &m_error);
    }
    EXPECT_FALSE(bSaved);
    ExpectFailedWith(kReadWriteError);
    ExpectOldFileIntact();
}

TEST_F(SaveFailureTest, ADiskThatFillsAtTheLastByteKeepsTheOldFile)
{
    bool bSaved = true;
    {
        // One byte below the file's size of 257 bytes, so only the final byte is refused, and the
        // save must still count as failed.
        const CFileSizeLimit limit(256);
        ASSERT_TRUE(limit.IsSet());
        bSaved = SerializeTone(true, m_file, m_tone, &m_error);
    }
    EXPECT_FALSE(bSaved);
    ExpectFailedWith(kReadWriteError);
    ExpectOldFileIntact();
}

TEST_F(SaveFailureTest, AFileOfExactlyTheLimitIsSaved)
{
    // The limit test above fails for the file size alone: 257 bytes fit under a limit of 257.
    bool bSaved = false;
    {
        // The limit equals the file's size, which shows that the two failures above come from the
        // size alone and not from merely having a limit.
        const CFileSizeLimit limit(257);
        ASSERT_TRUE(limit.IsSet());
        bSaved = SerializeTone(true, m_file, m_tone, &m_error);
    }
    EXPECT_TRUE(bSaved) << m_error.m_strDetail;
    // The saved bytes equal layout 3 with version byte 3 of the default tone.
    EXPECT_EQ(ReadAllBytes(m_file), BuildToneFile(3, 3, m_tone));
}

TEST_F(SaveFailureTest, ATargetThatIsAFolderCannotBeOpened)
{
    const std::filesystem::path folder = m_folder.Path() / "sub.Velmoradat";
    std::filesystem::create_directory(folder);
    // The folder is not empty, so a save that removed or replaced it would show in its entries.
    std::filesystem::create_directory(folder / "inner");
    EXPECT_FALSE(SerializeTone(true, folder, m_tone, &m_error));
    ExpectFailedWith(kCannotOpen);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"inner"});
    EXPECT_EQ(FolderEntries(m_folder.Path()), (std::vector<std::string>{"old.Velmoradat", "sub.Velmoradat"}));
}

TEST_F(SaveFailureTest, AMissingFolderCannotBeOpened)
{
    const std::filesystem::path gone = m_folder.Path() / "gone";
    EXPECT_FALSE(SerializeTone(true, gone / "new.Velmoradat", m_tone, &m_error));
    ExpectFailedWith(kCannotOpen);
    // The save must not create the missing parent folder.
    EXPECT_FALSE(std::filesystem::exists(gone));
    ExpectOldFileIntact();
}

TEST_F(SaveFailureTest, ANameTheFileSystemRefusesCannotBeOpened)
{
    // Longer than any file name may be (255 bytes on the usual file systems).
    const std::filesystem::path file = m_folder.Path() / (std::string(300, 'n') + ".Velmoradat");
    EXPECT_FALSE(SerializeTone(true, file, m_tone, &m_error));
    ExpectFailedWith(kCannotOpen);
    ExpectOldFileIntact();
}

TEST_F(SaveFailureTest, ALongButAllowedNameIsSaved)
{
    // 244 letters plus the 11-byte extension make exactly 255 bytes, the longest name allowed.
    const std::string strName = std::string(255 - 11, 'n') + ".Velmoradat";
    const std::filesystem::path file = m_folder.Path() / strName;
    ASSERT_TRUE(SerializeTone(true, file, m_tone, &m_error)) << m_error.m_strDetail;
    EXPECT_EQ(ReadAllBytes(file), BuildToneFile(3, 3, m_tone));
    // Sorted by bytes, the name of letters n comes before "old", since n sorts before o.
    EXPECT_EQ(FolderEntries(m_folder.Path()), (std::vector<std::string>{strName, "old.Velmoradat"}));
}

TEST_F(SaveFailureTest, ASuccessfulSaveLeavesOnlyTheTarget)
{
    ASSERT_TRUE(SerializeTone(true, m_file, m_tone, &m_error)) << m_error.m_strDetail;
    EXPECT_EQ(ReadAllBytes(m_file), BuildToneFile(3, 3, m_tone));
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"old.Velmoradat"});
}

TEST_F(SaveFailureTest, AReplacedFileKeepsItsAccessRights)
{
    using std::filesystem::perms;
    // Owner read-write and group read only, that is 0640: the replaced file must end with exactly
    // these rights.
    const perms rights = perms::owner_read | perms::owner_write | perms::group_read;
    std::filesystem::permissions(m_file, rights);
    ASSERT_TRUE(SerializeTone(true, m_file, m_tone, &m_error)) << m_error.m_strDetail;
    EXPECT_EQ(std::filesystem::status(m_file).permissions(), rights);
}
} // namespace
