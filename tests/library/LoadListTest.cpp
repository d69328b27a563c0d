#include "LibraryFixture.h"

#include "DataFolder.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QStyledItemDelegate>

namespace
{

using LoadListTest = LibraryTest;

TEST_F(LoadListTest, AnEmptyFolderListsOnlyReset)
{
    EXPECT_EQ(OpenList(), QStringList{"*RESET*"});
    EXPECT_FALSE(Selected());
}

TEST_F(LoadListTest, AMissingFolderListsOnlyReset)
{
    g_strDatFolder = (Folder() + "/missing").toStdString();
    EXPECT_EQ(OpenList(), QStringList{"*RESET*"});
}

// Every entry whose name ends with the extension in any letter case, files and folders alike, with
// the extension cut off; sorted without regard to case, with "*RESET*" sorted in.
TEST_F(LoadListTest, ListsTheEntriesEndingWithTheExtensionSortedWithReset)
{
    for (const char* pszFile : {"bass.Velmoradat", "Lead.VELMORADAT", "x.Velmoradatx", "notes.txt",
                                "Velmoradat", ".Velmoradat", "apple.velmoradat", "_pad.Velmoradat"})
        WriteFile(pszFile, "x");
    ASSERT_TRUE(QDir(Folder()).mkdir("y.Velmoradat"));
    ASSERT_TRUE(QDir(Folder()).mkdir("z.txt"));

    EXPECT_EQ(OpenList(), (QStringList{"", "*RESET*", "_pad", "apple", "bass", "Lead", "y"}));
    EXPECT_FALSE(Selected());
}

// Files added or removed outside the program show up at the next opening: nothing is cached.
TEST_F(LoadListTest, EveryOpeningListsTheFolderAfresh)
{
    WriteFile("bass.Velmoradat", "x");
    ASSERT_EQ(OpenList(), (QStringList{"*RESET*", "bass"}));
    WriteFile("organ.Velmoradat", "x");
    ASSERT_TRUE(QFile::remove(PathOf("bass.Velmoradat")));
    EXPECT_EQ(OpenList(), (QStringList{"*RESET*", "organ"}));
}

// The list follows the folder in force at the moment it opens.
TEST_F(LoadListTest, FollowsAChangedDataFolder)
{
    WriteFile("bass.Velmoradat", "x");
    ASSERT_TRUE(QDir(Folder()).mkdir("other"));
    WriteFile("other/lead.Velmoradat", "x");
    g_strDatFolder = (Folder() + "/other").toStdString();
    EXPECT_EQ(OpenList(), (QStringList{"*RESET*", "lead"}));
}

struct KeptCase
{
    const char* m_pszName;
    const char* m_pszChosen;  // the entry chosen before the list opens again
    const char* m_pszRenamed; // the chosen file's new name meanwhile, or nullptr to delete it
    std::optional<QString> m_selected;
};

void PrintTo(const KeptCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class SelectionAcrossOpenings : public LibraryTest, public testing::WithParamInterface<KeptCase>
{
};

TEST_P(SelectionAcrossOpenings, IsKeptWhileTheFileIsThere)
{
    const KeptCase& c = GetParam();
    WriteToneFile("bass.Velmoradat", DistinctTone());
    WriteToneFile("lead.Velmoradat", DistinctTone());
    WriteToneFile(".Velmoradat", DistinctTone());
    Choose(c.m_pszChosen);
    ASSERT_EQ(Selected(), QString(c.m_pszChosen));
    const QString strFile = QString(c.m_pszChosen) + ".Velmoradat";
    if (c.m_pszRenamed == nullptr)
    {
        ASSERT_TRUE(QFile::remove(PathOf(strFile)));
    }
    else if (strFile != c.m_pszRenamed)
    {
        ASSERT_TRUE(QFile::rename(PathOf(strFile), PathOf(c.m_pszRenamed)));
    }

    OpenList();
    EXPECT_EQ(Selected(), c.m_selected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionAcrossOpenings,
                         testing::Values(KeptCase{"SameName", "lead", "lead.Velmoradat", QString("lead")},
                                         KeptCase{"OtherLetterCase", "lead", "LEAD.velmoradat",
                                                  QString("LEAD")},
                                         KeptCase{"EmptyName", "", ".VELMORADAT", QString("")},
                                         KeptCase{"Deleted", "lead", nullptr, std::nullopt},
                                         KeptCase{"RenamedAway", "bass", "bass2.Velmoradat", std::nullopt}),
                         [](const testing::TestParamInfo<KeptCase>& param)
                         { return std::string(param.param.m_pszName); });

// With nothing selected, the entry of a file named just ".Velmoradat" is not taken for the
// remembered (empty) selection.
TEST_F(LoadListTest, NothingSelectedStaysNothingSelected)
{
    WriteFile(".Velmoradat", "x");
    OpenList();
    EXPECT_FALSE(Selected());
    OpenList();
    EXPECT_FALSE(Selected());
}

// The entry the main window put back for the tab is matched like any remembered selection.
TEST_F(LoadListTest, ARestoredEntryIsSelectedAgainWhenItsFileIsThere)
{
    WriteFile("Piano.Velmoradat", "x");
    m_pPage->RestoreToneNames({"piano", "name"});
    EXPECT_EQ(OpenList(), (QStringList{"*RESET*", "Piano"}));
    EXPECT_EQ(Selected(), QString("Piano"));
    EXPECT_EQ(NameBox()->text(), QString("name"));
}

// A choice arriving while the list is being rebuilt (here: as each entry is added) does nothing.
TEST_F(LoadListTest, AChoiceDuringARebuildDoesNothing)
{
    WriteToneFile("bass.Velmoradat", DistinctTone());
    const CTone before = m_tone;
    int nChoices = 0;
    const QMetaObject::Connection connection =
        QObject::connect(LoadList()->model(), &QAbstractItemModel::rowsInserted, LoadList(),
                         [&](const QModelIndex&, int nFirst, int)
                         {
                             ASSERT_EQ(m_pPage->m_bFillingLoadList, 1);
                             LoadList()->setCurrentIndex(nFirst);
                             emit LoadList()->activated(nFirst);
                             ++nChoices;
                         });
    OpenList();
    QObject::disconnect(connection);

    EXPECT_EQ(nChoices, 2);
    EXPECT_EQ(m_pPage->m_bFillingLoadList, 0);
    EXPECT_TRUE(SameTone(m_tone, before));
    EXPECT_TRUE(m_prompts.m_messages.empty());
    EXPECT_EQ(TakePreviews(), 0);
    EXPECT_FALSE(Selected());
}

// A 240-character name: the open list stays within the page, the entry is drawn shortened in the
// middle with the whole name as its tooltip, and choosing it loads the file of the whole name.
TEST_F(LoadListTest, ALongNameIsShortenedAndTheListStaysWithinThePage)
{
    const QString strLong = QString(120, QChar('a')) + QString(120, QChar('z'));
    WriteToneFile(strLong + ".Velmoradat", DistinctTone());
    WriteFile("bass.Velmoradat", "x");
    QAbstractItemView* pView = LoadList()->view();
    const int nFullWidth = pView->fontMetrics().horizontalAdvance(strLong);
    ASSERT_GT(nFullWidth, m_pPage->width()) << "the name must not fit the page for this test";

    Choose(strLong,
           [&]
           {
               QWidget* pPopup = pView->window();
               ASSERT_TRUE(pPopup->isVisible());
               const QRect page(m_pPage->mapToGlobal(QPoint(0, 0)), m_pPage->size());
               EXPECT_LE(pPopup->width(), page.width());
               EXPECT_GE(pPopup->geometry().left(), page.left());
               EXPECT_LE(pPopup->geometry().right(), page.right());

               const int nIndex = LoadList()->findText(strLong);
               ASSERT_GE(nIndex, 0);
               EXPECT_EQ(LoadList()->itemData(nIndex, Qt::ToolTipRole).toString(), strLong);
               EXPECT_EQ(pView->textElideMode(), Qt::ElideMiddle);
               EXPECT_NE(qobject_cast<QStyledItemDelegate*>(pView->itemDelegate()), nullptr);
               EXPECT_LT(pView->visualRect(pView->model()->index(nIndex, 0)).width(), nFullWidth);
           });

    EXPECT_EQ(Selected(), strLong);
    EXPECT_TRUE(SameTone(m_tone, DistinctTone()));
}
} // namespace
