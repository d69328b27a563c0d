// Enter and Escape never close the main window; the close box and a posted cancel do, after the page
// has stopped the engine threads.

#include "MainWindowFixture.h"

#include "Globals.h"
#include "InfoLine.h"
#include "LiveTones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <ostream>

namespace
{
constexpr int kKeyModePlay = 1072;
constexpr int kPitchBox = 1054;
constexpr int kPitchSlider = 1053;

// One key press on one focused control; m_pszName is both the generated test name and the printed
// parameter.
struct KeyCase
{
    const char* m_pszName;
    int m_nFocus; // template number of the focused control: the window's 1072, or one of the page's
    Qt::Key m_key;
};

// Lets gtest print the case by its name instead of dumping the struct's bytes.
void PrintTo(const KeyCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class KeysDoNotClose : public MainWindowTest, public testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeysDoNotClose, TheWindowStaysOpen)
{
    CFrameDialog& window = Open();
    const KeyCase& c = GetParam();
    // The play radio is one of the window's own controls, reached through the fixture's Button,
    // while any other number is looked up among the page's items; the cast gives both arms of the
    // conditional the same type.
    QWidget* pFocus = c.m_nFocus == kKeyModePlay ? static_cast<QWidget*>(Button(kKeyModePlay))
                                                 : window.m_page.Item(c.m_nFocus);
    ASSERT_NE(pFocus, nullptr);
    pFocus->setFocus(Qt::OtherFocusReason);
    // Stops the case unless focus really landed on the named control, so the key click below goes
    // where the case says.
    ASSERT_EQ(QApplication::focusWidget(), pFocus);

    QTest::keyClick(pFocus, c.m_key);
    // Flushes any close or hide the key may have queued, so a deferred close would still fail the
    // checks below.
    QApplication::processEvents();

    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.m_page.isVisible());
    // A still-joinable sound thread shows the page's engine was not stopped the way a close stops
    // it.
    EXPECT_TRUE(window.m_page.m_engineParams.m_soundThread.joinable());
}

// The name generator turns m_pszName into the test suffix, for example
// Keys/KeysDoNotClose.TheWindowStaysOpen/EscapeInPitchBox.
INSTANTIATE_TEST_SUITE_P(Keys, KeysDoNotClose,
                         testing::Values(KeyCase{"EscapeOnPlayRadio", kKeyModePlay, Qt::Key_Escape},
                                         KeyCase{"ReturnOnPlayRadio", kKeyModePlay, Qt::Key_Return},
                                         KeyCase{"EnterOnPlayRadio", kKeyModePlay, Qt::Key_Enter},
                                         KeyCase{"EscapeInPitchBox", kPitchBox, Qt::Key_Escape},
                                         KeyCase{"ReturnInPitchBox", kPitchBox, Qt::Key_Return},
                                         KeyCase{"EscapeOnPitchSlider", kPitchSlider, Qt::Key_Escape},
                                         KeyCase{"ReturnOnPitchSlider", kPitchSlider, Qt::Key_Return}),
                         [](const testing::TestParamInfo<KeyCase>& param)
                         { return std::string(param.param.m_pszName); });

// Return in the pitch box commits the typed 50 to live tone 0 and acts as the window's OK:
// keyboard play goes back to 1 and focus moves to the play radio, while the window stays open.
TEST_F(MainWindowTest, EnterIsTheWindowsOkAndCommitsThePagesBox)
{
    CFrameDialog& window = Open();
    QLineEdit* pPitch = window.m_page.Controls().Edit(kPitchBox);
    pPitch->setFocus(Qt::OtherFocusReason);
    // Focusing the edit box has turned keyboard play off, so the later 1 can only come from
    // Return.
    ASSERT_EQ(window.m_bKeyPlay, 0);
    pPitch->setText("50");

    QTest::keyClick(pPitch, Qt::Key_Return);

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(g_tones[0].m_dPitch, 50.0);
    EXPECT_EQ(window.m_bKeyPlay, 1);
    EXPECT_EQ(QApplication::focusWidget(), Button(kKeyModePlay));
}

