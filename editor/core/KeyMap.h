#pragma once

#include <array>

#include "KeyQ.h"
#include "KeyStates.h"

// The computer keyboard as a piano: 53 keys by virtual-key code, laid out for the Japanese
// 106/109-key keyboard. The lower half runs from left Shift (note 0, G) over the bottom letter row to
// right Shift (note 21, E) with its sharps on the home row; the upper half from Tab (note 22, F) over
// the top letter row to Enter (note 45, E) with its sharps on the digit row. Seven keys sit where a
// piano has no black key: they are swallowed and play nothing.

constexpr int NOTE_SWALLOW = -100;

struct KeyMapEntry
{
    int nMsgKey;   // virtual-key code the key message carries (VK_SHIFT for either Shift)
    int nStateKey; // key whose up/down state decides; differs from nMsgKey only for the two Shifts
    int nNote;     // note number 0..45, or NOTE_SWALLOW
    int nHalf;     // 0 lower, 1 upper: the tone index of the key's events while the keyboard is split
    int bDown;     // 1 when a note-on was the last event queued for this row, else 0
};

constexpr int kKeyMapRows = 53;

// The key map in its fixed order. Only the bDown fields change, and only through the note input
// functions below, all on the user-interface thread.
extern std::array<KeyMapEntry, kKeyMapRows> g_keyMap;

// A key message: the key nMsgKey went down (bKeyDown) or up. Visits every row of nMsgKey (both Shift
// rows for one Shift message): a swallowed row only counts as handled; otherwise the row's state is
// the message itself, or for a Shift row the state of its own Shift in keyStates, and a state that
// differs from bDown queues a note event on `queue` (tone index nHalf when bSplit, else 0, taken at
// the time of the event) and then records it in bDown. Auto-repeated key-downs queue nothing.
// Returns true when nMsgKey is in the map, whether or not anything was queued.
// keyStates must already include this key event.
bool HandleNoteKey(bool bKeyDown, int nMsgKey, bool bSplit, const CKeyStateTable& keyStates, CKeyQ& queue);

// A key was released while the note input does not play (Alt held, or typing mode): ends the note
// of each row of nMsgKey that is sounding and whose key is now up, and never starts one. Returns true
// when nMsgKey is in the map. keyStates must already include this release.
bool EndNoteKey(int nMsgKey, bool bSplit, const CKeyStateTable& keyStates, CKeyQ& queue);

// Queues the note-off of every row that is down (tone index as HandleNoteKey) and marks it up: for
// when the window loses the keyboard and the key releases go elsewhere.
void ReleaseAllNoteKeys(bool bSplit, CKeyQ& queue);
