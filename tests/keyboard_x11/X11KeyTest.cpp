#include "KeyboardFixture.h"
#include "OtherClientGrab.h"
#include "X11AutoRepeat.h"
#include "XvfbServer.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace
{
using std::vector;

// XKB keycodes of the evdev keymap Xvfb starts with.
constexpr int kKeycodeZ = 52;
constexpr int kKeycodeX = 53;
constexpr int kKeycodeLeftShift = 50;
constexpr int kKeycodeRightShift = 62;
constexpr int kKeycodeLeftAlt = 64;

// Starts the X server and the application on it for the tests that run (not for a mere listing of
// them), and stops both afterwards.
class CX11Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start(VELMORA_XVFB)) << "no Xvfb would start on :91..:99";
        setenv("DISPLAY", m_server.Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        m_pApp = std::make_unique<QApplication>(m_nArgc, m_argv);
    }

    void TearDown() override
    {
        m_pApp.reset();
        m_server.Stop();
    }

private:
    CXvfbServer m_server;
    int m_nArgc = 1;
    char m_szName[32] = "keyboard_x11_tests";
    char* m_argv[2] = {m_szName, nullptr};
    std::unique_ptr<QApplication> m_pApp;
};

// Counts the key events of one physical key as the window system delivers them, once each.
class CKeyEventCounter : public QObject
{
public:
    explicit CKeyEventCounter(int nKeycode) : m_nKeycode(nKeycode) { qApp->installEventFilter(this); }
    ~CKeyEventCounter() override { qApp->removeEventFilter(this); }
    CKeyEventCounter(const CKeyEventCounter&) = delete;
    CKeyEventCounter& operator=(const CKeyEventCounter&) = delete;

    int m_nPresses = 0;
    int m_nReleases = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // The window gets each event first, before the widget with the focus.
        if (pWatched->isWindowType() &&
            (pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::KeyRelease) &&
            static_cast<QKeyEvent*>(pEvent)->nativeScanCode() == static_cast<quint32>(m_nKeycode))
        {
            ++(pEvent->type() == QEvent::KeyPress ? m_nPresses : m_nReleases);
        }
        return false;
    }

private:
    int m_nKeycode;
};

class X11Keys : public KeyboardTest
{
protected:
    // Presses or releases a key by its keycode on the X server, as the keyboard would.
    static void Xdotool(const char* pszAction, int nKeycode)
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral(VELMORA_XDOTOOL),
                                    {QString::fromLatin1(pszAction), QString::number(nKeycode)}),
                  0);
    }
    static void KeyDown(int nKeycode) { Xdotool("keydown", nKeycode); }
    static void KeyUp(int nKeycode) { Xdotool("keyup", nKeycode); }
    // The notes of the key events sent so far: waits until nExpected have come (three seconds at
    // most), then a little longer for any that should not come.
    vector<Note> NotesAfter(std::size_t nExpected)
    {
        vector<Note> notes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (notes.size() < nExpected && std::chrono::steady_clock::now() < deadline)
        {
            QTest::qWait(20);
            for (const Note& note : TakeNotes())
                notes.push_back(note);
        }
        QTest::qWait(200);
        for (const Note& note : TakeNotes())
            notes.push_back(note);
        return notes;
    }

    void HoldZForASecond(const CKeyEventCounter& counter)
    {
        KeyDown(kKeycodeZ);
        QTest::qWait(1000);
        KeyUp(kKeycodeZ);
        EXPECT_EQ(NotesAfter(2), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}}));
        // The server did repeat the key: more than one press reached the program.
        EXPECT_GT(counter.m_nPresses, 1);
    }
};

TEST_F(X11Keys, HoldingAKeyGivesOneNoteOnAndOneNoteOff)
{
    ASSERT_TRUE(IsX11Platform());
    EXPECT_TRUE(IsDetectableAutoRepeatOn());
    EXPECT_FALSE(Hook().HoldsRepeatReleases());
    const CKeyEventCounter counter(kKeycodeZ);
    HoldZForASecond(counter);
    // Detectable auto-repeat: one release, at the physical release.
    EXPECT_EQ(counter.m_nReleases, 1);
}

