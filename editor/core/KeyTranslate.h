#pragma once

#include <cstdint>

// Turns a physical key into the virtual-key code that key has on the Japanese 106/109-key layout,
// whatever layout the system has chosen: the note keys are places on the keyboard, not characters.
// Shift, Ctrl and Alt come out by side (VK_LSHIFT ...); MessageKeyOf (VirtualKeys.h) gives the code
// their key messages carry. 0 means a key the editor has no use for.
//
// Linux: Qt's nativeScanCode on X11 (xcb) and Wayland is the XKB keycode, the evdev code + 8.
// Windows: use the native virtual key as it is; Windows reports both Shifts as VK_SHIFT, so tell them
// apart by the scan code (0x2A left, 0x36 right) before recording the state.
//
// Keys of other layouts: the evdev codes name positions, so an ANSI or ISO keyboard plays the same
// places. KEY_BACKSLASH (the key left of Enter on ISO and JIS, above it on ANSI) is ']'. The ISO
// key left of Z (KEY_102ND) gives 0: it lies between left Shift and Z, and the only note it could
// take (that of the JIS "ro" key, right of '/') would break the order of the row. The "ro" and Yen
// keys have no counterpart outside JIS keyboards, so their notes have no key there.

// From the evdev code (linux/input-event-codes.h).
int VirtualKeyFromEvdev(int nEvdevCode);

// From Qt's nativeScanCode on X11 and Wayland (evdev code + 8); 0 for codes below 8.
int VirtualKeyFromXkbKeycode(std::uint32_t nKeycode);

// Fallback for key events without a native scan code (synthesised events): from the Qt::Key value
// (passed as an int so this stays free of Qt), read as typed on the Japanese layout. Letters
// Qt::Key_A..Key_Z (0x41..0x5a) and digits Key_0..Key_9 (0x30..0x39) are themselves; the characters
// of the punctuation keys, unshifted and shifted, give their key (Key_Comma 0x2c and Key_Less 0x3c
// give ','; Key_Exclam 0x21 gives '1'); Key_Escape 0x01000000, Key_Tab 0x01000001 (and Key_Backtab
// 0x01000002), Key_Backspace 0x01000003, Key_Return 0x01000004 and Key_Enter 0x01000005, Key_Space
// 0x20; Key_Shift 0x01000020, Key_Control 0x01000021 and Key_Alt 0x01000023 give the left side,
// as the event does not tell. Key_yen 0xa5 and Key_Bar 0x7c give '¥', Key_Backslash 0x5c and
// Key_Underscore 0x5f give '\' (the "ro" key).
int VirtualKeyFromQtKey(int nQtKey);
