/*
 * Implements SettingsTest, giving each test a fresh temporary root that holds the INI store,
 * Documents and Home. The program's environment, the data folder in force and the underrun counter
 * are set around each test. Store, Stored and StoredKeys each open the INI file anew in group
 * "Settings", so every read sees what the dialog last wrote. RunProgram runs the real application
 * loop, with zero-delay timers queued before InitInstance that click Setting..., play the user in
 * the modal dialog and then cancel the main window. A 20 s guard closes whatever is still open
 * after that.
 */
#include "SettingsFixture.h"

#include "DataFolder.h"
#include "FrameDialog.h"
#include "OfflineDevice.h"
#include "SettingsEnvironment.h"
#include "Underruns.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <QTimer>

void SettingsTest::SetUp()
{
    // Stops the test when the temporary root could not be made.
    ASSERT_TRUE(m_root.isValid());
    QDir().mkpath(Root() + "/Home");
    QDir().mkpath(DataFolder());
    // Points the program's environment at the temporary store file and at the Documents and Home
    // folders.
    SettingsEnvironment() = {StoreFile(), Root() + "/Documents", Root() + "/Home", 4};
    // The folder in force is kept with native separators, the form the tests compare against.
    g_strDatFolder = QDir::toNativeSeparators(DataFolder()).toStdString();
    g_nUnderruns = 0;
}

void SettingsTest::TearDown()
{
    // Cleared so that no later test sees this test's environment.
    SettingsEnvironment() = {};
    g_strDatFolder.clear();
    g_nUnderruns = 0;
}

void SettingsTest::Store(const std::vector<std::pair<const char*, QVariant>>& values) const
{
    // QSettings writes its changes out at latest when store is destroyed at the end of the
    // function.
    QSettings store(StoreFile(), QSettings::IniFormat);
    store.beginGroup("Settings");
    for (const auto& [pszKey, value] : values)
        store.setValue(pszKey, value);
}

QVariant SettingsTest::Stored(const char* pszKey) const
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    store.beginGroup("Settings");
    return store.value(pszKey);
}

QStringList SettingsTest::StoredKeys() const
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    store.beginGroup("Settings");
    QStringList keys = store.childKeys();
    // Sorted so that comparisons do not depend on the file's order.
    keys.sort();
    return keys;
}

void SettingsTest::Touch(const QString& strPath)
{
    // Creates the parent folder first; opening with WriteOnly then creates an empty file, closed
    // when file goes out of scope.
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << strPath.toStdString();
}

std::unique_ptr<CDigitalSettingDialog> SettingsTest::Open()
{
    // Built on the fixture's m_app. It is shown, and events are processed so that the showing has
    // finished before the test goes on.
    auto pDialog = std::make_unique<CDigitalSettingDialog>(m_app);
    pDialog->show();
    QCoreApplication::processEvents();
    return pDialog;
}

void SettingsTest::Click(const CDigitalSettingDialog& dialog, int nId)
{
    auto* pButton = qobject_cast<QAbstractButton*>(dialog.Item(nId));
    // An ASSERT failure here only returns from Click, and the calling test goes on.
    ASSERT_NE(pButton, nullptr) << nId;
    QTest::mouseClick(pButton, Qt::LeftButton);
}

SoundDeviceFactory SettingsTest::OnDemandOfflineFactory()
{
    OfflineDeviceOptions options;
    options.bClocked = false;
    return MakeOfflineDeviceFactory(std::make_shared<COfflineOutput>(options));
}

SettingsTest::ProgramRun SettingsTest::RunProgram(const std::function<void(CDigitalSettingDialog&)>& inDialog,
                                                  const std::function<void(CFrameDialog&)>& afterDialog,
                                                  SoundDeviceFactory deviceFactory)
{
    // A fresh application for each run, apart from the fixture's m_app.
    CVelmoraApp app(deviceFactory ? std::move(deviceFactory) : OnDemandOfflineFactory());
    ProgramRun run;
    // Started only after the dialog step. On timeout it closes a modal widget other than the main
    // window and cancels the main window, so that InitInstance can return.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout,
                     [&]
                     {
                         ADD_FAILURE() << "the main window did not close";
                         if (QWidget* pModal = QApplication::activeModalWidget(); pModal != app.m_pMainWnd)
                             pModal->close();
                         if (app.m_pMainWnd != nullptr)
                             app.m_pMainWnd->PostCancel();
                     });
    // Fires once InitInstance runs its event loop with the main window up.
    QTimer::singleShot(
        0,
        [&]
        {
            CFrameDialog* pMainWnd = app.m_pMainWnd;
            ASSERT_NE(pMainWnd, nullptr);
            // Runs inside the settings dialog's modal loop.
            QTimer::singleShot(0,
                               [&]
                               {
                                   auto* pDialog = qobject_cast<CDigitalSettingDialog*>(
                                       QApplication::activeModalWidget());
                                   ASSERT_NE(pDialog, nullptr);
                                   run.m_bDialogRan = true;
                                   QObject::connect(pDialog, &QDialog::finished,
                                                    [&](int nResult) { run.m_nDialogResult = nResult; });
                                   inDialog(*pDialog);
                               });
            // Setting... (1066) runs the modal dialog and returns only after inDialog has closed
            // it.
            QTest::mouseClick(pMainWnd->m_controls.Button(1066), Qt::LeftButton);
            QCoreApplication::processEvents();
            // Events are processed first, so a cancel posted by the dialog, as after Delete
            // answered Yes, has taken effect.
            run.m_bWindowOpenAfterDialog = app.m_pMainWnd != nullptr && app.m_pMainWnd->isVisible();
            if (run.m_bWindowOpenAfterDialog)
            {
                if (afterDialog)
                    afterDialog(*app.m_pMainWnd);
                app.m_pMainWnd->PostCancel();
            }
            guard.start(20000);
        });
    // Returns when the main window has closed; the delete flag is read only then.
    app.InitInstance();
    run.m_bDeleteSettings = app.m_bDeleteSettings;
    return run;
}
