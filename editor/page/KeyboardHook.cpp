#include "KeyboardHook.h"

#include "KeyEventTranslate.h"
#include "KeyMap.h"
#include "KeyPlayHost.h"
#include "KeyTranslate.h"
#include "VelmoraDialog.h"
#include "VirtualKeys.h"
#include "X11AutoRepeat.h"

#include <QApplication>
#include <QKeyEvent>

namespace
{
// The page's edit boxes that Escape sets back to their stored value.
constexpr int kRevertBoxes[] = {1016, 1018, 1020, 1022, 1031, 1033, 1054, 1060, 1074, 1082, 1084, 1086};

bool InKeyMap(int nMsgKey)
{
    for (const KeyMapEntry& row : g_keyMap)
    {
        if (row.nMsgKey == nMsgKey)
            return true;
    }
    return false;
}

// A note of this physical key (its own Shift for a Shift) is sounding.
bool KeySounds(int nVirtualKey)
{
    for (const KeyMapEntry& row : g_keyMap)
    {
        if (row.nStateKey == nVirtualKey && row.nNote != NOTE_SWALLOW && row.bDown != 0)
            return true;
    }
    return false;
}

// The widget that Qt hands a key event to first; the event then climbs to the parents of that widget
// while they ignore it, passing the application's filters again at each step.
bool IsFirstReceiver(const QObject* pWatched)
{
    if (!pWatched->isWidgetType())
        return false;
    const QWidget* pExpected = QWidget::keyboardGrabber();
    if (pExpected == nullptr)
    {
        if (const QWidget* pPopup = QApplication::activePopupWidget())
            pExpected = pPopup->focusWidget() != nullptr ? pPopup->focusWidget() : pPopup;
    }
    if (pExpected == nullptr)
        pExpected = QApplication::focusWidget();
    if (pExpected != nullptr)
        return pWatched == pExpected;
    // Without a focus widget the window itself gets the key.
    return static_cast<const QWidget*>(pWatched)->isWindow();
}

bool IsKeyEvent(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}
} // namespace

CKeyboardHook::CKeyboardHook(CVelmoraDialog* pPage, CKeyQ& queue) : m_pPage(pPage), m_queue(queue)
{
    m_heldReleaseTimer.setSingleShot(true);
    m_heldReleaseTimer.setInterval(kRepeatPairWaitMs);
    connect(&m_heldReleaseTimer, &QTimer::timeout, this, &CKeyboardHook::SettleHeldRelease);
}

CKeyboardHook::~CKeyboardHook()
{
    // The page is being torn down: a held release is dropped rather than handed to it.
    Detach();
}

void CKeyboardHook::Install()
{
    if (m_bInstalled)
        return;
    m_bDetectableBefore = IsDetectableAutoRepeatOn();
    m_bHoldRepeatReleases = IsX11Platform() && !SetDetectableAutoRepeat(true);
    qApp->installEventFilter(this);
    if (IsX11Platform())
        qApp->installNativeEventFilter(this);
    m_bInstalled = true;
}

void CKeyboardHook::Remove()
{
    SettleHeldRelease();
    Detach();
}

void CKeyboardHook::Detach()
{
    m_heldRelease.reset();
    m_heldReleaseTimer.stop();
    if (!m_bInstalled)
        return;
    if (QCoreApplication* pApp = QCoreApplication::instance())
    {
        pApp->removeEventFilter(this);
        pApp->removeNativeEventFilter(this);
    }
    if (IsX11Platform())
        SetDetectableAutoRepeat(m_bDetectableBefore);
    m_bInstalled = false;
}

bool CKeyboardHook::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    if (IsKeyEvent(type))
    {
        if (!IsFirstReceiver(pWatched))
            return false;
        auto* pKeyEvent = static_cast<QKeyEvent*>(pEvent);
        const KeyStroke stroke = StrokeOf(static_cast<const QWidget*>(pWatched), *pKeyEvent);
        if (type != QEvent::ShortcutOverride)
            return OnKeyEvent(stroke);
        // A key the page takes must come as a key press, not as some shortcut's activation.
        if (!OnShortcutOverride(stroke))
            return false;
        pKeyEvent->accept();
        return true;
    }
    if ((type == QEvent::WindowDeactivate && pWatched == m_pPage->window()) ||
        (type == QEvent::ApplicationStateChange &&
         static_cast<QApplicationStateChangeEvent*>(pEvent)->applicationState() != Qt::ApplicationActive))
    {
        OnDeactivated();
    }
    return false;
}

CKeyboardHook::KeyStroke CKeyboardHook::StrokeOf(const QWidget* pReceiver, const QKeyEvent& event) const
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return {event.type() != QEvent::KeyRelease,
            VirtualKeyOfEvent(event),
            event.nativeScanCode(),
            event.timestamp(),
            event.isAutoRepeat(),
            modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier),
            pReceiver->window() == m_pPage->window()};
}

bool CKeyboardHook::OnShortcutOverride(const KeyStroke& stroke) const
{
    if (stroke.bSystem || !stroke.bInPage)
        return false;
    const int nMsgKey = MessageKeyOf(stroke.nVirtualKey);
    return (KeyPlay() && InKeyMap(nMsgKey)) || nMsgKey == kVkEscape || nMsgKey == kVkTab;
}

