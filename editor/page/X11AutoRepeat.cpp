#include "X11AutoRepeat.h"

#include <QGuiApplication>

// Xlib is used only where Qt itself runs on X11 (its xcb platform, built with Xlib).
#if defined(VELMORA_HAVE_X11) && QT_CONFIG(xcb)
#define VELMORA_XKB 1
// Xlib's macros (KeyPress, Bool, None ...) collide with Qt names: included after every Qt header.
#include <X11/XKBlib.h>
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
