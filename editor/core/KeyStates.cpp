/*
 * Records key events by virtual-key code in a 256-entry table and answers whether a key is down; a
 * sided Shift, Ctrl or Alt event also refreshes its common code from both sides.
 */
#include "KeyStates.h"

#include "VirtualKeys.h"

namespace
{
bool IsValidKey(int nVirtualKey)
{
    return nVirtualKey >= 0 && nVirtualKey < kVirtualKeyCount;
}
} // namespace

void CKeyStateTable::SetKeyDown(int nVirtualKey, bool bDown)
{
    if (!IsValidKey(nVirtualKey))
        return;
    m_bDown[static_cast<std::size_t>(nVirtualKey)] = bDown;
    const int nCommon = MessageKeyOf(nVirtualKey);
    if (nCommon != nVirtualKey)
    {
        // The sided codes of a modifier pair are adjacent: left even, right odd.
        const int nLeft = nVirtualKey & ~1;
        // Example: releasing 161 while 160 is still down gives nLeft 160, so code 16 stays down.
        m_bDown[static_cast<std::size_t>(nCommon)] =
            m_bDown[static_cast<std::size_t>(nLeft)] || m_bDown[static_cast<std::size_t>(nLeft + 1)];
    }
}

bool CKeyStateTable::IsKeyDown(int nVirtualKey) const
{
    return IsValidKey(nVirtualKey) && m_bDown[static_cast<std::size_t>(nVirtualKey)];
}

void CKeyStateTable::Clear()
{
    m_bDown.fill(false);
}
