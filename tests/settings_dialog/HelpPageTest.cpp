#include "HelpPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// The folder of the bundled pages, by where the program's executable is: the build tree's help/
// beside it, else the installed share/velmora/help beside its bin/.
TEST(BundledHelp, IsFoundBesideTheProgramOrInItsInstallation)
{
    QTemporaryDir root;
    const QString strBin = root.path() + "/bin";
    const QString strShared = root.path() + "/share/velmora/help";
    QDir().mkpath(strBin);
    EXPECT_EQ(BundledHelpAddress(strBin), QUrl::fromLocalFile(strBin + "/help").toString());

    QDir().mkpath(strShared);
    EXPECT_EQ(BundledHelpAddress(strBin), QUrl::fromLocalFile(strShared).toString());

    QDir().mkpath(strBin + "/help");
    EXPECT_EQ(BundledHelpAddress(strBin), QUrl::fromLocalFile(strBin + "/help").toString());
}

// A '#' or '?' in the folder's name stays part of the page's path; the version stays the query.
TEST(BundledHelp, KeepsUnusualFolderNamesInThePath)
{
    QTemporaryDir root;
    const QString strBin = root.path() + "/a #1? b";
    QDir().mkpath(strBin + "/help/Velmora");
    const QUrl url = HelpPageUrl(BundledHelpAddress(strBin));
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url.toLocalFile(), strBin + "/help/Velmora/help.html");
    EXPECT_EQ(url.query(), QString("ver=1.0.0.3"));
}

// The build copies the help page next to the program, so the program's own default address opens it.
TEST(BundledHelp, TheBuiltProgramHasItsPage)
{
    const QString strExeDir = QFileInfo(QString::fromUtf8(VELMORA_PROGRAM)).absolutePath();
    const QUrl url = HelpPageUrl(BundledHelpAddress(strExeDir));
    EXPECT_EQ(url.scheme(), QString("file"));
    EXPECT_EQ(url.query(), QString("ver=1.0.0.3"));
    QFile page(url.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << url.toLocalFile().toStdString();
    EXPECT_TRUE(page.readAll().contains("<title>Velmora help</title>"));
}

} // namespace
