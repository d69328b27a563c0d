#include "AppTestEnvironment.h"

#include "DataFolder.h"
#include "Globals.h"
#include "LoadSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>

namespace
{

// The stored numbers and the machine's processor count against the globals a start runs with.
struct NumbersCase
{
    const char* m_pszName;
    std::vector<std::pair<const char*, QVariant>> m_stored;
    int m_nProcessors;
    int m_nPolyphony;
    int m_nSampleRate;
    int m_nThreads;
};

void PrintTo(const NumbersCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class LoadSettingsNumbers : public testing::TestWithParam<NumbersCase>
{
};

TEST_P(LoadSettingsNumbers, GlobalsFollowTheStartUpRules)
{
    const NumbersCase& c = GetParam();
    CAppTestEnvironment environment(c.m_nProcessors);
    environment.Store(c.m_stored);

    LoadSettings();

    EXPECT_EQ(g_nPolyphony, c.m_nPolyphony);
    EXPECT_EQ(g_nSampleRate, c.m_nSampleRate);
    EXPECT_EQ(g_dSampleRate, static_cast<double>(c.m_nSampleRate));
    EXPECT_EQ(g_nThreads, c.m_nThreads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsNumbers,
    testing::Values(NumbersCase{"NothingStored", {}, 4, 4, 22050, 1},
                    NumbersCase{"PolyphonyZero", {{"Polyphony", 0}}, 4, 1, 22050, 1},
                    NumbersCase{"PolyphonyNegative", {{"Polyphony", -3}}, 4, 1, 22050, 1},
                    NumbersCase{"PolyphonySixteen", {{"Polyphony", 16}}, 4, 16, 22050, 1},
                    NumbersCase{"PolyphonyEight", {{"Polyphony", 8}}, 4, 8, 22050, 1},
                    NumbersCase{"SampleFreqOne", {{"SampleFreq", 1}}, 4, 4, 44100, 1},
                    NumbersCase{"SampleFreqTwo", {{"SampleFreq", 2}}, 4, 4, 22050, 1},
                    NumbersCase{"SampleFreqNoButton", {{"SampleFreq", -1}}, 4, 4, 22050, 1},
                    NumbersCase{"ThreadsTwoOnFour", {{"Threads", 2}}, 4, 4, 22050, 2},
                    NumbersCase{"ThreadsTwoOnTwo", {{"Threads", 2}}, 2, 4, 22050, 1},
                    NumbersCase{"ThreadsTwoOnOne", {{"Threads", 2}}, 1, 4, 22050, 1},
                    NumbersCase{"ThreadsThreeOnFour", {{"Threads", 3}}, 4, 4, 22050, 3},
                    NumbersCase{"ThreadsTwoOnThree", {{"Threads", 2}}, 3, 4, 22050, 2},
                    NumbersCase{"ThreadsNoButtonOnFour", {{"Threads", 0}}, 4, 4, 22050, 0},
                    NumbersCase{
                        "AllAtOnce", {{"Polyphony", 8}, {"SampleFreq", 1}, {"Threads", 2}}, 8, 8, 44100, 2}),
    [](const testing::TestParamInfo<NumbersCase>& param) { return std::string(param.param.m_pszName); });

bool IsFolder(const QString& strPath)
{
    return QFileInfo(strPath).isDir();
}

TEST(LoadSettingsFolder, NothingStoredUsesAndCreatesTheDocumentsVelmoraFolder)
{
    CAppTestEnvironment environment;
    const QString strExpected = QDir::toNativeSeparators(environment.Documents() + "/Velmora");

    LoadSettings();

    EXPECT_EQ(QString::fromStdString(g_strDatFolder), strExpected);
    EXPECT_EQ(DefaultDatFolder(), strExpected);
    EXPECT_TRUE(IsFolder(strExpected));
}

TEST(LoadSettingsFolder, AnExistingDefaultFolderIsKeptWithItsFiles)
{
    CAppTestEnvironment environment;
    const QString strFolder = environment.Documents() + "/Velmora";
    QDir().mkpath(strFolder);
    QFile file(strFolder + "/kept.Velmoradat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    LoadSettings();

    EXPECT_TRUE(QFileInfo::exists(strFolder + "/kept.Velmoradat"));
}

// The default path in other letters is the default folder as far as the program is concerned. Where
// the file system tells letter cases apart (Linux) it names another folder: the folder in force, the
// one the tone library will use, is the one created, and the default spelling is not.
TEST(LoadSettingsFolder, TheDefaultInOtherLetterCaseCreatesTheFolderInForce)
{
    CAppTestEnvironment environment;
    const QString strStored = QDir::toNativeSeparators(environment.Documents() + "/VELMORA");
    environment.Store({{"DatFolder", strStored}});

    LoadSettings();

    EXPECT_EQ(QString::fromStdString(g_strDatFolder), strStored);
    EXPECT_TRUE(IsFolder(strStored));
    if (QFileInfo::exists(environment.Root() + "/DOCUMENTS"))
        GTEST_SKIP() << "the file system ignores letter case";
    EXPECT_FALSE(IsFolder(environment.Documents() + "/Velmora"));
}

// Only the last level is ever created: a parent that differs in letter case does not exist here, so
// nothing is made.
TEST(LoadSettingsFolder, OnlyTheLastLevelIsCreated)
{
    CAppTestEnvironment environment;
    const QString strStored = QDir::toNativeSeparators(environment.Root() + "/DOCUMENTS/Velmora");
    environment.Store({{"DatFolder", strStored}});

    LoadSettings();

    EXPECT_EQ(QString::fromStdString(g_strDatFolder), strStored);
    EXPECT_FALSE(QFileInfo::exists(environment.Root() + "/DOCUMENTS"));
}

TEST(LoadSettingsFolder, AChosenFolderThatDoesNotExistIsUsedButNotCreated)
{
    CAppTestEnvironment environment;
    const QString strStored = environment.Root() + "/Chosen";
    environment.Store({{"DatFolder", strStored}});

    LoadSettings();

    EXPECT_EQ(QString::fromStdString(g_strDatFolder), strStored);
    EXPECT_FALSE(QFileInfo::exists(strStored));
    EXPECT_FALSE(QFileInfo::exists(environment.Documents() + "/Velmora"));
}

TEST(LoadSettingsFolder, AFolderNameOutsideAsciiComesThroughAsUtf8)
{
    CAppTestEnvironment environment;
    const QString strStored = environment.Root() + QString::fromUtf8("/音色");
    environment.Store({{"DatFolder", strStored}});

    LoadSettings();

    EXPECT_EQ(g_strDatFolder, strStored.toUtf8().toStdString());
}

// The documents location is reported but not on disk yet: the default stays there, so the tone
// folder does not move once the desktop creates the documents folder. Nothing is created, since only
// the last level of the default folder ever is.
TEST(LoadSettingsFolder, AReportedDocumentsFolderNotYetMadeStaysTheDefault)
{
    CAppTestEnvironment environment;
    QDir(environment.Documents()).removeRecursively();

    LoadSettings();

    const QString strExpected = QDir::toNativeSeparators(environment.Documents() + "/Velmora");
    EXPECT_EQ(QString::fromStdString(g_strDatFolder), strExpected);
    EXPECT_FALSE(QFileInfo::exists(environment.Documents()));
    EXPECT_FALSE(QFileInfo::exists(environment.Home() + "/Velmora"));
}

TEST(LoadSettingsStore, LoadingWritesNothing)
{
    CAppTestEnvironment environment;

    LoadSettings();

    EXPECT_FALSE(QFileInfo::exists(environment.StoreFile()));
}

} // namespace
