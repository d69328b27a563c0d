#pragma once

#include "DigitalSettingDialog.h"
#include "ScriptedPrompts.h"
#include "VelmoraApp.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CFrameDialog;

// A made-up user: the settings store, the documents folder and the home folder in a temporary
// folder, the data folder in force its Documents/Velmora, the underrun count 0, and the user's
// answers scripted.
class SettingsTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString Root() const { return m_root.path(); }
    QString StoreFile() const { return Root() + "/config/Tessaline/Velmora.conf"; }
    QString DataFolder() const { return Root() + "/Documents/Velmora"; }

    // Writes values into section "Settings" of the store, as an earlier run would have.
    void Store(const std::vector<std::pair<const char*, QVariant>>& values) const;
    // The value stored under pszKey in section "Settings"; invalid when none is.
    QVariant Stored(const char* pszKey) const;
    // Every key of section "Settings".
    QStringList StoredKeys() const;
    // Creates an empty file (and its folder).
    static void Touch(const QString& strPath);

    // A settings dialog built now, shown.
    std::unique_ptr<CDigitalSettingDialog> Open();
    // The user clicks button nId of dialog.
    static void Click(const CDigitalSettingDialog& dialog, int nId);

    // What happened in a program life driven by RunProgram.
    struct ProgramRun
    {
        bool m_bDialogRan = false;
        int m_nDialogResult = -1; // QDialog::Accepted or Rejected
        bool m_bWindowOpenAfterDialog = false;
        int m_bDeleteSettings = 0; // the application's flag when the program ended
    };
    // An offline device pulled only on demand (no clock), as the program runs it in these tests.
    static SoundDeviceFactory OnDemandOfflineFactory();

    // Runs the whole program on an offline device: once the main window shows, the user clicks
    // Setting... and inDialog plays the user's part in the settings dialog, which it must close. When
    // the main window is still open afterwards, afterDialog (if given) runs with it and the window is
    // then cancelled. A window that has not closed 20 s after that fails the test.
    // deviceFactory, if given, makes the devices instead of a fresh offline device.
    ProgramRun RunProgram(const std::function<void(CDigitalSettingDialog&)>& inDialog,
                          const std::function<void(CFrameDialog&)>& afterDialog = {},
                          SoundDeviceFactory deviceFactory = {});

    QTemporaryDir m_root;
    CScriptedPrompts m_prompts;
    CVelmoraApp m_app{SoundDeviceFactory{}};
};
