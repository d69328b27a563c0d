/*
 * Opens a second Xlib connection on construction and closes it on destruction when it opened; Grab
 * and Ungrab take and give back the whole keyboard on the root window, each followed by XSync so
 * the server has acted before they return.
 */
#include "OtherClientGrab.h"

#include <X11/Xlib.h>

COtherClientGrab::COtherClientGrab() : m_pDisplay(XOpenDisplay(nullptr)) {}

COtherClientGrab::~COtherClientGrab()
{
    if (m_pDisplay != nullptr)
        XCloseDisplay(static_cast<Display*>(m_pDisplay));
}

bool COtherClientGrab::Grab()
{
    auto* pDisplay = static_cast<Display*>(m_pDisplay);
    const int nResult = XGrabKeyboard(pDisplay, DefaultRootWindow(pDisplay), False, GrabModeAsync,
                                      GrabModeAsync, CurrentTime);
    XSync(pDisplay, False);
    return nResult == GrabSuccess;
}

void COtherClientGrab::Ungrab()
{
    auto* pDisplay = static_cast<Display*>(m_pDisplay);
    XUngrabKeyboard(pDisplay, CurrentTime);
    XSync(pDisplay, False);
}
