#include "VelmoraSettings.h"

#include "SettingsEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace
{

std::unique_ptr<QSettings> OpenStore()
{
    const QString& strFile = SettingsEnvironment().m_strStoreFile;
    std::unique_ptr<QSettings> pStore =
        strFile.isEmpty() ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                        kSettingsOrganization, kSettingsApplication)
                          : std::make_unique<QSettings>(strFile, QSettings::IniFormat);
    // Only the program's own values count, never organisation-wide or system-wide ones.
    pStore->setFallbacksEnabled(false);
    return pStore;
}

#ifdef _WIN32
// Clearing leaves the empty key Software\Tessaline\Velmora behind; remove it, and Software\Tessaline
// too when no other program of the organisation keeps anything there.
void RemoveRegistryKeys()
{
    QSettings organization(QStringLiteral("HKEY_CURRENT_USER\\Software\\") + kSettingsOrganization,
                           QSettings::NativeFormat);
    organization.remove(kSettingsApplication);
    organization.sync();
    if (!organization.allKeys().isEmpty() || !organization.childGroups().isEmpty())
        return;
    QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
    software.remove(kSettingsOrganization);
}
#endif

// The store is a file, normally in a folder of the organisation's name: remove the file, then that
// folder when it is empty (QDir::rmdir fails on a folder that is not).
void RemoveStoreFile(const QString& strFile)
{
    QFile::remove(strFile);
    const QFileInfo folder(QFileInfo(strFile).absolutePath());
    if (folder.fileName() == QLatin1String(kSettingsOrganization))
        QDir().rmdir(folder.absoluteFilePath());
}

} // namespace

CVelmoraSettings::CVelmoraSettings() : m_pStore(OpenStore())
{
    m_pStore->beginGroup(kSettingsSection);
}

CVelmoraSettings::~CVelmoraSettings() = default;

int CVelmoraSettings::GetProfileInt(const char* pszKey, int nDefault) const
{
    bool bOk = false;
    const int nValue = m_pStore->value(pszKey).toInt(&bOk);
    return bOk ? nValue : nDefault;
}

QString CVelmoraSettings::GetProfileString(const char* pszKey, const QString& strDefault) const
{
    return m_pStore->contains(pszKey) ? m_pStore->value(pszKey).toString() : strDefault;
}

void CVelmoraSettings::WriteProfileInt(const char* pszKey, int nValue)
{
    m_pStore->setValue(pszKey, nValue);
    m_pStore->sync();
}

void CVelmoraSettings::WriteProfileString(const char* pszKey, const QString& strValue)
{
    m_pStore->setValue(pszKey, strValue);
    m_pStore->sync();
}

void CVelmoraSettings::Unregister()
{
    std::unique_ptr<QSettings> pStore = OpenStore();
    pStore->clear();
    pStore->sync();
#ifdef _WIN32
    if (pStore->format() == QSettings::NativeFormat)
    {
        pStore.reset();
        RemoveRegistryKeys();
        return;
    }
#endif
    const QString strFile = pStore->fileName();
    pStore.reset();
    RemoveStoreFile(strFile);
}
