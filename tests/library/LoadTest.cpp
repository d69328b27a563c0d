#include "LibraryFixture.h"

#include "DataFolder.h"
#include "RadioGroup.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <functional>

namespace
{

constexpr char kCannotOpen[] = "ファイルを開けません";
constexpr char kReadWriteError[] = "ファイル読み書き中にエラーが発生しました。";

using LoadTest = LibraryTest;

// The controls that show the algorithm and the Main waveform.
int ShownAlgorithm(const CVelmoraDialog& page)
{
    return page.Controls().RadioGroup(1065)->SelectedIndex();
}

TEST_F(LoadTest, ChoosingAFileLoadsItsToneRefreshesTheControlsAndAsksForAPreview)
{
    const CTone stored = DistinctTone();
    WriteToneFile("Lead.VELMORADAT", stored);
    NameBox()->setText("typed");

    Choose("Lead");

    EXPECT_TRUE(SameTone(m_tone, stored));
    EXPECT_EQ(ShownAlgorithm(*m_pPage), stored.m_nAlgorithm);
    EXPECT_EQ(m_pPage->Controls().Edit(1054)->text().toDouble(), 37.0); // Pitch box, cents
    EXPECT_GE(TakePreviews(), 1);
    EXPECT_EQ(Selected(), QString("Lead"));
    EXPECT_EQ(NameBox()->text(), QString("typed")); // loading leaves the name box alone
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

TEST_F(LoadTest, AFileNamedJustTheExtensionIsAnEmptyEntryThatLoads)
{
    const CTone stored = DistinctTone();
    WriteToneFile(".Velmoradat", stored);
    ASSERT_EQ(OpenList(), (QStringList{"", "*RESET*"}));

    Choose("");

    EXPECT_TRUE(SameTone(m_tone, stored));
    EXPECT_EQ(Selected(), QString(""));
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

TEST_F(LoadTest, ResetRestoresTheDefaultToneAndLeavesNoSelection)
{
    WriteToneFile("bass.Velmoradat", DistinctTone());
    Choose("bass");
    ASSERT_FALSE(SameTone(m_tone, CTone()));
    TakePreviews();

    Choose("*RESET*");

    EXPECT_TRUE(SameTone(m_tone, CTone()));
    EXPECT_EQ(ShownAlgorithm(*m_pPage), 0);
    EXPECT_EQ(m_pPage->Controls().Edit(1054)->text().toDouble(), 0.0);
    EXPECT_GE(TakePreviews(), 1);
    EXPECT_FALSE(Selected());
    EXPECT_EQ(LoadList()->currentText(), QString());
    EXPECT_TRUE(m_prompts.m_messages.empty());
}

// Only the exact text "*RESET*" resets; a tone file that is listed as "*reset*" loads.
TEST_F(LoadTest, AFileThatLooksLikeResetInOtherLetterCaseLoads)
{
    const CTone stored = DistinctTone();
    WriteToneFile("*reset*.Velmoradat", stored);
    Choose("*reset*");
    EXPECT_TRUE(SameTone(m_tone, stored));
    EXPECT_EQ(Selected(), QString("*reset*"));
}

// An entry always stands for its name followed by the extension: x.Velmoradat, the entry of the file
// x.Velmoradat.Velmoradat, is not the file x.Velmoradat (the entry x).
TEST_F(LoadTest, AnEntryEndingWithTheExtensionLoadsItsOwnFile)
{
    const CTone doubled = DistinctTone();
    WriteToneFile("x.Velmoradat.Velmoradat", doubled);
    CTone single;
    single.m_nAlgorithm = 4;
    WriteToneFile("x.Velmoradat", single);
    ASSERT_EQ(OpenList(), (QStringList{"*RESET*", "x", "x.Velmoradat"}));

    Choose("x.Velmoradat");
    EXPECT_TRUE(SameTone(m_tone, doubled));
    Choose("x");
    EXPECT_TRUE(SameTone(m_tone, single));
}

struct FailCase
{
    const char* m_pszName;
    const char* m_pszEntry;
    std::function<void(const QString& strFolder)> m_spoil; // done after the list was built, before the choice
    const char* m_pszMessage;
};

void PrintTo(const FailCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class LoadFailure : public LibraryTest, public testing::WithParamInterface<FailCase>
{
protected:
    void Spoil(const FailCase& c) { c.m_spoil(Folder()); }
};

// A file that cannot be read shows its message; the edited tone stays as it was and the entry stays
// selected.
TEST_P(LoadFailure, ShowsTheMessageAndKeepsTheTone)
{
    const FailCase& c = GetParam();
    QByteArray good;
    WriteToneFile("good.Velmoradat", DistinctTone());
    good = ReadFile("good.Velmoradat");
    WriteFile("short.Velmoradat", good.left(256));
    WriteFile("empty.Velmoradat", {});
    ASSERT_TRUE(QDir(Folder()).mkdir("y.Velmoradat"));
    CTone before;
    before.m_nAlgorithm = 3;
    before.m_dVolume = 0.75;
    m_tone = before;
    TakePreviews();

    Choose(c.m_pszEntry, [&] { Spoil(c); });

    EXPECT_EQ(m_prompts.m_messages, std::vector<QString>{QString::fromUtf8(c.m_pszMessage)});
    EXPECT_TRUE(SameTone(m_tone, before));
    EXPECT_EQ(Selected(), QString(c.m_pszEntry));
    EXPECT_EQ(TakePreviews(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailure,
    testing::Values(FailCase{"SubFolder", "y", [](const QString&) {}, kCannotOpen},
                    FailCase{"RemovedSinceListed", "good",
                             [](const QString& strFolder) { QFile::remove(strFolder + "/good.Velmoradat"); },
                             kCannotOpen},
                    FailCase{"FolderGone", "good", [](const QString&) { g_strDatFolder += "-gone"; },
                             kCannotOpen},
                    FailCase{"CutShort", "short", [](const QString&) {}, kReadWriteError},
                    FailCase{"Empty", "empty", [](const QString&) {}, kReadWriteError}),
    [](const testing::TestParamInfo<FailCase>& param) { return std::string(param.param.m_pszName); });

} // namespace
