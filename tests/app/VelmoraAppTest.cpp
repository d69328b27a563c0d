/*
 * Runs the whole application on an offline audio device and checks what a delete request does to
 * the tone folder and the store. It also checks the Linux display rule, both through the function
 * and by starting the program. In RunApp, a timer fires once the event loop is running inside
 * InitInstance and plays the user's part.
 */
#include "AppTestEnvironment.h"

#include "DataFolder.h"
#include "DisplayCheck.h"
#include "FrameDialog.h"
#include "Globals.h"
#include "OfflineDevice.h"
#include "VelmoraApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace
{

// Runs the whole program life on an offline device. While the main window runs, the user's part is
// played by bRequestDelete (the settings dialog's delete button) and a posted cancel.
struct AppRun
{
    // Whether the main window existed and was showing when the timer fired.
    bool m_bWindowRan = false;
    // g_nPolyphony as the running window saw it, after the settings were loaded.
    int m_nPolyphonyInWindow = 0;
    // What InitInstance returned.
    bool m_bReturned = true;
};

AppRun RunApp(bool bRequestDelete)
{
    OfflineDeviceOptions options;
    options.bClocked = false;
    CVelmoraApp app(MakeOfflineDeviceFactory(std::make_shared<COfflineOutput>(options)));
    AppRun run;
    // A zero-delay single shot runs only after the event loop has started, which here happens
    // inside InitInstance, with the main window up.
    QTimer::singleShot(0,
                       [&]
                       {
                           run.m_bWindowRan = app.m_pMainWnd != nullptr && app.m_pMainWnd->isVisible();
                           run.m_nPolyphonyInWindow = g_nPolyphony;
                           if (bRequestDelete)
                               app.m_bDeleteSettings = 1;
                           if (app.m_pMainWnd != nullptr)
                               app.m_pMainWnd->PostCancel();
                       });
    run.m_bReturned = app.InitInstance();
    // Once InitInstance has returned, the application no longer holds a main window.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    return run;
}

class VelmoraAppTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Stored values, plus one tone file and one other file in the default folder, let each
        // test tell what a run touched.
        m_environment.Store({{"Polyphony", 8}, {"Split", 1}});
        m_strFolder = QDir::toNativeSeparators(m_environment.Documents() + "/Velmora");
        QDir().mkpath(m_strFolder);
        for (const char* pszName : {"a.Velmoradat", "notes.txt"})
        {
            QFile file(m_strFolder + "/" + pszName);
            // Opening for writing creates the file; it needs no content.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    CAppTestEnvironment m_environment;
    QString m_strFolder;
};

TEST_F(VelmoraAppTest, RunsTheWindowOnTheLoadedSettingsAndTouchesNothingWithoutARequest)
{
    const AppRun run = RunApp(false);

    EXPECT_TRUE(run.m_bWindowRan);
    EXPECT_EQ(run.m_nPolyphonyInWindow, 8);
    // InitInstance returns false once the window has closed.
    EXPECT_FALSE(run.m_bReturned);
    EXPECT_TRUE(QFileInfo::exists(m_strFolder + "/a.Velmoradat"));
    EXPECT_TRUE(QFileInfo::exists(m_strFolder + "/notes.txt"));
    // The store still holds what SetUp wrote.
    EXPECT_EQ(m_environment.Stored("Polyphony").toInt(), 8);
    EXPECT_EQ(m_environment.Stored("Split").toInt(), 1);
}

TEST_F(VelmoraAppTest, ADeleteRequestCleansUpAfterTheWindowHasClosed)
{
    const AppRun run = RunApp(true);

    EXPECT_TRUE(run.m_bWindowRan);
    EXPECT_FALSE(run.m_bReturned);
    EXPECT_FALSE(QFileInfo::exists(m_strFolder + "/a.Velmoradat"));
    // Only the tone file goes; the other file keeps the folder alive.
    EXPECT_TRUE(QFileInfo::exists(m_strFolder + "/notes.txt"));
    EXPECT_FALSE(QFileInfo::exists(m_environment.StoreFile()));
    // The organisation's folder goes as well once the store file is removed.
    EXPECT_FALSE(QFileInfo::exists(m_environment.StoreFolder()));
}

// A platform string, the DISPLAY and WAYLAND_DISPLAY values, and whether a display should count as
// available.
struct DisplayCase
{
    const char* m_pszName;
    const char* m_pszPlatform;
    const char* m_pszDisplay;
    const char* m_pszWaylandDisplay;
    bool m_bAvailable;
};

void PrintTo(const DisplayCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class DisplayCheck : public testing::TestWithParam<DisplayCase>
{
};

TEST_P(DisplayCheck, DesktopPlatformsNeedADisplayVariable)
{
    const DisplayCase& c = GetParam();
#ifndef __linux__
    // GTEST_SKIP returns from the test body, so the check below runs only on Linux.
    GTEST_SKIP() << "only Linux desktops need the variables";
#endif
    EXPECT_EQ(DisplayAvailable(c.m_pszPlatform, c.m_pszDisplay, c.m_pszWaylandDisplay), c.m_bAvailable);
}

// An empty platform, xcb, or a list that begins with wayland needs one of the display variables.
// Offscreen and vnc, with or without options after a colon, need neither.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayCheck,
                         testing::Values(DisplayCase{"DefaultWithout", "", "", "", false},
                                         DisplayCase{"DefaultWithX", "", ":0", "", true},
                                         DisplayCase{"DefaultWithWayland", "", "", "wayland-0", true},
                                         DisplayCase{"XcbWithout", "xcb", "", "", false},
                                         DisplayCase{"WaylandListWithout", "wayland;xcb", "", "", false},
                                         DisplayCase{"XcbWithX", "xcb", ":1", "", true},
                                         DisplayCase{"Offscreen", "offscreen", "", "", true},
                                         DisplayCase{"VncWithOptions", "vnc:size=800x600", "", "", true}),
                         [](const testing::TestParamInfo<DisplayCase>& param)
                         { return std::string(param.param.m_pszName); });

// The program itself, started without a display: one line that says what is missing, exit code 1,
// and no settings read or folder made.
TEST(VelmoraProgram, WithoutADisplayPrintsOneLineAndExits)
{
#ifndef __linux__
    GTEST_SKIP() << "only Linux desktops need the variables";
#endif
    CAppTestEnvironment environment;
    // Starts from the real environment, removes every display variable and points HOME at the
    // temporary folder, so nothing belonging to the real user is touched.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* pszName : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        variables.remove(pszName);
    variables.insert("HOME", environment.Home());
    QProcess program;
    program.setProcessEnvironment(variables);

    program.start(VELMORA_PROGRAM, {});

    // The program should exit at once; the bound only keeps a hang from stalling the test run.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    // Standard error must hold exactly the message and one newline.
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), QString(kNoDisplayMessage) + "\n");
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    // An empty home shows that nothing was written there: no store and no tone folder.
    EXPECT_TRUE(QDir(environment.Home()).isEmpty());
}

} // namespace
