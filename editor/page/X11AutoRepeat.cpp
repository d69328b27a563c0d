#include "X11AutoRepeat.h"

#include <QByteArray>
#include <QGuiApplication>

// Xlib is used only where Qt itself runs on X11 (its xcb platform, built with Xlib).
#if defined(VELMORA_HAVE_X11) && QT_CONFIG(xcb)
#define VELMORA_XKB 1
// Xlib's macros (KeyPress, Bool, None ...) collide with Qt names: included after every Qt header.
#include <X11/XKBlib.h>
#include <xcb/xcb.h>
#endif

namespace
{
#if defined(VELMORA_XKB)
// The Xlib display under Qt's own connection, or null off X11.
Display* QtDisplay()
{
    auto* pApp = qGuiApp;
    if (pApp == nullptr)
        return nullptr;
    auto* pX11 = pApp->nativeInterface<QNativeInterface::QX11Application>();
    return pX11 != nullptr ? pX11->display() : nullptr;
}
#endif
} // namespace

bool IsX11Platform()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

bool IsDetectableAutoRepeatOn()
{
#if defined(VELMORA_XKB)
    Display* pDisplay = QtDisplay();
    if (pDisplay == nullptr)
        return false;
    Bool bSupported = False;
    const Bool bOn = XkbGetDetectableAutoRepeat(pDisplay, &bSupported);
    return bSupported && bOn;
#else
    return false;
#endif
}

bool SetDetectableAutoRepeat(bool bOn)
{
#if defined(VELMORA_XKB)
    Display* pDisplay = QtDisplay();
    if (pDisplay == nullptr)
        return false;
    Bool bSupported = False;
    const Bool bNowOn = XkbSetDetectableAutoRepeat(pDisplay, bOn ? True : False, &bSupported);
    return bSupported && bNowOn;
#else
    static_cast<void>(bOn);
    return false;
#endif
}

bool QueryX11KeysDown(std::array<bool, 256>& keys)
{
#if defined(VELMORA_XKB)
    Display* pDisplay = QtDisplay();
    if (pDisplay == nullptr)
        return false;
    char bits[32] = {}; // one bit per keycode, keycode 8 * i + j in bit j of byte i
    XQueryKeymap(pDisplay, bits);
    for (std::size_t nCode = 0; nCode < keys.size(); ++nCode)
        keys[nCode] = ((static_cast<unsigned char>(bits[nCode / 8]) >> (nCode % 8)) & 1u) != 0;
    return true;
#else
    static_cast<void>(keys);
    return false;
#endif
}

bool IsX11FocusIn(const QByteArray& eventType, const void* pMessage)
{
#if defined(VELMORA_XKB)
    if (eventType != "xcb_generic_event_t" || pMessage == nullptr)
        return false;
    // The top bit of the type marks an event another client sent; the type is the rest.
    const auto* pEvent = static_cast<const xcb_generic_event_t*>(pMessage);
    return (pEvent->response_type & 0x7f) == XCB_FOCUS_IN;
#else
    static_cast<void>(eventType);
    static_cast<void>(pMessage);
    return false;
#endif
}
