#pragma once

#include <array>

#include "VirtualKeys.h"

// Up/down state of every virtual key, kept from the key events the page sees; it answers what the
// note input asks of Windows' GetKeyState. Record each event before the note input looks at it, so
// the state includes the event itself.
class CKeyStateTable
{
public:
    // Records a key event. Shift, Ctrl and Alt are recorded by side (VK_LSHIFT/VK_RSHIFT,
    // VK_LCONTROL/VK_RCONTROL, VK_LMENU/VK_RMENU); their common codes VK_SHIFT, VK_CONTROL and VK_MENU
    // then read down while either side is down. A common code given directly sets only itself.
    // Codes outside 0..255 are ignored.
    void SetKeyDown(int nVirtualKey, bool bDown);

    // GetKeyState's high bit: the key is down. False for codes outside 0..255.
    bool IsKeyDown(int nVirtualKey) const;

    // Every key up: after the window lost the keyboard, the releases went elsewhere.
    void Clear();

private:
    std::array<bool, kVirtualKeyCount> m_bDown{};
};
