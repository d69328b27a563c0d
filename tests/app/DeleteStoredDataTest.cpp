/*
 * Tests DeleteStoredData for a temporary user. Each test stores settings and loads them, so the
 * default tone folder exists, then fills that folder with files. It then checks which files,
 * folders and store entries are left. The extension is matched only at the end of a name and
 * without regard to letter case.
 */
#include "AppTestEnvironment.h"

#include "DataFolder.h"
#include "DeleteStoredData.h"
#include "Globals.h"
#include "LoadSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace
{

void MakeFile(const QString& strPath)
{
    QFile file(strPath);
    // An ASSERT in a void helper ends only the helper; the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << strPath.toStdString();
    file.write("x");
}

// A start has stored settings and made the default folder; the folder holds the given files.
class DeleteStoredDataTest : public testing::Test
{
protected:
    void StartWith(const QStringList& files)
    {
        m_environment.Store({{"Polyphony", 8}, {"Split", 1}});
        // LoadSettings fills g_strDatFolder and creates the default folder, so the files below
        // have somewhere to go.
        LoadSettings();
        m_strFolder = QString::fromStdString(g_strDatFolder);
        for (const QString& strName : files)
            MakeFile(m_strFolder + "/" + strName);
    }

    QStringList FolderEntries() const
    {
        // Sorted by name, so the comparison with a literal list does not depend on the order of
        // the directory.
        return QDir(m_strFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    CAppTestEnvironment m_environment;
    QString m_strFolder;
};

TEST_F(DeleteStoredDataTest, ToneFilesGoOtherFilesAndTheFolderStay)
{
    StartWith({"a.Velmoradat", "B.VELMORADAT", "notes.txt"});

    DeleteStoredData();

    EXPECT_EQ(FolderEntries(), QStringList{"notes.txt"});
    EXPECT_FALSE(QFileInfo::exists(m_environment.StoreFile()));
    EXPECT_FALSE(QFileInfo::exists(m_environment.StoreFolder()));
}

TEST_F(DeleteStoredDataTest, AFolderOfToneFilesOnlyIsRemoved)
{
    StartWith({"a.Velmoradat", "B.VELMORADAT"});

    DeleteStoredData();

    EXPECT_FALSE(QFileInfo::exists(m_strFolder));
    EXPECT_FALSE(QFileInfo::exists(m_environment.StoreFile()));
    EXPECT_FALSE(QFileInfo::exists(m_environment.StoreFolder()));
}

TEST_F(DeleteStoredDataTest, OnlyNamesEndingInTheExtensionAreDeleted)
{
    StartWith({"Velmoradat", "a.Velmoradat.bak", "x.velmoradat"});

    DeleteStoredData();

    // x.velmoradat is gone as well. A bare name equal to the extension, with no dot, and a name
    // with a further suffix both stay.
    EXPECT_EQ(FolderEntries(), (QStringList{"Velmoradat", "a.Velmoradat.bak"}));
}

TEST_F(DeleteStoredDataTest, AnotherProgramOfTheOrganisationKeepsItsFolder)
{
    StartWith({});
    // A second file in the organisation's folder keeps that folder from being removed.
    MakeFile(m_environment.StoreFolder() + "/Other.conf");

    DeleteStoredData();

    EXPECT_FALSE(QFileInfo::exists(m_environment.StoreFile()));
    EXPECT_TRUE(QFileInfo::exists(m_environment.StoreFolder() + "/Other.conf"));
}

TEST_F(DeleteStoredDataTest, TheNextStartRunsWithTheDefaultsAndMakesTheFolderAgain)
{
    StartWith({"a.Velmoradat"});
    DeleteStoredData();
    ASSERT_FALSE(QFileInfo::exists(m_strFolder));

    LoadSettings();

    // 4 is the default polyphony; the stored 8 went away with the store.
    EXPECT_EQ(g_nPolyphony, 4);
    EXPECT_EQ(QString::fromStdString(g_strDatFolder), m_strFolder);
    EXPECT_TRUE(QFileInfo(m_strFolder).isDir());
}

// Only the folder in force is cleaned: tone files in the default folder stay when another is in force.
TEST_F(DeleteStoredDataTest, OnlyTheFolderInForceIsCleaned)
{
    StartWith({"a.Velmoradat"});
    const QString strOther = m_environment.Root() + "/Chosen";
    QDir().mkpath(strOther);
    MakeFile(strOther + "/b.Velmoradat");
    // The folder in force is moved elsewhere after loading, so only that folder is cleaned.
    g_strDatFolder = strOther.toStdString();

    DeleteStoredData();

    // This folder held only tone files, so it goes entirely.
    EXPECT_FALSE(QFileInfo::exists(strOther));
    EXPECT_TRUE(QFileInfo::exists(m_strFolder + "/a.Velmoradat"));
}

} // namespace
