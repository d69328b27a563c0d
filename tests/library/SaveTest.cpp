#include "LibraryFixture.h"

#include "ClosedFolder.h"
#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <filesystem>

namespace
{

constexpr char kNoName[] = "ウィンドウ上部の入力欄でファイル名を指定してください。";
constexpr char kOverwrite[] = "上書きしますか？";
constexpr char kCannotOpen[] = "ファイルを開けません";

class SaveTest : public LibraryTest
{
protected:
    // The data folder's entries, sorted by name.
    QStringList FolderEntries() const
    {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // The bytes a tone file of tone holds, composed by the fixture.
    QByteArray BytesOf(const CTone& tone)
    {
        WriteToneFile("expected.tmp", tone);
        QByteArray bytes = ReadFile("expected.tmp");
        QFile::remove(PathOf("expected.tmp"));
        return bytes;
    }
};

struct NameCase
{
    const char* m_pszName;
    const char* m_pszTyped;
    const char* m_pszFile;
};

void PrintTo(const NameCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class SaveName : public SaveTest, public testing::WithParamInterface<NameCase>
{
};

// The typed name gets the extension unless it already ends with it in any letter case; nothing is
// trimmed. The file holds the edited tone; no message, no question.
TEST_P(SaveName, WritesTheToneUnderTheTypedName)
{
    const NameCase& c = GetParam();
    m_tone = DistinctTone();
    const QByteArray expected = BytesOf(m_tone);

    SaveAs(QString::fromUtf8(c.m_pszTyped));

    EXPECT_EQ(FolderEntries(), QStringList{QString::fromUtf8(c.m_pszFile)});
    const QByteArray bytes = ReadFile(QString::fromUtf8(c.m_pszFile));
    ASSERT_EQ(bytes.size(), 257);
    EXPECT_EQ(bytes.at(0), 3);
    EXPECT_EQ(bytes.mid(1, 4), QByteArray("\x02\x00\x00\x00", 4)); // algorithm 2, little-endian
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(m_prompts.m_messages.empty());
    EXPECT_TRUE(m_prompts.m_questions.empty());
    EXPECT_EQ(NameBox()->text(), QString::fromUtf8(c.m_pszTyped));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveName,
    testing::Values(NameCase{"Plain", "piano", "piano.Velmoradat"},
                    NameCase{"TypedExtensionKeepsItsCase", "piano.velmoradat", "piano.velmoradat"},
                    NameCase{"TypedExtensionUpperCase", "Piano.VELMORADAT", "Piano.VELMORADAT"},
                    NameCase{"OtherEndingGetsTheExtension", "piano.Velmoradatx",
                             "piano.Velmoradatx.Velmoradat"},
                    NameCase{"SpacesKept", " pad ", " pad .Velmoradat"},
                    NameCase{"Japanese", "ピアノ", "ピアノ.Velmoradat"},
                    NameCase{"JustTheExtension", ".Velmoradat", ".Velmoradat"}),
    [](const testing::TestParamInfo<NameCase>& param) { return std::string(param.param.m_pszName); });

TEST_F(SaveTest, AnEmptyNameAsksForOneAndWritesNothing)
{
    SaveAs("");
    EXPECT_EQ(m_prompts.m_messages, std::vector<QString>{QString::fromUtf8(kNoName)});
    EXPECT_TRUE(FolderEntries().isEmpty());
}

struct OverwriteCase
{
    const char* m_pszName;
    const char* m_pszExisting; // the file that is there before
    const char* m_pszTyped;
    bool m_bYes;
};

void PrintTo(const OverwriteCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class Overwrite : public SaveTest, public testing::WithParamInterface<OverwriteCase>
{
};

// Saving over an existing file asks first; only Yes replaces it, completely.
TEST_P(Overwrite, AsksAndOnlyYesReplaces)
{
    const OverwriteCase& c = GetParam();
    const QByteArray old(300, 'o');
    WriteFile(c.m_pszExisting, old);
    m_tone = DistinctTone();
    const QByteArray expected = BytesOf(m_tone);
    m_prompts.m_answers = {c.m_bYes};

    SaveAs(c.m_pszTyped);

    EXPECT_EQ(m_prompts.m_questions, std::vector<QString>{QString::fromUtf8(kOverwrite)});
    EXPECT_EQ(ReadFile(c.m_pszExisting), c.m_bYes ? expected : old);
    EXPECT_EQ(FolderEntries(), QStringList{c.m_pszExisting});
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Overwrite,
    testing::Values(OverwriteCase{"No", "piano.Velmoradat", "piano", false},
                    OverwriteCase{"Yes", "piano.Velmoradat", "piano", true},
                    OverwriteCase{"YesTypedExtension", "piano.velmoradat", "piano.velmoradat", true},
                    // Lead is the entry of Lead.VELMORADAT: saving Lead replaces it.
                    OverwriteCase{"ListedSpellingNo", "Lead.VELMORADAT", "Lead", false},
                    OverwriteCase{"ListedSpellingYes", "Lead.VELMORADAT", "Lead", true},
                    // A typed extension in another letter case finds the file
                    // too: one file remains.
                    OverwriteCase{"TypedOtherCaseNo", "piano.Velmoradat", "piano.velmoradat", false},
                    OverwriteCase{"TypedOtherCaseYes", "piano.Velmoradat", "piano.VELMORADAT", true}),
    [](const testing::TestParamInfo<OverwriteCase>& param) { return std::string(param.param.m_pszName); });

// A folder of the name is something that exists: the question comes, and the write then fails.
TEST_F(SaveTest, AFolderOfTheNameCannotBeReplaced)
{
    ASSERT_TRUE(QDir(Folder()).mkdir("y.Velmoradat"));
    m_prompts.m_answers = {true};
    SaveAs("y");
    EXPECT_EQ(m_prompts.m_questions, std::vector<QString>{QString::fromUtf8(kOverwrite)});
    EXPECT_EQ(m_prompts.m_messages, std::vector<QString>{QString::fromUtf8(kCannotOpen)});
    EXPECT_TRUE(QFileInfo(PathOf("y.Velmoradat")).isDir());
}

// A name with a folder separator would put the file where the library never lists it; a data folder
// that is missing or not set has nowhere to put it. Nothing is written.
TEST_F(SaveTest, ANameOutsideTheFolderCannotBeSaved)
{
    ASSERT_TRUE(QDir(Folder()).mkdir("sub"));
    SaveAs("sub/piano");
    SaveAs("../piano");
    EXPECT_EQ(m_prompts.m_messages, (std::vector<QString>{kCannotOpen, kCannotOpen}));
    EXPECT_EQ(FolderEntries(), QStringList{"sub"});
    EXPECT_TRUE(QDir(PathOf("sub")).isEmpty());
}

TEST_F(SaveTest, WithoutAUsableDataFolderNothingIsSaved)
{
    const QString strName = "velmora-library-test-" + QString::number(QCoreApplication::applicationPid());
    g_strDatFolder.clear();
    SaveAs(strName);
    g_strDatFolder = (Folder() + "/missing").toStdString();
    SaveAs(strName);

    EXPECT_EQ(m_prompts.m_messages, (std::vector<QString>{kCannotOpen, kCannotOpen}));
    const QString strAtRoot = QDir::rootPath() + strName + ".Velmoradat";
    EXPECT_FALSE(QFileInfo::exists(strAtRoot));
    QFile::remove(strAtRoot);
    EXPECT_FALSE(QFileInfo::exists(Folder() + "/missing"));
}

// Saving changes neither the list nor the name box; the file shows up at the next opening.
TEST_F(SaveTest, TheSavedToneShowsUpAtTheNextOpeningAndLoadsBack)
{
    m_tone = DistinctTone();
    SaveAs("organ");
    EXPECT_TRUE(Entries().isEmpty());
    EXPECT_EQ(NameBox()->text(), QString("organ"));

    m_tone = CTone();
    Choose("organ");
    EXPECT_TRUE(SameTone(m_tone, DistinctTone()));
}

// Enter in the name box saves like the button, then keyboard play is on again.
TEST_F(SaveTest, EnterInTheNameBoxSaves)
{
    m_tone = DistinctTone();
    NameBox()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_host.m_bKeyPlay, 0);
    QTest::keyClicks(NameBox(), "organ");

    QTest::keyClick(NameBox(), Qt::Key_Return);

    EXPECT_EQ(FolderEntries(), QStringList{"organ.Velmoradat"});
    EXPECT_EQ(ReadFile("organ.Velmoradat"), BytesOf(DistinctTone()));
    EXPECT_EQ(m_host.m_bKeyPlay, 1);
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

// The folder takes no new file (read-only, or immutable), but the file itself may be written: Yes
// writes it in place.
TEST_F(SaveTest, AFolderClosedToNewEntriesHasTheFileWrittenInPlace)
{
    WriteFile("pre.Velmoradat", QByteArray(300, 'o'));
    MakeWritableByAnyone(PathOf("pre.Velmoradat").toStdString());
    CloseFolderToNewEntries(Folder().toStdString());
    m_tone = DistinctTone();
    m_prompts.m_answers = {true};
    {
        const CClosedFolderAccess access;
        ASSERT_FALSE(CanCreateIn(Folder().toStdString()));
        SaveAs("pre");
    }
    QFile::setPermissions(Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_EQ(m_prompts.m_questions, std::vector<QString>{QString::fromUtf8(kOverwrite)});
    EXPECT_TRUE(m_prompts.m_messages.empty());
    EXPECT_EQ(ReadFile("pre.Velmoradat"), BytesOf(DistinctTone()));
    EXPECT_EQ(FolderEntries(), QStringList{"pre.Velmoradat"});
}

// A link of the tone's name is written through to its target, keeps being a link, and the target
// keeps its access rights.
TEST_F(SaveTest, ALinkIsWrittenThroughAndStays)
{
    ASSERT_TRUE(QDir(Folder()).mkdir("real"));
    WriteFile("real/x.Velmoradat", QByteArray(300, 'o'));
    std::filesystem::permissions(PathOf("real/x.Velmoradat").toStdString(), std::filesystem::perms(0600));
    ASSERT_TRUE(QFile::link("real/x.Velmoradat", PathOf("x.Velmoradat")));
    m_tone = DistinctTone();
    m_prompts.m_answers = {true};

    SaveAs("x");

    EXPECT_EQ(m_prompts.m_questions, std::vector<QString>{QString::fromUtf8(kOverwrite)});
    EXPECT_TRUE(QFileInfo(PathOf("x.Velmoradat")).isSymLink());
    EXPECT_EQ(QFileInfo(PathOf("x.Velmoradat")).symLinkTarget(), PathOf("real/x.Velmoradat"));
    EXPECT_EQ(ReadFile("real/x.Velmoradat"), BytesOf(DistinctTone()));
    EXPECT_EQ(std::filesystem::status(PathOf("real/x.Velmoradat").toStdString()).permissions(),
              std::filesystem::perms(0600));
    EXPECT_EQ(FolderEntries(), (QStringList{"real", "x.Velmoradat"}));
    EXPECT_EQ(QDir(PathOf("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"x.Velmoradat"});
}
} // namespace
