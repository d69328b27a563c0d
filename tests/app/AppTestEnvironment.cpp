/*
 * Points the shared settings environment at a temporary user for a test and puts it back
 * afterwards. Store and Stored read and write the store file directly through QSettings, without
 * CVelmoraSettings.
 */
#include "AppTestEnvironment.h"

#include "DataFolder.h"
#include "Globals.h"
#include "SettingsEnvironment.h"

#include <QDir>
#include <QSettings>

CAppTestEnvironment::CAppTestEnvironment(int nProcessors)
{
    QDir().mkpath(Documents());
    QDir().mkpath(Home());
    // This must come before any CVelmoraSettings is built, because the store is chosen when the
    // object is constructed.
    SettingsEnvironment() = {StoreFile(), Documents(), Home(), nProcessors};
    g_nPolyphony = 0;
    SetSampleRate(0);
    g_nThreads = 0;
    g_strDatFolder.clear();
}

CAppTestEnvironment::~CAppTestEnvironment()
{
    // Back to the defaults: empty paths and 0 processors mean "ask the system".
    SettingsEnvironment() = {};
}

void CAppTestEnvironment::Store(const std::vector<std::pair<const char*, QVariant>>& values) const
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    store.beginGroup("Settings");
    for (const auto& [pszKey, value] : values)
        store.setValue(pszKey, value);
}

QVariant CAppTestEnvironment::Stored(const char* pszKey) const
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    store.beginGroup("Settings");
    return store.value(pszKey);
}