bool CKeyboardHook::OnKeyEvent(const KeyStroke& stroke)
{
    if (m_heldRelease)
    {
        const bool bRepeat = stroke.bPress && stroke.nScanCode == m_heldRelease->nScanCode &&
                             stroke.nTimestamp == m_heldRelease->nTimestamp;
        if (bRepeat)
        {
            // The held release and this press are one repeat of a key still held: the release is
            // dropped and the press, finding the key down, changes nothing.
            m_heldRelease.reset();
            m_heldReleaseTimer.stop();
        }
        else
        {
            SettleHeldRelease();
        }
    }
    return stroke.bPress ? OnPress(stroke) : OnRelease(stroke);
}

bool CKeyboardHook::OnPress(const KeyStroke& stroke)
{
    m_keyStates.SetKeyDown(stroke.nVirtualKey, true);
    if (stroke.bSystem || !stroke.bInPage)
        return false;
    return OnPageKey(stroke);
}

bool CKeyboardHook::OnRelease(const KeyStroke& stroke)
{
    const int nMsgKey = MessageKeyOf(stroke.nVirtualKey);
    if (stroke.bAutoRepeat)
    {
        // The key is still held: a press follows at once.
        return !stroke.bSystem && stroke.bInPage && KeyPlay() && InKeyMap(nMsgKey);
    }
    if (HoldsBack(stroke))
    {
        m_heldRelease = stroke;
        m_heldReleaseTimer.start();
        return true;
    }
    return ApplyRelease(stroke);
}

bool CKeyboardHook::ApplyRelease(const KeyStroke& stroke)
{
    const int nMsgKey = MessageKeyOf(stroke.nVirtualKey);
    m_keyStates.SetKeyDown(stroke.nVirtualKey, false);
    if (stroke.bSystem || !stroke.bInPage || !KeyPlay())
    {
        // Wherever the release goes, the note of the key ends with it.
        EndNoteKey(nMsgKey, Split(), m_keyStates, m_queue);
    }
    if (stroke.bSystem || !stroke.bInPage)
        return false;
    return OnPageKey(stroke);
}

bool CKeyboardHook::OnPageKey(const KeyStroke& stroke)
{
    const int nMsgKey = MessageKeyOf(stroke.nVirtualKey);
    if (KeyPlay() && HandleNoteKey(stroke.bPress, nMsgKey, Split(), m_keyStates, m_queue))
        return true;
    if (nMsgKey == kVkEscape)
    {
        RevertFocusedBox();
        return true;
    }
    if (nMsgKey == kVkTab)
    {
        // OK turns keyboard play on; the key is then played as a note, as the main window would
        // when offered it next. It goes no further, so the focus stays where OK put it. A press is
        // played only while the key is still down: OK may have shown a message box that took the
        // release.
        m_pPage->OnOK();
        if (KeyPlay() && m_keyStates.IsKeyDown(stroke.nVirtualKey) == stroke.bPress)
            HandleNoteKey(stroke.bPress, nMsgKey, Split(), m_keyStates, m_queue);
        return true;
    }
    return false;
}

void CKeyboardHook::RevertFocusedBox()
{
    const QWidget* pFocus = QApplication::focusWidget();
    if (pFocus == nullptr)
        return;
    for (const int nBox : kRevertBoxes)
    {
        if (m_pPage->Item(nBox) == pFocus)
        {
            m_pPage->RevertEdit(nBox);
            return;
        }
    }
}

bool CKeyboardHook::HoldsBack(const KeyStroke& stroke) const
{
    return m_bHoldRepeatReleases && stroke.nScanCode != 0 && KeySounds(stroke.nVirtualKey);
}

void CKeyboardHook::SettleHeldRelease()
{
    m_heldReleaseTimer.stop();
    if (!m_heldRelease)
        return;
    const KeyStroke stroke = *m_heldRelease;
    m_heldRelease.reset();
    ApplyRelease(stroke);
}

void CKeyboardHook::OnDeactivated()
{
    m_heldRelease.reset();
    m_heldReleaseTimer.stop();
    ReleaseAllNoteKeys(Split(), m_queue);
    m_keyStates.Clear();
}

bool CKeyboardHook::nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr* /*pResult*/)
{
    // Asked once the events already queued have been handled: a release that did reach the window
    // ends its note the ordinary way first.
    if (IsX11FocusIn(eventType, pMessage))
        QMetaObject::invokeMethod(this, &CKeyboardHook::EndNotesOfKeysUp, Qt::QueuedConnection);
    return false;
}

void CKeyboardHook::EndNotesOfKeysUp()
{
    std::array<bool, 256> keycodesDown{};
    if (!m_bInstalled || !QueryX11KeysDown(keycodesDown))
        return;
    SettleHeldRelease();
    CKeyStateTable physical;
    for (std::uint32_t nCode = 0; nCode < keycodesDown.size(); ++nCode)
    {
        if (keycodesDown[nCode])
            physical.SetKeyDown(VirtualKeyFromXkbKeycode(nCode), true);
    }
    for (const KeyMapEntry& row : g_keyMap)
    {
        if (row.nNote != NOTE_SWALLOW && row.bDown != 0 && !physical.IsKeyDown(row.nStateKey))
        {
            m_keyStates.SetKeyDown(row.nStateKey, false);
            EndNoteKey(row.nMsgKey, Split(), m_keyStates, m_queue);
        }
    }
}

bool CKeyboardHook::KeyPlay() const
{
    return m_pPage->m_pFrame->m_bKeyPlay != 0;
}

bool CKeyboardHook::Split() const
{
    return m_pPage->m_pFrame->m_bSplit != 0;
}
