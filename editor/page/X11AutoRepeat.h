#pragma once

#include <array>

class QByteArray;

// The X server's auto-repeat as the note input needs it. By default the server reports a held key
// as a release and a press, both with the time stamp of the repeat, over and over; Qt marks such a
// pair as auto-repeated only when it finds the press already queued behind the release. With
// detectable auto-repeat (an XKB per-client flag) the server sends repeated presses and one release
// at the physical release instead.

// True when the program runs on the X11 platform (Qt's xcb).
bool IsX11Platform();

// Whether the program's connection to the X server has detectable auto-repeat. False off X11.
bool IsDetectableAutoRepeatOn();

// Asks the X server for detectable auto-repeat on the program's connection (bOn) or for the
// release and press pairs. Returns whether it is on afterwards: false off X11 and on a server
// without XKB.
bool SetDetectableAutoRepeat(bool bOn);

// The physical keys the X server holds down at this moment, by XKB keycode (index 0..255). Returns
// false, leaving keys alone, off X11.
bool QueryX11KeysDown(std::array<bool, 256>& keys);

// Whether a native event of the given type is the X server's focus-in for one of the program's
// windows: the window has the keyboard again (after another client's grab, for one).
bool IsX11FocusIn(const QByteArray& eventType, const void* pMessage);
