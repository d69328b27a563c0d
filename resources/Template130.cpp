#include "DialogTemplate.h"

// Template 130: the main window. Its tab control hosts the tone editor page; the two icon radios
// choose whether the computer keyboard types into the page (1064) or plays notes (1072).

namespace
{
using namespace DlgStyle;

constexpr DialogControl kControls[] = {
    {1005, DlgKind::CheckBox, "Split", 60, 5, 38, 14, kPushLike | kTabStop},
    {1003, DlgKind::PushButton, "Lower ⇄ Upper", 100, 5, 55, 14, kTabStop},
    {1006, DlgKind::PushButton, "Copy", 155, 5, 55, 14, kTabStop},
    {1071, DlgKind::Label, "", 220, 5, 120, 25, kGroup},
    {1066, DlgKind::PushButton, "Setting...", 350, 5, 40, 14, kTabStop},
    {1064, DlgKind::RadioButton, "", 405, 0, 25, 30, kGroup | kTabStop | kPushLike | kIcon},
    {1072, DlgKind::RadioButton, "", 430, 0, 25, 30, kPushLike | kIcon},
    {1004, DlgKind::Tab, "", 5, 20, 450, 410, 0},
};
} // namespace

const DialogTemplate g_dlgTemplate130 = {130, "Velmora", 9, 459, 437, kControls};
