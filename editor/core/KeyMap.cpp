#include "KeyMap.h"

#include <memory>

#include "VirtualKeys.h"

std::array<KeyMapEntry, kKeyMapRows> g_keyMap = {{
    // Lower half: white keys on the bottom row, black keys on the home row.
    {kVkShift, kVkLShift, 0, 0, 0},         // left Shift  G
    {'A', 'A', 1, 0, 0},                    //             G#
    {'Z', 'Z', 2, 0, 0},                    //             A
    {'S', 'S', 3, 0, 0},                    //             A#
    {'X', 'X', 4, 0, 0},                    //             B
    {'C', 'C', 5, 0, 0},                    //             C
    {'F', 'F', 6, 0, 0},                    //             C#
    {'V', 'V', 7, 0, 0},                    //             D
    {'G', 'G', 8, 0, 0},                    //             D#
    {'B', 'B', 9, 0, 0},                    //             E
    {'N', 'N', 10, 0, 0},                   //             F
    {'J', 'J', 11, 0, 0},                   //             F#
    {'M', 'M', 12, 0, 0},                   //             G
    {'K', 'K', 13, 0, 0},                   //             G#
    {kVkOemComma, kVkOemComma, 14, 0, 0},   // ,  A
    {'L', 'L', 15, 0, 0},                   //    A#
    {kVkOemPeriod, kVkOemPeriod, 16, 0, 0}, // .  B
    {kVkOem2, kVkOem2, 17, 0, 0},           // /  C
    {kVkOem1, kVkOem1, 18, 0, 0},           // :  C#
    {kVkOem102, kVkOem102, 19, 0, 0},       // \  D (the key right of /)
    {kVkOem6, kVkOem6, 20, 0, 0},           // ]  D#
    {kVkShift, kVkRShift, 21, 0, 0},        // right Shift  E
    // Upper half: white keys on the top letter row, black keys on the digit row.
    {kVkTab, kVkTab, 22, 1, 0},       // Tab  F
    {'1', '1', 23, 1, 0},             //      F#
    {'Q', 'Q', 24, 1, 0},             //      G
    {'2', '2', 25, 1, 0},             //      G#
    {'W', 'W', 26, 1, 0},             //      A
    {'3', '3', 27, 1, 0},             //      A#
    {'E', 'E', 28, 1, 0},             //      B
    {'R', 'R', 29, 1, 0},             //      C
    {'5', '5', 30, 1, 0},             //      C#
    {'T', 'T', 31, 1, 0},             //      D
    {'6', '6', 32, 1, 0},             //      D#
    {'Y', 'Y', 33, 1, 0},             //      E
    {'U', 'U', 34, 1, 0},             //      F
    {'8', '8', 35, 1, 0},             //      F#
    {'I', 'I', 36, 1, 0},             //      G
    {'9', '9', 37, 1, 0},             //      G#
    {'O', 'O', 38, 1, 0},             //      A
    {'0', '0', 39, 1, 0},             //      A#
    {'P', 'P', 40, 1, 0},             //      B
    {kVkOem3, kVkOem3, 41, 1, 0},     // @  C
    {kVkOem7, kVkOem7, 42, 1, 0},     // ^  C#
    {kVkOem4, kVkOem4, 43, 1, 0},     // [  D
    {kVkOem5, kVkOem5, 44, 1, 0},     // ¥  D#
    {kVkReturn, kVkReturn, 45, 1, 0}, // Enter  E
    // Where a piano has no black key (between B and C, E and F): consumed, silent.
    {'D', 'D', NOTE_SWALLOW, 0, 0},
    {'H', 'H', NOTE_SWALLOW, 0, 0},
    {kVkOemPlus, kVkOemPlus, NOTE_SWALLOW, 0, 0}, // ;
    {'4', '4', NOTE_SWALLOW, 1, 0},
    {'7', '7', NOTE_SWALLOW, 1, 0},
    {kVkOemMinus, kVkOemMinus, NOTE_SWALLOW, 1, 0},
    {kVkBack, kVkBack, NOTE_SWALLOW, 1, 0},
}};

namespace
{
// The key of the row is down: a plain row follows its own message, a Shift row its own Shift key.
int RowKeyDown(const KeyMapEntry& row, bool bKeyDown, const CKeyStateTable& keyStates)
{
    if (row.nMsgKey == row.nStateKey)
        return bKeyDown ? 1 : 0;
    return keyStates.IsKeyDown(row.nStateKey) ? 1 : 0;
}

// Queues the row's event and then records it; if the event cannot be allocated the failure
// propagates and bDown keeps its value, so the key's next message tries again.
void QueueRowEvent(KeyMapEntry& row, int bOn, bool bSplit, CKeyQ& queue)
{
    const int nTone = bSplit ? row.nHalf : 0;
    auto item = std::make_unique<CKeyQItem>(row.nNote, nTone, bOn);
    queue.Put(item.get());
    item.release(); // the queue owns it now
    row.bDown = bOn;
}

// The rows of nMsgKey; queues a note-on for a row that went down only when bMayStart.
bool VisitKeyRows(bool bKeyDown, bool bMayStart, int nMsgKey, bool bSplit, const CKeyStateTable& keyStates,
                  CKeyQ& queue)
{
    bool bHandled = false;
    for (KeyMapEntry& row : g_keyMap)
    {
        if (row.nMsgKey != nMsgKey)
            continue;
        bHandled = true;
        if (row.nNote == NOTE_SWALLOW)
            continue;
        const int down = RowKeyDown(row, bKeyDown, keyStates);
        if (down == row.bDown || (down && !bMayStart))
            continue;
        QueueRowEvent(row, down, bSplit, queue);
    }
    return bHandled;
}
} // namespace

bool HandleNoteKey(bool bKeyDown, int nMsgKey, bool bSplit, const CKeyStateTable& keyStates, CKeyQ& queue)
{
    return VisitKeyRows(bKeyDown, true, nMsgKey, bSplit, keyStates, queue);
}

bool EndNoteKey(int nMsgKey, bool bSplit, const CKeyStateTable& keyStates, CKeyQ& queue)
{
    return VisitKeyRows(false, false, nMsgKey, bSplit, keyStates, queue);
}

void ReleaseAllNoteKeys(bool bSplit, CKeyQ& queue)
{
    for (KeyMapEntry& row : g_keyMap)
    {
        if (row.bDown)
            QueueRowEvent(row, 0, bSplit, queue);
    }
}
