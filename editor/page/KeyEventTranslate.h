#pragma once

#include <cstdint>

class QKeyEvent;

// The virtual-key code of the physical key of a Qt key event, as the key map knows it (Shift, Ctrl
// and Alt by side; 0 for a key the editor has no use for).
//
// Linux (X11 and Wayland): the native scan code is the XKB keycode, evdev + 8, and names a place on
// the keyboard whatever the layout. Windows: the native virtual key as it is, with the two Shifts
// told apart by their scan codes. An event without a native code (one made up by the program or a
// test) falls back to the Qt key, read as typed on the Japanese layout.
int VirtualKeyOfEvent(const QKeyEvent& event);

// Windows' key message pair: the virtual key in wParam and the scan code as Qt gives it (bits 16..24
// of lParam: the scan code and, in bit 8, the extended-key flag). Windows reports either Shift as
// VK_SHIFT, told apart by scan code 0x2A (left) and 0x36 (right); either Ctrl as VK_CONTROL and
// either Alt as VK_MENU, the right ones flagged extended. VK_OEM_102 of the ISO key left of Z (scan
// code 0x56) gives 0, like that key on Linux; the JIS "ro" key keeps it. Other keys come out as they
// are; codes beyond 255 give 0.
int VirtualKeyFromWindowsKey(std::uint32_t nNativeVirtualKey, std::uint32_t nScanCode);