// The server's release and press pairs of a held key, as Qt delivers them on this server: Qt marks
// them as auto-repeats itself when it finds the press queued behind the release, which is what
// happens here. The hook's own pairing by time stamp, for pairs Qt leaves unmarked, is shown with
// made-up events in tests/keyboard/RepeatPairTest.cpp.
TEST_F(X11Keys, WithoutDetectableAutoRepeatTheServersRepeatPairsChangeNothing)
{
    ASSERT_FALSE(SetDetectableAutoRepeat(false));
    Hook().SetHoldRepeatReleases(true);
    const CKeyEventCounter counter(kKeycodeZ);
    HoldZForASecond(counter);
    // The server sent a release with every repeat.
    EXPECT_GT(counter.m_nReleases, 1);
}

// Counts the times the page's window lost the activation, which ends every note anyway.
class CDeactivationCounter : public QObject
{
public:
    explicit CDeactivationCounter(QWidget* pWindow) : m_pWindow(pWindow) { qApp->installEventFilter(this); }
    ~CDeactivationCounter() override { qApp->removeEventFilter(this); }
    CDeactivationCounter(const CDeactivationCounter&) = delete;
    CDeactivationCounter& operator=(const CDeactivationCounter&) = delete;

    int m_nDeactivations = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched == m_pWindow && pEvent->type() == QEvent::WindowDeactivate)
            ++m_nDeactivations;
        return false;
    }

private:
    QWidget* m_pWindow;
};

// Another X client grabs the keyboard for a few tens of milliseconds while the held key is released,
// so the release goes to that client. Qt does not report a focus loss this short; the note still
// ends when the window has the keyboard back. A grab that lasted long enough for Qt to report a
// deactivation (a loaded machine) ends the note the other way, so the test tries again.
TEST_F(X11Keys, AKeyReleasedDuringAnotherClientsShortGrabEndsItsNote)
{
    COtherClientGrab other;
    ASSERT_TRUE(other.IsConnected());
    bool bShortGrab = false;
    for (int nTry = 0; nTry < 5 && !bShortGrab; ++nTry)
    {
        KeyDown(kKeycodeZ);
        ASSERT_EQ(NotesAfter(1), (vector<Note>{{2, 0, kOn}}));
        const CDeactivationCounter counter(m_host.window());
        // xdotool starts first and releases Z after 30 ms; by then the grab is in place.
        QProcess release;
        release.start(QStringLiteral(VELMORA_XDOTOOL), {QStringLiteral("sleep"), QStringLiteral("0.03"),
                                                        QStringLiteral("keyup"), QString::number(kKeycodeZ)});
        ASSERT_TRUE(other.Grab());
        ASSERT_TRUE(release.waitForFinished(5000));
        other.Ungrab();
        EXPECT_EQ(NotesAfter(1), (vector<Note>{{2, 0, kOff}}));
        bShortGrab = counter.m_nDeactivations == 0;
        if (!bShortGrab)
        {
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.window()));
        }
    }
    EXPECT_TRUE(bShortGrab) << "every grab lasted long enough for Qt to report a deactivation";
}

TEST_F(X11Keys, EachShiftPlaysItsOwnNote)
{
    KeyDown(kKeycodeLeftShift);
    EXPECT_EQ(NotesAfter(1), (vector<Note>{{0, 0, kOn}}));
    KeyDown(kKeycodeRightShift);
    EXPECT_EQ(NotesAfter(1), (vector<Note>{{21, 0, kOn}}));
    KeyUp(kKeycodeLeftShift);
    EXPECT_EQ(NotesAfter(1), (vector<Note>{{0, 0, kOff}}));
    KeyUp(kKeycodeRightShift);
    EXPECT_EQ(NotesAfter(1), (vector<Note>{{21, 0, kOff}}));
}

TEST_F(X11Keys, AltPressPlaysNothingAndAltReleaseEndsTheNote)
{
    KeyDown(kKeycodeLeftAlt);
    KeyDown(kKeycodeZ);
    KeyUp(kKeycodeZ);
    KeyUp(kKeycodeLeftAlt);
    // X plays once everything before it has been taken in: nothing else may have sounded.
    KeyDown(kKeycodeX);
    KeyUp(kKeycodeX);
    EXPECT_EQ(NotesAfter(2), (vector<Note>{{4, 0, kOn}, {4, 0, kOff}}));

    KeyDown(kKeycodeZ);
    KeyDown(kKeycodeLeftAlt);
    KeyUp(kKeycodeZ);
    KeyUp(kKeycodeLeftAlt);
    EXPECT_EQ(NotesAfter(2), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}}));
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new CX11Environment);
    return RUN_ALL_TESTS();
}