TEST_F(MainWindowTest, AcceptingIsOkAndNeverCloses)
{
    CFrameDialog& window = Open();

    // The dialog's accept path must leave it shown; processEvents lets any deferred hide take
    // effect before the check.
    window.accept();
    QApplication::processEvents();

    EXPECT_TRUE(window.isVisible());
}

// The window's engine threads after the close, on each kind of device and thread count.
struct CloseCase
{
    const char* m_pszName;
    // Makes the offline device fail to open.
    bool m_bDeviceFails;
    // Copied into g_nThreads before Open; above 1 a second oscillator thread is expected to run.
    int m_nThreads;
};

void PrintTo(const CloseCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class CloseStopsTheEngine : public MainWindowTest, public testing::WithParamInterface<CloseCase>
{
};

TEST_P(CloseStopsTheEngine, TheCloseBoxEndsBothThreadsAndTheDevice)
{
    const CloseCase& c = GetParam();
    // Set before Open because the threads are started while the window is built, as the check on
    // m_oscillatorThread shows.
    g_nThreads = c.m_nThreads;
    OfflineDeviceOptions options;
    options.bClocked = false;
    options.bFailOpen = c.m_bDeviceFails;
    // Replaces the fixture's device before Open, whose default factory wraps m_pOutput.
    m_pOutput = std::make_shared<COfflineOutput>(options);
    CFrameDialog& window = Open();
    const EngineThreadParams& engine = window.m_page.m_engineParams;
    ASSERT_TRUE(engine.m_soundThread.joinable());
    EXPECT_EQ(engine.m_oscillatorThread.joinable(), c.m_nThreads > 1);
    // A failing device is polled with a zero timeout because it never opens; a working one gets up
    // to 10 seconds. Either way the result must match whether the device was meant to open.
    EXPECT_EQ(m_pOutput->WaitUntilOpen(std::chrono::seconds(c.m_bDeviceFails ? 0 : 10)), !c.m_bDeviceFails);

    // close() returns true only when the close was accepted rather than ignored.
    EXPECT_TRUE(window.close());

    EXPECT_FALSE(window.isVisible());
    // A close through the close box counts as a reject.
    EXPECT_EQ(window.result(), QDialog::Rejected);
    // Both threads joined and the device closed, whether it ever opened and whether one or two
    // threads ran.
    EXPECT_FALSE(engine.m_soundThread.joinable());
    EXPECT_FALSE(engine.m_oscillatorThread.joinable());
    EXPECT_FALSE(m_pOutput->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, CloseStopsTheEngine,
    testing::Values(CloseCase{"OfflineOneThread", false, 1}, CloseCase{"OfflineTwoThreads", false, 2},
                    CloseCase{"NoDeviceOneThread", true, 1}, CloseCase{"NoDeviceTwoThreads", true, 2}),
    [](const testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.m_pszName); });

TEST_F(MainWindowTest, AnEmptyDeviceFactoryStillOpensAndCloses)
{
    // Built directly, not through Open, because Open would swap an empty factory for the offline
    // one.
    m_pWindow = std::make_unique<CFrameDialog>(SoundDeviceFactory());
    m_pWindow->show();

    EXPECT_TRUE(m_pWindow->close());
    // Even with no device at all, closing leaves no sound thread running.
    EXPECT_FALSE(m_pWindow->m_page.m_engineParams.m_soundThread.joinable());
}

TEST_F(MainWindowTest, APostedCancelClosesOnceTheEventLoopRuns)
{
    CFrameDialog& window = Open();

    // PostCancel only queues the cancel, so the window is still visible until the event loop
    // delivers it.
    window.PostCancel();
    EXPECT_TRUE(window.isVisible());
    QApplication::processEvents();

    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.m_page.m_engineParams.m_soundThread.joinable());
}

