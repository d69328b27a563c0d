#include "KeyEventTranslate.h"

#include "KeyTranslate.h"
#include "VirtualKeys.h"

#include <QKeyEvent>

namespace
{
constexpr std::uint32_t kScanCodeMask = 0xff;   // the scan code without the extended-key flag
constexpr std::uint32_t kExtendedKey = 0x100;   // right Ctrl, right Alt, keypad Enter ...
constexpr std::uint32_t kScanRightShift = 0x36; // left Shift is 0x2A
constexpr std::uint32_t kScanIsoKey = 0x56;     // the ISO key left of Z; the JIS "ro" key is 0x73
} // namespace

int VirtualKeyFromWindowsKey(std::uint32_t nNativeVirtualKey, std::uint32_t nScanCode)
{
    switch (nNativeVirtualKey)
    {
    case kVkShift:
        return (nScanCode & kScanCodeMask) == kScanRightShift ? kVkRShift : kVkLShift;
    case kVkControl:
        return (nScanCode & kExtendedKey) != 0 ? kVkRControl : kVkLControl;
    case kVkMenu:
        return (nScanCode & kExtendedKey) != 0 ? kVkRMenu : kVkLMenu;
    case kVkOem102:
        // Both keys carry VK_OEM_102; the ISO one plays nothing, as on Linux (KeyTranslate.h).
        return (nScanCode & kScanCodeMask) == kScanIsoKey ? 0 : kVkOem102;
    default:
        return nNativeVirtualKey < static_cast<std::uint32_t>(kVirtualKeyCount)
                   ? static_cast<int>(nNativeVirtualKey)
                   : 0;
    }
}

int VirtualKeyOfEvent(const QKeyEvent& event)
{
#if defined(Q_OS_WIN)
    if (event.nativeVirtualKey() != 0)
        return VirtualKeyFromWindowsKey(event.nativeVirtualKey(), event.nativeScanCode());
#elif defined(Q_OS_LINUX)
    if (event.nativeScanCode() != 0)
        return VirtualKeyFromXkbKeycode(event.nativeScanCode());
#endif
    return VirtualKeyFromQtKey(event.key());
}
