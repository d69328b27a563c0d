#pragma once

#include <QString>

// Where the settings store, the documents folder and the processor count come from. Every field left
// at its default means "ask the system"; tests point them at a temporary folder or a made-up machine
// before anything reads the settings.
struct CSettingsEnvironment
{
    // An ini file that stands in for the per-user store ("Tessaline"/"Velmora": the registry key
    // HKEY_CURRENT_USER\Software\Tessaline\Velmora on Windows, ~/.config/Tessaline/Velmora.conf on
    // Linux). Empty: the per-user store.
    QString m_strStoreFile;
    // The user's documents folder and home folder. Empty: as the system reports them.
    QString m_strDocumentsFolder;
    QString m_strHomeFolder;
    // Processors configured on the machine. 0: count them.
    int m_nProcessors = 0;
};

// The environment in force for the whole program (one per process).
CSettingsEnvironment& SettingsEnvironment();
