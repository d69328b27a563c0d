#pragma once

#include "PageTestDoubles.h"
#include "Tone.h"
#include "VelmoraDialog.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// The main window's stand-in is a dialog, so that an Escape reaching it would close it.
using CFakeHost = CFakeKeyPlayHost<QDialog>;

// A physical key as the X11 platform reports it: Qt key, XKB keycode (evdev + 8), keysym, text.
struct PhysicalKey
{
    Qt::Key key;
    std::uint32_t nScanCode;
    std::uint32_t nKeysym;
    const char* pszText;
};

// Keys of a Japanese keyboard under X11, by their XKB keycodes.
namespace Keys
{
constexpr PhysicalKey Z{Qt::Key_Z, 52, 0x7a, "z"};
constexpr PhysicalKey X{Qt::Key_X, 53, 0x78, "x"};
constexpr PhysicalKey D{Qt::Key_D, 40, 0x64, "d"};
constexpr PhysicalKey Tab{Qt::Key_Tab, 23, 0xff09, "\t"};
constexpr PhysicalKey Return{Qt::Key_Return, 36, 0xff0d, "\r"};
constexpr PhysicalKey Escape{Qt::Key_Escape, 9, 0xff1b, "\x1b"};
constexpr PhysicalKey Backspace{Qt::Key_Backspace, 22, 0xff08, "\b"};
constexpr PhysicalKey LeftShift{Qt::Key_Shift, 50, 0xffe1, ""};
constexpr PhysicalKey RightShift{Qt::Key_Shift, 62, 0xffe2, ""};
} // namespace Keys

// One note event taken from the queue.
struct Note
{
    int nKey;
    int nTone;
    int bOn;
    bool operator==(const Note&) const = default;
};
void PrintTo(const Note& note, std::ostream* pOut);

constexpr int kOn = 1;
constexpr int kOff = 0;

// The editor page in a fake main window, editing a tone of its own, on a sound device that cannot be
// opened: the streaming thread ends at once and the note events stay in g_keyQ for the test to read.
// The window is shown and active; keyboard play is on with the focus on the play button.
class KeyboardTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends a key event to the focused widget (the window when none has the focus), as the window
    // system would deliver it.
    void Send(QEvent::Type type, const PhysicalKey& key, Qt::KeyboardModifiers modifiers = {},
              std::uint64_t nTimestamp = 0, bool bAutoRepeat = false);
    void Press(const PhysicalKey& key, Qt::KeyboardModifiers modifiers = {}, std::uint64_t nTimestamp = 0);
    void Release(const PhysicalKey& key, Qt::KeyboardModifiers modifiers = {}, std::uint64_t nTimestamp = 0);
    // The note events queued since the last call, in order.
    std::vector<Note> TakeNotes();
    // Moves the keyboard focus to pWidget and lets the focus events arrive.
    void Focus(QWidget* pWidget);

    QLineEdit* Edit(int nId) const { return m_pPage->Controls().Edit(nId); }
    QSlider* Slider(int nId) const { return m_pPage->Controls().Slider(nId); }
    CKeyboardHook& Hook() { return m_pPage->m_keyboardHook; }

    CTone m_tone;
    CFakeHost m_host;
    std::unique_ptr<CVelmoraDialog> m_pPage;
};
