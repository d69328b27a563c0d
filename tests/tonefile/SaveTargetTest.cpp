// Saving a tone where the name is not a plain file in a writable folder: a folder closed to new
// entries, a symbolic link, a device.

#include "ClosedFolder.h"
#include "SerializeTone.h"
#include "TempFolder.h"
#include "TestToneFile.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{
// Tests that close the folder take away the owner's rights, so TearDown gives them back or
// CTempFolder could not remove what is inside.
class SaveTargetTest : public testing::Test
{
protected:
    void TearDown() override
    {
        std::error_code ec;
        // The error code form keeps TearDown from throwing when the rights cannot be changed.
        fs::permissions(m_folder.Path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }

    CTempFolder m_folder;
    CTone m_tone; // the default tone
    ToneFileError m_error;
};

TEST_F(SaveTargetTest, AFolderClosedToNewEntriesHasTheExistingFileWrittenInPlace)
{
    const fs::path file = m_folder.Path() / "pre.Velmoradat";
    WriteAllBytes(file, BuildToneFile(3, 3, DistinctTone()));
    // The file itself must stay writable for the user of CClosedFolderAccess, who cannot make a
    // new entry beside it.
    MakeWritableByAnyone(file);
    CloseFolderToNewEntries(m_folder.Path());
    bool bSaved = false;
    {
        // The folder is closed to the writer only while this object lives, so the save can succeed
        // only by overwriting the existing file.
        const CClosedFolderAccess access;
        ASSERT_FALSE(CanCreateIn(m_folder.Path()));
        bSaved = SerializeTone(true, file, m_tone, &m_error);
    }
    EXPECT_TRUE(bSaved) << m_error.m_strDetail;
    EXPECT_EQ(ReadAllBytes(file), BuildToneFile(3, 3, m_tone));
    // No temporary file could be made in the folder, and none appears.
    EXPECT_EQ(FolderEntries(m_folder.Path()), std::vector<std::string>{"pre.Velmoradat"});
}

TEST_F(SaveTargetTest, ALinkIsWrittenThroughAndStaysALink)
{
    fs::create_directory(m_folder.Path() / "real");
    const fs::path target = m_folder.Path() / "real" / "x.Velmoradat";
    WriteAllBytes(target, BuildToneFile(3, 3, DistinctTone()));
    fs::permissions(target, fs::perms(0600));
    const fs::path link = m_folder.Path() / "x.Velmoradat";
    // A relative link into a subfolder: the save must write the target and keep the link's text
    // unchanged.
    fs::create_symlink("real/x.Velmoradat", link);

    ASSERT_TRUE(SerializeTone(true, link, m_tone, &m_error)) << m_error.m_strDetail;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(fs::read_symlink(link), fs::path("real/x.Velmoradat"));
    EXPECT_EQ(ReadAllBytes(target), BuildToneFile(3, 3, m_tone));
    // The target's mode of 0600 must survive the save.
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600));
    // Nothing is left beside the target in the subfolder.
    EXPECT_EQ(FolderEntries(m_folder.Path() / "real"), std::vector<std::string>{"x.Velmoradat"});
}

TEST_F(SaveTargetTest, ADeviceIsWrittenAndKept)
{
    // Saving to /dev/null succeeds and to /dev/full fails with the read-write message; afterwards
    // both names must still be character devices.
    EXPECT_TRUE(SerializeTone(true, "/dev/null", m_tone, &m_error)) << m_error.m_strDetail;
    EXPECT_FALSE(SerializeTone(true, "/dev/full", m_tone, &m_error));
    EXPECT_EQ(m_error.m_strMessage, kStrFileReadWriteError);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}
} // namespace
