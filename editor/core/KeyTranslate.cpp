#include "KeyTranslate.h"

#include "VirtualKeys.h"

namespace
{
struct CodeKey
{
    int nCode;
    int nVirtualKey;
};

// Physical keys by evdev code, with the virtual key each has on the Japanese 106/109-key layout.
constexpr CodeKey kEvdevKeys[] = {
    {1, kVkEscape},
    // Digit row: 1..0, then '-', '^', '¥' and Backspace.
    {2, '1'},
    {3, '2'},
    {4, '3'},
    {5, '4'},
    {6, '5'},
    {7, '6'},
    {8, '7'},
    {9, '8'},
    {10, '9'},
    {11, '0'},
    {12, kVkOemMinus}, // KEY_MINUS
    {13, kVkOem7},     // KEY_EQUAL: '^'
    {124, kVkOem5},    // KEY_YEN: '¥'
    {14, kVkBack},
    // Top letter row: Tab, Q..P, '@', '[', Enter.
    {15, kVkTab},
    {16, 'Q'},
    {17, 'W'},
    {18, 'E'},
    {19, 'R'},
    {20, 'T'},
    {21, 'Y'},
    {22, 'U'},
    {23, 'I'},
    {24, 'O'},
    {25, 'P'},
    {26, kVkOem3}, // KEY_LEFTBRACE: '@'
    {27, kVkOem4}, // KEY_RIGHTBRACE: '['
    {28, kVkReturn},
    {96, kVkReturn}, // KEY_KPENTER, which Windows also reports as VK_RETURN
    // Home row: A..L, ';', ':', ']'.
    {30, 'A'},
    {31, 'S'},
    {32, 'D'},
    {33, 'F'},
    {34, 'G'},
    {35, 'H'},
    {36, 'J'},
    {37, 'K'},
    {38, 'L'},
    {39, kVkOemPlus}, // KEY_SEMICOLON: ';'
    {40, kVkOem1},    // KEY_APOSTROPHE: ':'
    {43, kVkOem6},    // KEY_BACKSLASH: ']'
    // Bottom row: left Shift, Z..M, ',', '.', '/', '\' (ro), right Shift.
    {42, kVkLShift},
    // KEY_102ND, the ISO key left of Z, plays nothing: it stands between the notes of left Shift and
    // Z, where no note of the map fits.
    {44, 'Z'},
    {45, 'X'},
    {46, 'C'},
    {47, 'V'},
    {48, 'B'},
    {49, 'N'},
    {50, 'M'},
    {51, kVkOemComma},
    {52, kVkOemPeriod},
    {53, kVkOem2},
    {89, kVkOem102}, // KEY_RO: '\'
    {54, kVkRShift},
    // Space row.
    {29, kVkLControl},
    {97, kVkRControl},
    {56, kVkLMenu},
    {100, kVkRMenu},
    {57, kVkSpace},
};

constexpr int kQtKeyEscape = 0x01000000;
constexpr int kQtKeyTab = 0x01000001;
constexpr int kQtKeyBacktab = 0x01000002;
constexpr int kQtKeyBackspace = 0x01000003;
constexpr int kQtKeyReturn = 0x01000004;
constexpr int kQtKeyEnter = 0x01000005;
constexpr int kQtKeyShift = 0x01000020;
constexpr int kQtKeyControl = 0x01000021;
constexpr int kQtKeyAlt = 0x01000023;

// Qt::Key values that are not letters or digits, by the character they stand for, with the key that
// types that character on the Japanese layout, unshifted or shifted.
constexpr CodeKey kQtKeys[] = {
    {kQtKeyEscape, kVkEscape},
    {kQtKeyTab, kVkTab},
    {kQtKeyBacktab, kVkTab},
    {kQtKeyBackspace, kVkBack},
    {kQtKeyReturn, kVkReturn},
    {kQtKeyEnter, kVkReturn},
    {kQtKeyShift, kVkLShift},
    {kQtKeyControl, kVkLControl},
    {kQtKeyAlt, kVkLMenu},
    {' ', kVkSpace},
    // Shifted digits: ! " # $ % & ' ( )
    {'!', '1'},
    {'"', '2'},
    {'#', '3'},
    {'$', '4'},
    {'%', '5'},
    {'&', '6'},
    {'\'', '7'},
    {'(', '8'},
    {')', '9'},
    {'-', kVkOemMinus},
    {'=', kVkOemMinus},
    {'^', kVkOem7},
    {'~', kVkOem7},
    {0xa5, kVkOem5},
    {'|', kVkOem5}, // Qt::Key_yen
    {'@', kVkOem3},
    {'`', kVkOem3},
    {'[', kVkOem4},
    {'{', kVkOem4},
    {';', kVkOemPlus},
    {'+', kVkOemPlus},
    {':', kVkOem1},
    {'*', kVkOem1},
    {']', kVkOem6},
    {'}', kVkOem6},
    {',', kVkOemComma},
    {'<', kVkOemComma},
    {'.', kVkOemPeriod},
    {'>', kVkOemPeriod},
    {'/', kVkOem2},
    {'?', kVkOem2},
    {'\\', kVkOem102},
    {'_', kVkOem102},
};

template <std::size_t N> int Lookup(const CodeKey (&table)[N], int nCode)
{
    for (const CodeKey& entry : table)
    {
        if (entry.nCode == nCode)
            return entry.nVirtualKey;
    }
    return 0;
}
} // namespace

int VirtualKeyFromEvdev(int nEvdevCode)
{
    return Lookup(kEvdevKeys, nEvdevCode);
}

int VirtualKeyFromXkbKeycode(std::uint32_t nKeycode)
{
    // XKB keycodes are evdev codes shifted up by 8; anything beyond the evdev range is no key of ours.
    constexpr std::uint32_t kXkbOffset = 8;
    constexpr std::uint32_t kLastEvdev = 0x2ff;
    if (nKeycode < kXkbOffset || nKeycode - kXkbOffset > kLastEvdev)
        return 0;
    return VirtualKeyFromEvdev(static_cast<int>(nKeycode - kXkbOffset));
}

int VirtualKeyFromQtKey(int nQtKey)
{
    if ((nQtKey >= 'A' && nQtKey <= 'Z') || (nQtKey >= '0' && nQtKey <= '9'))
        return nQtKey;
    return Lookup(kQtKeys, nQtKey);
}
