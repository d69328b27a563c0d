#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "KeyMap.h"
#include "KeyStates.h"
#include "KeyTranslate.h"
#include "VirtualKeys.h"

namespace
{
// XKB keycodes (evdev + 8) of the physical keys of a Japanese 106/109-key keyboard, one per row of
// the key map, in the map's order.
const std::uint32_t kRowKeycodes[kKeyMapRows] = {
    50, 38, 52, 39, 53, 54, 41, 55, 42, 56, 57, 44, 58, 45, 59, 46, 60, 61, 48, 97, 51, 62, // bottom and home
                                                                                            // rows
    23, 10, 24, 11, 25, 12, 26, 27, 14, 28, 15, 29, 30, 17, 31, 18, 32, 19, 33, 34, 21, 35, 132,
    36,                         // top rows
    40, 43, 47, 13, 16, 20, 22, // D H ; 4 7 - Backspace
};

TEST(KeyTranslate, JapaneseKeyboardReachesEveryRowOfTheMap)
{
    for (int i = 0; i < kKeyMapRows; ++i)
    {
        const KeyMapEntry& row = g_keyMap[static_cast<std::size_t>(i)];
        const int nVirtualKey = VirtualKeyFromXkbKeycode(kRowKeycodes[i]);
        EXPECT_EQ(nVirtualKey, row.nStateKey) << "row " << i << ", keycode " << kRowKeycodes[i];
        EXPECT_EQ(MessageKeyOf(nVirtualKey), row.nMsgKey) << "row " << i;
    }
}

struct KeyCase
{
    std::uint32_t nKeycode;
    int nVirtualKey;
};

TEST(KeyTranslate, ModifiersEscapeSpaceAndOtherKeys)
{
    const KeyCase cases[] = {
        {9, kVkEscape},
        {65, kVkSpace},
        {50, kVkLShift},
        {62, kVkRShift},
        {37, kVkLControl},
        {105, kVkRControl},
        {64, kVkLMenu},
        {108, kVkRMenu},
        {104, kVkReturn}, // keypad Enter
        {94, 0},          // ISO key left of Z: between left Shift and Z no note fits
        {67, 0},          // F1
        {113, 0},         // Left arrow
        {49, 0},          // Hankaku/Zenkaku
        {7, 0},
        {0, 0},
        {0x2ff + 9, 0},
        {0xffffffffu, 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(VirtualKeyFromXkbKeycode(c.nKeycode), c.nVirtualKey) << c.nKeycode;
    EXPECT_EQ(VirtualKeyFromEvdev(30), 'A');
    EXPECT_EQ(VirtualKeyFromEvdev(-1), 0);
}

TEST(KeyTranslate, MessageKeysOfSidedModifiers)
{
    EXPECT_EQ(MessageKeyOf(kVkLShift), kVkShift);
    EXPECT_EQ(MessageKeyOf(kVkRShift), kVkShift);
    EXPECT_EQ(MessageKeyOf(kVkLControl), kVkControl);
    EXPECT_EQ(MessageKeyOf(kVkRControl), kVkControl);
    EXPECT_EQ(MessageKeyOf(kVkLMenu), kVkMenu);
    EXPECT_EQ(MessageKeyOf(kVkRMenu), kVkMenu);
    EXPECT_EQ(MessageKeyOf('A'), 'A');
    EXPECT_EQ(MessageKeyOf(kVkOem102), kVkOem102);
}

struct QtKeyCase
{
    int nQtKey;
    int nVirtualKey;
};

TEST(KeyTranslate, QtKeysAsTypedOnTheJapaneseLayout)
{
    const QtKeyCase cases[] = {
        {0x41, 'A'},       {0x5a, 'Z'},       {0x30, '0'},       {0x39, '9'},     {0x01000004, 13},
        {0x01000005, 13},  {0x01000001, 9},   {0x01000002, 9},   {0x01000003, 8}, {0x01000000, 27},
        {0x01000020, 160}, {0x01000021, 162}, {0x01000023, 164}, {0x20, 32},      {0x2c, 188},
        {0x3c, 188},       {0x2e, 190},       {0x2f, 191},       {0x3a, 186},     {0x2a, 186},
        {0x3b, 187},       {0x2b, 187},       {0x5d, 221},       {0x40, 192},     {0x5e, 222},
        {0x5b, 219},       {0x2d, 189},       {0x3d, 189},       {0xa5, 220},     {0x7c, 220},
        {0x5c, 226},       {0x5f, 226},       {0x21, '1'},       {0x22, '2'},     {0x26, '6'},
        {0x27, '7'},       {0x29, '9'},       {0x01000030, 0}, // F1
        {0x01000012, 0},                                       // Left
        {0x61, 0},                                             // Qt has no lower-case key values
    };
    for (const QtKeyCase& c : cases)
        EXPECT_EQ(VirtualKeyFromQtKey(c.nQtKey), c.nVirtualKey) << std::hex << c.nQtKey;
}

TEST(KeyStates, SidedModifiersAndTheirCommonCode)
{
    CKeyStateTable states;
    states.SetKeyDown(kVkLShift, true);
    EXPECT_TRUE(states.IsKeyDown(kVkLShift));
    EXPECT_TRUE(states.IsKeyDown(kVkShift));
    EXPECT_FALSE(states.IsKeyDown(kVkRShift));
    states.SetKeyDown(kVkRShift, true);
    states.SetKeyDown(kVkLShift, false);
    EXPECT_TRUE(states.IsKeyDown(kVkShift));
    states.SetKeyDown(kVkRShift, false);
    EXPECT_FALSE(states.IsKeyDown(kVkShift));

    states.SetKeyDown(kVkRMenu, true);
    EXPECT_TRUE(states.IsKeyDown(kVkMenu));
    EXPECT_FALSE(states.IsKeyDown(kVkControl));
    states.SetKeyDown(kVkLControl, true);
    EXPECT_TRUE(states.IsKeyDown(kVkControl));

    states.SetKeyDown('A', true);
    EXPECT_TRUE(states.IsKeyDown('A'));
    states.Clear();
    for (int nKey : std::initializer_list<int>{'A', kVkMenu, kVkRMenu, kVkControl, kVkLControl})
        EXPECT_FALSE(states.IsKeyDown(nKey)) << nKey;

    states.SetKeyDown(-1, true);
    states.SetKeyDown(256, true);
    EXPECT_FALSE(states.IsKeyDown(-1));
    EXPECT_FALSE(states.IsKeyDown(256));
}

// The whole road of a key on Linux: keycode, translation, state, note input.
TEST(KeyTranslate, ShiftsThroughTheWholeRoad)
{
    CKeyQ discard;
    ReleaseAllNoteKeys(false, discard);
    CKeyStateTable states;
    CKeyQ queue;
    auto send = [&](std::uint32_t nKeycode, bool bDown)
    {
        const int nVirtualKey = VirtualKeyFromXkbKeycode(nKeycode);
        states.SetKeyDown(nVirtualKey, bDown);
        return HandleNoteKey(bDown, MessageKeyOf(nVirtualKey), false, states, queue);
    };
    EXPECT_TRUE(send(62, true)); // right Shift
    EXPECT_TRUE(send(50, true)); // left Shift
    EXPECT_TRUE(send(62, false));
    CSyncEvent quit;
    const int expected[][2] = {{21, 1}, {0, 1}, {21, 0}};
    for (const auto& e : expected)
    {
        CKeyQItem* item = queue.Get(false, quit);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nKey, e[0]);
        EXPECT_EQ(item->m_bOn, e[1]);
        delete item;
    }
    EXPECT_EQ(queue.Get(false, quit), nullptr);
    ReleaseAllNoteKeys(false, discard);
}
} // namespace

namespace
{
// The note a physical key (evdev code) plays, or -1 when it plays none.
int NoteOfKey(int nEvdevCode)
{
    const int nVirtualKey = VirtualKeyFromEvdev(nEvdevCode);
    for (const KeyMapEntry& entry : g_keyMap)
    {
        if (nVirtualKey != 0 && entry.nStateKey == nVirtualKey)
            return entry.nNote >= 0 ? entry.nNote : -1;
    }
    return -1;
}

struct BoardRow
{
    const char* pszName;
    std::vector<int> keys; // evdev codes from left to right
};

// The rows of the three common boards, key by key from the left. Every key that plays must play a
// higher note than every playing key to its left, so each row runs up like a piano.
const BoardRow kBoardRows[] = {
    {"ANSI bottom", {42, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54}},
    {"ISO bottom", {42, 86, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54}},
    {"JIS bottom", {42, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 89, 54}},
    {"ANSI home", {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 28}},
    {"ISO and JIS home", {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 43}},
    // ANSI's key above Enter reports the same code as the ISO and JIS key left of Enter (43), which
    // plays note 20 in the home row; the board cannot be told apart from the code, so that key is
    // checked where ISO and JIS have it.
    {"ANSI top", {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
    {"ISO and JIS top", {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}},
    {"ANSI and ISO digits", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    {"JIS digits", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 124, 14}},
};

TEST(KeyTranslate, EveryRowOfEveryBoardPlaysItsNotesInOrder)
{
    for (const BoardRow& row : kBoardRows)
    {
        int nLast = -1;
        for (const int nKey : row.keys)
        {
            const int nNote = NoteOfKey(nKey);
            if (nNote >= 0)
            {
                EXPECT_GT(nNote, nLast) << row.pszName << ": key " << nKey;
                nLast = nNote;
            }
        }
    }
}
} // namespace
