/*
 * Prepares each keyboard test and tears it down. SetUp sets the global sound settings, releases
 * every note key and drains g_keyQ, then builds the page on a device factory whose devices fail to
 * open, shows it in an active host and checks that keyboard play is on with the focus on the play
 * button. Send builds key events carrying the native keycode, keysym, text and time stamp, and
 * delivers them to the focused widget. TearDown cancels the page before destroying it, then resets
 * the key map and drains the queue again so nothing held or queued carries into the next test.
 */
#include "KeyboardFixture.h"

#include "Globals.h"
#include "KeyMap.h"
#include "OfflineDevice.h"

#include <QApplication>
#include <QTest>

namespace
{
// Every device the factory makes shares the one COfflineOutput captured by the lambda.
SoundDeviceFactory FailingDeviceFactory()
{
    OfflineDeviceOptions options;
    options.bFailOpen = true;
    auto pOutput = std::make_shared<COfflineOutput>(options);
    return [pOutput]() -> std::unique_ptr<CSoundDevice> { return std::make_unique<COfflineDevice>(pOutput); };
}

// The key map's row states live for the whole run: every test starts with every key up.
void ResetKeyMap()
{
    // discard is a local queue and is dropped when the function returns, together with anything
    // put into it.
    CKeyQ discard;
    ReleaseAllNoteKeys(false, discard);
}
} // namespace

void PrintTo(const Note& note, std::ostream* pOut)
{
    *pOut << "{note " << note.nKey << ", tone " << note.nTone << (note.bOn ? ", on}" : ", off}");
}

void KeyboardTest::SetUp()
{
    g_nPolyphony = 4;
    SetSampleRate(44100);
    g_nThreads = 1;
    ResetKeyMap();
    // Empties g_keyQ of events left from before, so a test's first TakeNotes sees only its own
    // events.
    TakeNotes();
    m_pPage = std::make_unique<CVelmoraDialog>(&m_host, FailingDeviceFactory());
    m_pPage->m_pTone = &m_tone;
    m_pPage->move(0, 40);
    m_pPage->Create(&m_host);
    m_host.resize(m_pPage->width(), m_pPage->height() + 40);
    m_host.show();
    m_host.activateWindow();
    // These three asserts stop the test before its body runs if the window never becomes active or
    // the starting state differs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
    ASSERT_EQ(m_host.m_bKeyPlay, 1);
    ASSERT_EQ(QApplication::focusWidget(), m_host.m_pPlayButton);
}

void KeyboardTest::TearDown()
{
    m_pPage->OnCancel();
    m_pPage.reset();
    ResetKeyMap();
    TakeNotes();
}

void KeyboardTest::Send(QEvent::Type type, const PhysicalKey& key, Qt::KeyboardModifiers modifiers,
                        std::uint64_t nTimestamp, bool bAutoRepeat)
{
    // With no focused widget, as after another window of the program became active, the event goes
    // to the host.
    QWidget* pTarget = QApplication::focusWidget();
    if (pTarget == nullptr)
        pTarget = &m_host;
    QKeyEvent event(type, key.key, modifiers, key.nScanCode, key.nKeysym, 0, QString::fromUtf8(key.pszText),
                    bAutoRepeat);
    // The repeat-pair tests rely on this: they give a release and a press the same time stamp.
    event.setTimestamp(nTimestamp);
    QApplication::sendEvent(pTarget, &event);
}

void KeyboardTest::Press(const PhysicalKey& key, Qt::KeyboardModifiers modifiers, std::uint64_t nTimestamp)
{
    Send(QEvent::KeyPress, key, modifiers, nTimestamp);
}

void KeyboardTest::Release(const PhysicalKey& key, Qt::KeyboardModifiers modifiers, std::uint64_t nTimestamp)
{
    Send(QEvent::KeyRelease, key, modifiers, nTimestamp);
}

std::vector<Note> KeyboardTest::TakeNotes()
{
    CSyncEvent quit;
    std::vector<Note> notes;
    // The loop ends when Get returns null; each item is owned here and deleted once its fields are
    // copied.
    while (CKeyQItem* pItem = g_keyQ.Get(false, quit))
    {
        notes.push_back({pItem->m_nKey, pItem->m_nTone, pItem->m_bOn});
        delete pItem;
    }
    return notes;
}

void KeyboardTest::Focus(QWidget* pWidget)
{
    // processEvents delivers the focus-out and focus-in events before the test sends its next key.
    pWidget->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}
