#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KeyMap.h"
#include "VirtualKeys.h"

namespace
{
struct NoteEvent
{
    int nKey;
    int nTone;
    int bOn;
    bool operator==(const NoteEvent&) const = default;
};

void PrintTo(const NoteEvent& e, std::ostream* os)
{
    *os << "{note " << e.nKey << ", tone " << e.nTone << (e.bOn ? ", on}" : ", off}");
}

// Drives the note input the way the editor page does: record the key event, then offer the message.
class NoteKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // g_keyMap lives for the whole run: start every test with every key up.
        CKeyQ discard;
        ReleaseAllNoteKeys(false, discard);
    }

    bool Press(int nVirtualKey)
    {
        m_keyStates.SetKeyDown(nVirtualKey, true);
        return HandleNoteKey(true, MessageKeyOf(nVirtualKey), m_bSplit, m_keyStates, m_queue);
    }

    bool Release(int nVirtualKey)
    {
        m_keyStates.SetKeyDown(nVirtualKey, false);
        return HandleNoteKey(false, MessageKeyOf(nVirtualKey), m_bSplit, m_keyStates, m_queue);
    }

    // A release while Alt is held: the page ends the note instead of playing the message.
    bool ReleaseWithAlt(int nVirtualKey)
    {
        m_keyStates.SetKeyDown(nVirtualKey, false);
        return EndNoteKey(MessageKeyOf(nVirtualKey), m_bSplit, m_keyStates, m_queue);
    }

    // A press while Alt is held: only recorded, never played.
    void PressWithAlt(int nVirtualKey) { m_keyStates.SetKeyDown(nVirtualKey, true); }

    std::vector<NoteEvent> Take()
    {
        std::vector<NoteEvent> events;
        while (std::unique_ptr<CKeyQItem> item{m_queue.Get(false, m_quit)})
            events.push_back({item->m_nKey, item->m_nTone, item->m_bOn});
        return events;
    }

    bool m_bSplit = false;
    CKeyStateTable m_keyStates;
    CKeyQ m_queue;
    CSyncEvent m_quit;
};

using Events = std::vector<NoteEvent>;

// The message key of each row of the map, in its order, as the keys are named on the Japanese
// layout: left Shift, A Z S X C F V G B N J M K , L . / : \ ] right Shift, then Tab 1 Q 2 W 3 E R 5 T
// 6 Y U 8 I 9 O 0 P @ ^ [ ¥ Enter, then the swallowed D H ; 4 7 - Backspace.
const int kRowKeys[kKeyMapRows] = {
    16,  'A', 'Z', 'S', 'X', 'C', 'F', 'V', 'G', 'B', 'N', 'J', 'M', 'K', 188, 'L', 190, 191,
    186, 226, 221, 16,  9,   '1', 'Q', '2', 'W', '3', 'E', 'R', '5', 'T', '6', 'Y', 'U', '8',
    'I', '9', 'O', '0', 'P', 192, 222, 219, 220, 13,  'D', 'H', 187, '4', '7', 189, 8,
};

TEST_F(NoteKeys, MapHoldsTheKeysInOrderWithNotesHalvesAndSwallowedKeys)
{
    for (int i = 0; i < kKeyMapRows; ++i)
    {
        const KeyMapEntry& row = g_keyMap[static_cast<std::size_t>(i)];
        EXPECT_EQ(row.nMsgKey, kRowKeys[i]) << "row " << i;
        EXPECT_EQ(row.bDown, 0) << "row " << i;
        if (i < 46)
        {
            EXPECT_EQ(row.nNote, i) << "row " << i;
            EXPECT_EQ(row.nHalf, i < 22 ? 0 : 1) << "row " << i;
        }
        else
        {
            EXPECT_EQ(row.nNote, NOTE_SWALLOW) << "row " << i;
            EXPECT_EQ(row.nHalf, i < 49 ? 0 : 1) << "row " << i;
        }
        const int nStateKey = i == 0 ? kVkLShift : (i == 21 ? kVkRShift : row.nMsgKey);
        EXPECT_EQ(row.nStateKey, nStateKey) << "row " << i;
    }
}

