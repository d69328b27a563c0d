#pragma once

#include "KeyQ.h"
#include "KeyStates.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <optional>

class CVelmoraDialog;
class QKeyEvent;
class QWidget;

// The computer keyboard as a piano while the editor page is open: an event filter on the application
// that sees every key press and release before the focused control does.
//
// - Every key event sets the key's state in the key-state table (both Shifts by their own keys).
// - With Alt held (and Ctrl not, which makes AltGr) a press plays nothing and goes on as usual; a
//   release ends the note of its key.
// - In the window of the page, with keyboard play on, a key of the key map plays or ends its note,
//   or is swallowed, and goes no further.
// - Escape reverts the focused box of the page that has a stored value and goes no further, so it
//   never closes anything; this on the press and the release alike.
// - Tab commits like the page's OK (keyboard play goes on) and is then played as a note; the focus
//   stays where OK put it.
// - Any other key goes on as usual; a released key still ends its note, wherever the focus is.
// - When the window loses the activation, every sounding note of the keyboard ends and all keys
//   count as up: the releases will go elsewhere.
// - On X11, whenever a window of the program gets the keyboard back, every note whose key is no
//   longer down on the keyboard ends. Another client may grab the keyboard for a few milliseconds
//   (desktop daemons do for media keys) and take a release meanwhile; Qt does not report a focus
//   loss that short, so the key state is asked of the X server.
//
// A held key gives one note-on and one note-off: the repeated presses find the note already on. On
// X11 the server is asked for detectable auto-repeat; where that is not to be had, a release of a
// sounding key is held back for a moment, and a press of the same physical key with the same time
// stamp makes the two a repeat that changes nothing.
class CKeyboardHook : public QObject, public QAbstractNativeEventFilter
{
public:
    // pPage is the page whose keys these are; events are queued on `queue`.
    explicit CKeyboardHook(CVelmoraDialog* pPage, CKeyQ& queue = g_keyQ);
    ~CKeyboardHook() override;
    CKeyboardHook(const CKeyboardHook&) = delete;
    CKeyboardHook& operator=(const CKeyboardHook&) = delete;

    // Starts watching the application's key events (from the page's initialisation on).
    void Install();
    // Stops watching (at the page's cancel), settling a release still held back first, and leaves
    // the X server's auto-repeat as it was found.
    void Remove();

    const CKeyStateTable& KeyStates() const { return m_keyStates; }

    // Whether releases are held back to be paired with the press of a server repeat. Install turns
    // it on for X11 when detectable auto-repeat could not be had.
    bool HoldsRepeatReleases() const { return m_bHoldRepeatReleases; }
    void SetHoldRepeatReleases(bool bOn) { m_bHoldRepeatReleases = bOn; }

    // How long a held-back release waits for the press of its repeat, in milliseconds. The server
    // sends the two together, so the press follows at once when it comes at all.
    static constexpr int kRepeatPairWaitMs = 20;

    // The X server's focus-in events, seen before Qt handles them.
    bool nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr* pResult) override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // One key event as the note input reads it.
    struct KeyStroke
    {
        bool bPress;
        int nVirtualKey;          // by side, 0 for a key of no use
        std::uint32_t nScanCode;  // the native code of the physical key, 0 when made up
        std::uint64_t nTimestamp; // milliseconds, the window system's clock
        bool bAutoRepeat;         // marked by Qt as part of an auto-repeat
        bool bSystem;             // Alt held without Ctrl: what Windows sends as a system key
        bool bInPage;             // sent to a widget of the page's window
    };

    KeyStroke StrokeOf(const QWidget* pReceiver, const QKeyEvent& event) const;
    bool OnKeyEvent(const KeyStroke& stroke);
    bool OnShortcutOverride(const KeyStroke& stroke) const;
    bool OnPress(const KeyStroke& stroke);
    bool OnRelease(const KeyStroke& stroke);
    // A release taken as it is: the key's state, the end of its note, the page's handling.
    bool ApplyRelease(const KeyStroke& stroke);
    // The page's handling of a key in its window: notes while keyboard play is on, Escape, Tab.
    bool OnPageKey(const KeyStroke& stroke);
    void RevertFocusedBox();
    // A repeat's release of a sounding key: held back for the press that may follow.
    bool HoldsBack(const KeyStroke& stroke) const;
    void SettleHeldRelease();
    // Stops watching without settling anything.
    void Detach();
    void OnDeactivated();
    // Ends the note of every key that the X server says is up (see nativeEventFilter).
    void EndNotesOfKeysUp();

    bool KeyPlay() const;
    bool Split() const;

    CVelmoraDialog* m_pPage;
    CKeyQ& m_queue;
    CKeyStateTable m_keyStates;
    bool m_bInstalled = false;
    bool m_bHoldRepeatReleases = false;
    bool m_bDetectableBefore = false; // the server's auto-repeat mode found at Install
    std::optional<KeyStroke> m_heldRelease;
    QTimer m_heldReleaseTimer;
};
