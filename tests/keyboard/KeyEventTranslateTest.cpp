#include "KeyEventTranslate.h"
#include "VirtualKeys.h"

#include <QKeyEvent>
#include <cstdint>
#include <gtest/gtest.h>

namespace
{
struct WindowsCase
{
    std::uint32_t nVirtualKey;
    std::uint32_t nScanCode;
    int nExpected;
};

TEST(KeyEventTranslate, WindowsKeysAsTheyAreWithModifiersBySide)
{
    const WindowsCase cases[] = {
        {kVkShift, 0x2a, kVkLShift},
        {kVkShift, 0x36, kVkRShift},
        {kVkControl, 0x1d, kVkLControl},
        {kVkControl, 0x11d, kVkRControl},
        {kVkMenu, 0x38, kVkLMenu},
        {kVkMenu, 0x138, kVkRMenu},
        {'Z', 0x2c, 'Z'},
        {kVkReturn, 0x11c, kVkReturn}, // keypad Enter
        {kVkOem102, 0x73, kVkOem102},  // the "ro" key
        {kVkOem102, 0x56, 0},          // the ISO key left of Z, between notes 0 and 2: nothing
        {kVkOem5, 0x7d, kVkOem5},      // the Yen key
        {kVkTab, 0x0f, kVkTab},
        {0x100, 0, 0},
    };
    for (const WindowsCase& c : cases)
    {
        EXPECT_EQ(VirtualKeyFromWindowsKey(c.nVirtualKey, c.nScanCode), c.nExpected)
            << "virtual key " << c.nVirtualKey << ", scan code " << c.nScanCode;
    }
}

QKeyEvent KeyEvent(Qt::Key key, std::uint32_t nScanCode)
{
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, nScanCode, 0, 0);
}

TEST(KeyEventTranslate, TheNativeScanCodeNamesThePhysicalKey)
{
    // The key right of L: ';' on US layouts, '+' shifted on the Japanese one; either way VK_OEM_PLUS.
    EXPECT_EQ(VirtualKeyOfEvent(KeyEvent(Qt::Key_Semicolon, 47)), kVkOemPlus);
    // A French layout's A sits where Q is.
    EXPECT_EQ(VirtualKeyOfEvent(KeyEvent(Qt::Key_A, 24)), 'Q');
    EXPECT_EQ(VirtualKeyOfEvent(KeyEvent(Qt::Key_Shift, 62)), kVkRShift);
    EXPECT_EQ(VirtualKeyOfEvent(KeyEvent(Qt::Key_F1, 67)), 0);
}

TEST(KeyEventTranslate, EventsWithoutANativeCodeFallBackToTheQtKey)
{
    EXPECT_EQ(VirtualKeyOfEvent(KeyEvent(Qt::Key_A, 0)), 'A');
    EXPECT_EQ(VirtualKeyOfEvent(KeyEvent(Qt::Key_Backtab, 0)), kVkTab);
    EXPECT_EQ(VirtualKeyOfEvent(KeyEvent(Qt::Key_Shift, 0)), kVkLShift);
    EXPECT_EQ(VirtualKeyOfEvent(KeyEvent(Qt::Key_F1, 0)), 0);
}
} // namespace
