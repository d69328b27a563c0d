/*
 * Tests CVelmoraSettings in two ways. One uses the platform's per-user store, moved into a
 * temporary folder; the other uses the ini file set up by the test environment. The checks cover
 * the layout on disk, values reading back as written, and defaults for missing or unreadable
 * values.
 */
#include "AppTestEnvironment.h"

#include "SettingsEnvironment.h"
#include "VelmoraSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Moves the per-user store's folder for as long as it lives.
class CNativeStorePath
{
public:
    explicit CNativeStorePath(const QString& strPath)
    {
        // QSettings::setPath changes, for the whole process, where every later native user-scope
        // store is found.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, strPath);
    }
    ~CNativeStorePath()
    {
        // Restores the generic config folder, so later tests see the usual location again.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
};

// The per-user store of this platform, moved into a temporary folder for the test: the program's
// values land in the file Tessaline/Velmora.conf (~/.config/Tessaline/Velmora.conf normally), section
// Settings, and removing them takes the now empty Tessaline folder along.
TEST(VelmoraSettingsStore, ThePerUserStoreIsTessalineVelmoraSectionSettings)
{
#ifdef _WIN32
    GTEST_SKIP() << "the per-user store is the registry here";
#endif
    QTemporaryDir root;
    // An empty store file makes CVelmoraSettings open the native store rather than an ini file.
    SettingsEnvironment() = {};
    const CNativeStorePath storePath(root.path());
    const QString strFile = root.path() + "/Tessaline/Velmora.conf";

    // A temporary object, destroyed at the end of this statement, so none is open when Unregister
    // runs.
    CVelmoraSettings().WriteProfileInt(kSettingSplit, 1);

    QFile file(strFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared as nonempty lines, so a trailing newline does not matter.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"[Settings]", "Split=1"}));
    file.close();

    CVelmoraSettings::Unregister();

    EXPECT_FALSE(QFileInfo::exists(strFile));
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/Tessaline"));
    // Only the organisation's folder goes; the root it sits in stays.
    EXPECT_TRUE(QFileInfo::exists(root.path()));
}

TEST(VelmoraSettingsStore, ValuesReadBackAsWritten)
{
    CAppTestEnvironment environment;
    {
        CVelmoraSettings settings;
        settings.WriteProfileInt(kSettingThreads, -7);
        settings.WriteProfileString(kSettingDatFolder, QString::fromUtf8("/tmp/音色 folder"));
    }
    const CVelmoraSettings settings;

    EXPECT_EQ(settings.GetProfileInt(kSettingThreads, 1), -7);
    EXPECT_EQ(settings.GetProfileString(kSettingDatFolder, "x"), QString::fromUtf8("/tmp/音色 folder"));
    EXPECT_EQ(environment.Stored(kSettingThreads).toInt(), -7);
}

TEST(VelmoraSettingsStore, MissingOrUnreadableValuesGiveTheDefault)
{
    CAppTestEnvironment environment;
    // Text that toInt cannot read falls back to the default, just as a missing key does.
    environment.Store({{"Polyphony", "many"}});
    const CVelmoraSettings settings;

    EXPECT_EQ(settings.GetProfileInt(kSettingPolyphony, 4), 4);
    EXPECT_EQ(settings.GetProfileInt(kSettingSplit, 0), 0);
    EXPECT_EQ(settings.GetProfileString(kSettingDatFolder, "default"), "default");
}

} // namespace