TEST_F(NoteKeys, HeldKeyRepeatsQueueNothing)
{
    EXPECT_TRUE(Press('Z'));
    EXPECT_EQ(Take(), (Events{{2, 0, 1}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Press('Z'));
    EXPECT_EQ(Take(), Events{});
    EXPECT_TRUE(Release('Z'));
    EXPECT_EQ(Take(), (Events{{2, 0, 0}}));
    EXPECT_TRUE(Release('Z'));
    EXPECT_EQ(Take(), Events{});
}

TEST_F(NoteKeys, EachShiftPlaysItsOwnRow)
{
    EXPECT_TRUE(Press(kVkLShift));
    EXPECT_EQ(Take(), (Events{{0, 0, 1}}));
    EXPECT_TRUE(Press(kVkRShift));
    EXPECT_EQ(Take(), (Events{{21, 0, 1}}));
    EXPECT_TRUE(Release(kVkLShift));
    EXPECT_EQ(Take(), (Events{{0, 0, 0}}));
    EXPECT_TRUE(Press(kVkRShift)); // auto-repeat of the right Shift
    EXPECT_EQ(Take(), Events{});
    EXPECT_TRUE(Release(kVkRShift));
    EXPECT_EQ(Take(), (Events{{21, 0, 0}}));
}

TEST_F(NoteKeys, SwallowedKeysAreConsumedSilently)
{
    for (int nKey : std::initializer_list<int>{'D', 'H', kVkOemPlus, '4', '7', kVkOemMinus, kVkBack})
    {
        EXPECT_TRUE(Press(nKey)) << nKey;
        EXPECT_TRUE(Release(nKey)) << nKey;
        EXPECT_EQ(Take(), Events{}) << nKey;
    }
}

TEST_F(NoteKeys, KeysOutsideTheMapAreLeftAlone)
{
    for (int nKey : {kVkSpace, kVkEscape, 37, 38, 112, kVkLMenu, kVkLControl, 0})
    {
        EXPECT_FALSE(Press(nKey)) << nKey;
        EXPECT_FALSE(Release(nKey)) << nKey;
    }
    EXPECT_EQ(Take(), Events{});
}

struct SplitCase
{
    bool bSplit;
    int nKey;
    NoteEvent on;
};

TEST_F(NoteKeys, SplitDecidesTheToneIndex)
{
    const SplitCase cases[] = {
        {false, 'Z', {2, 0, 1}},     {false, 'Q', {24, 0, 1}},      {false, kVkReturn, {45, 0, 1}},
        {false, kVkTab, {22, 0, 1}}, {true, 'Z', {2, 0, 1}},        {true, kVkRShift, {21, 0, 1}},
        {true, kVkOem6, {20, 0, 1}}, {true, kVkTab, {22, 1, 1}},    {true, 'Q', {24, 1, 1}},
        {true, kVkOem5, {44, 1, 1}}, {true, kVkReturn, {45, 1, 1}},
    };
    for (const SplitCase& c : cases)
    {
        m_bSplit = c.bSplit;
        Press(c.nKey);
        Release(c.nKey);
        const NoteEvent off = {c.on.nKey, c.on.nTone, 0};
        EXPECT_EQ(Take(), (Events{c.on, off})) << c.nKey << (c.bSplit ? " split" : "");
    }
}

TEST_F(NoteKeys, ReleaseCarriesTheSplitOfItsOwnTime)
{
    Press('Q');
    m_bSplit = true;
    Release('Q');
    EXPECT_EQ(Take(), (Events{{24, 0, 1}, {24, 1, 0}}));
    Press('Q');
    m_bSplit = false;
    Release('Q');
    EXPECT_EQ(Take(), (Events{{24, 1, 1}, {24, 0, 0}}));
}

TEST_F(NoteKeys, ReleaseAllEndsEverySoundingKeyOnce)
{
    m_bSplit = true;
    Press('Q');
    Press('Z');
    Press(kVkLShift);
    Press('D');
    Take();
    // The window lost the keyboard: every sounding key ends, in map order, with the present split.
    m_bSplit = false;
    ReleaseAllNoteKeys(m_bSplit, m_queue);
    EXPECT_EQ(Take(), (Events{{0, 0, 0}, {2, 0, 0}, {24, 0, 0}}));
    ReleaseAllNoteKeys(m_bSplit, m_queue);
    EXPECT_EQ(Take(), Events{});
    // Back in the window, a fresh press plays again.
    m_keyStates.Clear();
    Press('Z');
    EXPECT_EQ(Take(), (Events{{2, 0, 1}}));
}

TEST_F(NoteKeys, ReleaseWithAltEndsTheNote)
{
    Press('Z');
    EXPECT_TRUE(ReleaseWithAlt('Z'));
    EXPECT_EQ(Take(), (Events{{2, 0, 1}, {2, 0, 0}}));
    // The next press plays again instead of being taken for a repeat.
    Press('Z');
    EXPECT_EQ(Take(), (Events{{2, 0, 1}}));
    EXPECT_TRUE(ReleaseWithAlt('H'));
    EXPECT_FALSE(ReleaseWithAlt(kVkSpace));
    EXPECT_EQ(Take(), Events{});
}

TEST_F(NoteKeys, ReleaseWithAltNeverStartsTheOtherShift)
{
    Press(kVkLShift);
    PressWithAlt(kVkRShift); // not played: Alt was held
    EXPECT_TRUE(ReleaseWithAlt(kVkLShift));
    EXPECT_EQ(Take(), (Events{{0, 0, 1}, {0, 0, 0}}));
    // Plain Shift messages, by contrast, look at both Shifts and play the right one, which is held.
    Press(kVkLShift);
    Release(kVkLShift);
    EXPECT_EQ(Take(), (Events{{0, 0, 1}, {21, 0, 1}, {0, 0, 0}}));
}

TEST_F(NoteKeys, ReleaseWithAltOfAKeyNotSoundingQueuesNothing)
{
    PressWithAlt('Z');
    EXPECT_TRUE(ReleaseWithAlt('Z'));
    EXPECT_EQ(Take(), Events{});
}
} // namespace
