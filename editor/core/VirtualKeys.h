#pragma once

// Windows virtual-key codes that the note input and the editor page work with. The key map is
// written in these codes; on other platforms the key translation produces them.

constexpr int kVkBack = 8; // Backspace
constexpr int kVkTab = 9;
constexpr int kVkReturn = 13;  // Enter, main block and keypad
constexpr int kVkShift = 16;   // either Shift; the code a Shift key message carries
constexpr int kVkControl = 17; // either Ctrl
constexpr int kVkMenu = 18;    // either Alt
constexpr int kVkEscape = 27;
constexpr int kVkSpace = 32;
constexpr int kVkLShift = 160;
constexpr int kVkRShift = 161;
constexpr int kVkLControl = 162;
constexpr int kVkRControl = 163;
constexpr int kVkLMenu = 164;
constexpr int kVkRMenu = 165;
// Punctuation keys, named by what they show on the Japanese 106/109-key layout.
constexpr int kVkOem1 = 186;      // ':'
constexpr int kVkOemPlus = 187;   // ';'
constexpr int kVkOemComma = 188;  // ','
constexpr int kVkOemMinus = 189;  // '-'
constexpr int kVkOemPeriod = 190; // '.'
constexpr int kVkOem2 = 191;      // '/'
constexpr int kVkOem3 = 192;      // '@'
constexpr int kVkOem4 = 219;      // '['
constexpr int kVkOem5 = 220;      // '¥'
constexpr int kVkOem6 = 221;      // ']'
constexpr int kVkOem7 = 222;      // '^'
constexpr int kVkOem102 = 226;    // '\' (the "ro" key right of '/')
// Letters and digits are their upper-case ASCII codes: 'A' = 65, '0' = 48.

constexpr int kVirtualKeyCount = 256; // codes run 0..255; 0 means "no virtual key"

// The code a key message carries for a key: Windows reports either Shift as VK_SHIFT, either Ctrl as
// VK_CONTROL and either Alt as VK_MENU; every other key as itself.
constexpr int MessageKeyOf(int nVirtualKey)
{
    switch (nVirtualKey)
    {
    case kVkLShift:
    case kVkRShift:
        return kVkShift;
    case kVkLControl:
    case kVkRControl:
        return kVkControl;
    case kVkLMenu:
    case kVkRMenu:
        return kVkMenu;
    default:
        return nVirtualKey;
    }
}