// Run modally, as the program does: Escape and Enter leave the modal loop running; the posted cancel
// ends it.
TEST_F(MainWindowTest, TheModalLoopEndsOnlyThroughCancel)
{
    // Built without Open so that exec() both shows the window and runs its modal loop.
    m_pWindow = std::make_unique<CFrameDialog>(MakeOfflineDeviceFactory(m_pOutput));
    CFrameDialog& window = *m_pWindow;
    bool bOpenAfterKeys = false;
    // A zero-delay timer fires only once exec() has entered its loop, so the keys reach a window
    // that is already modal.
    QTimer::singleShot(0, &window,
                       [&]
                       {
                           QTest::keyClick(&window, Qt::Key_Escape);
                           QTest::keyClick(&window, Qt::Key_Return);
                           // A second zero-delay timer lets the two key clicks be handled before
                           // visibility is sampled and the cancel is posted.
                           QTimer::singleShot(0, &window,
                                              [&]
                                              {
                                                  bOpenAfterKeys = window.isVisible();
                                                  window.PostCancel();
                                              });
                       });

    // Returns only when the modal loop ends; if a key had ended it, the inner timer would not have
    // set bOpenAfterKeys.
    const int nResult = window.exec();

    EXPECT_TRUE(bOpenAfterKeys);
    EXPECT_EQ(nResult, QDialog::Rejected);
    EXPECT_FALSE(window.m_page.m_engineParams.m_soundThread.joinable());
}

// Inputs to ComposeInfoLine and the exact three-line text it must return.
struct InfoCase
{
    int m_nPolyphony;
    int m_nSampleRate;
    int m_nThreads;
    const char* m_pszText;
};

// Names each case by its settings in gtest output.
void PrintTo(const InfoCase& c, std::ostream* pOut)
{
    *pOut << c.m_nPolyphony << " voices, " << c.m_nSampleRate << " Hz, " << c.m_nThreads << " threads";
}

// A plain parameterised test with no window, since ComposeInfoLine is called directly.
class InfoLine : public testing::TestWithParam<InfoCase>
{
};

TEST_P(InfoLine, ShowsTheSettingsInForceOnThreeLines)
{
    const InfoCase& c = GetParam();
    EXPECT_EQ(ComposeInfoLine(c.m_nPolyphony, c.m_nSampleRate, c.m_nThreads), QString::fromUtf8(c.m_pszText));
}

// The third case shows 3 threads read as Dual and the fourth shows 0 reads as Single; voices and
// sample rate are printed as given.
INSTANTIATE_TEST_SUITE_P(
    Settings, InfoLine,
    testing::Values(
        InfoCase{4, 44100, 1, "4 Note Polyphonic\n44100 Hz / Single Oscillator Thread\nVersion 1.0.0.3"},
        InfoCase{8, 22050, 2, "8 Note Polyphonic\n22050 Hz / Dual Oscillator Threads\nVersion 1.0.0.3"},
        InfoCase{16, 22050, 3, "16 Note Polyphonic\n22050 Hz / Dual Oscillator Threads\nVersion 1.0.0.3"},
        InfoCase{1, 44100, 0, "1 Note Polyphonic\n44100 Hz / Single Oscillator Thread\nVersion 1.0.0.3"}));

// The label is composed from the globals as they stand at start, so they are set before Open,
// overriding SetUp's 4 voices, 22050 Hz and one thread.
TEST_F(MainWindowTest, TheInformationLineShowsTheGlobalsAtStart)
{
    g_nPolyphony = 8;
    SetSampleRate(44100);
    g_nThreads = 2;
    CFrameDialog& window = Open();

    EXPECT_EQ(window.m_controls.Label(CFrameDialog::kInfoLine)->text(),
              "8 Note Polyphonic\n44100 Hz / Dual Oscillator Threads\nVersion 1.0.0.3");
}

} // namespace
