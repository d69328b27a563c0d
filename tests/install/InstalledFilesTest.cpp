// The program's code against the files an installation puts in place (the staged install of the
// fixture, VELMORA_STAGE, prefix /usr): the desktop file name it announces, the theme icon it asks
// for and the help folder it computes must name files that are really installed.

#include "DesktopIdentity.h"
#include "HelpPage.h"
#include "VelmoraIcons.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace
{
const QString kUsr = QStringLiteral(VELMORA_STAGE "/usr");

// The hicolor theme's index as a desktop has it (from the hicolor-icon-theme package), reduced to
// the folder the program installs into, so that the test needs nothing outside its own files.
constexpr char kHicolorIndex[] = "[Icon Theme]\n"
                                 "Name=Hicolor\n"
                                 "Directories=scalable/apps\n"
                                 "\n"
                                 "[scalable/apps]\n"
                                 "Size=128\n"
                                 "MinSize=8\n"
                                 "MaxSize=512\n"
                                 "Type=Scalable\n"
                                 "Context=Applications\n";

// Points Qt's icon theme at `searchPaths` (hicolor) for the life of the object.
class CThemeSearch
{
public:
    explicit CThemeSearch(const QStringList& searchPaths) : m_oldPaths(QIcon::themeSearchPaths())
    {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
    ~CThemeSearch() { QIcon::setThemeSearchPaths(m_oldPaths); }

private:
    QStringList m_oldPaths;
};

TEST(InstalledFiles, WindowAnnouncesTheInstalledDesktopEntry)
{
    AnnounceDesktopEntry();
    const QString strName = QGuiApplication::desktopFileName();
    ASSERT_FALSE(strName.isEmpty());
    EXPECT_FALSE(strName.endsWith(QStringLiteral(".desktop")));
    EXPECT_TRUE(QFile::exists(kUsr + "/share/applications/" + strName + ".desktop")) << strName.toStdString();
    EXPECT_TRUE(QFile::exists(kUsr + "/share/metainfo/" + strName + ".metainfo.xml"));
}

TEST(InstalledFiles, WindowIconComesFromTheInstalledThemeIcon)
{
    QTemporaryDir themeIndex;
    ASSERT_TRUE(QDir(themeIndex.path()).mkpath(QStringLiteral("hicolor")));
    QFile index(themeIndex.filePath(QStringLiteral("hicolor/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(kHicolorIndex);
    index.close();

    AnnounceDesktopEntry();
    const QString strId = QGuiApplication::desktopFileName();
    const CThemeSearch search({themeIndex.path(), kUsr + "/share/icons"});
    const QIcon icon = VelmoraAppIcon();
    EXPECT_EQ(icon.name().toStdString(), strId.toStdString());
    EXPECT_FALSE(icon.pixmap(48, 48).isNull());
}

TEST(InstalledFiles, WindowIconFallsBackToTheBundledIconWithoutTheTheme)
{
    QTemporaryDir empty;
    const CThemeSearch search({empty.path()});
    const QIcon icon = VelmoraAppIcon();
    EXPECT_TRUE(icon.name().isEmpty());
    EXPECT_FALSE(icon.pixmap(32, 32).isNull());
}

TEST(InstalledFiles, InstalledProgramFindsTheInstalledHelpPage)
{
    const QUrl address(BundledHelpAddress(kUsr + "/bin"));
    ASSERT_TRUE(address.isLocalFile()) << address.toString().toStdString();
    EXPECT_EQ(QDir::cleanPath(address.toLocalFile()), QDir::cleanPath(kUsr + "/share/velmora/help"));
    EXPECT_TRUE(QFile::exists(address.toLocalFile() + "/Velmora/help.html"));
}
} // namespace
