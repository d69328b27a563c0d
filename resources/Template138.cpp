/*
 * Lays out dialog 138, the settings dialog, as one constant table of controls handed to the
 * program through g_dlgTemplate138. Each row gives an id, a kind, a text, four numbers read as
 * left, top, width and height, and style flags. A row with kGroup starts a new radio group, so
 * polyphony, sampling frequency and thread count each form their own choice of two.
 */
#include "DialogTemplate.h"

// Template 138: the settings dialog.

namespace
{
using namespace DlgStyle;

// Rows with kNoId are static texts that are never addressed. The two groups at the bottom keep
// clear of each other: Sound Output spans 234 to 292, and MIDI Input starts at 298.
constexpr DialogControl kControls[] = {
    {kNoId, DlgKind::Label, "Polyphony*", 15, 10, 80, 8, 0},
    {1000, DlgKind::RadioButton, "4-note", 40, 25, 37, 10, kGroup | kTabStop},
    {1001, DlgKind::RadioButton, "8-note", 115, 25, 37, 10, 0},
    {kNoId, DlgKind::Label, "Sampling Frequency*", 15, 45, 195, 8, 0},
    {1072, DlgKind::RadioButton, "22.05 kHz", 40, 60, 55, 10, kGroup | kTabStop},
    {1073, DlgKind::RadioButton, "44.1 kHz", 115, 60, 75, 10, 0},
    {kNoId, DlgKind::Label, "Number of Ocillator Threads*", 15, 85, 110, 8, 0},
    {1074, DlgKind::RadioButton, "1", 40, 100, 25, 10, kGroup | kTabStop},
    {1075, DlgKind::RadioButton, "2", 80, 100, 25, 10, 0},
    {kNoId, DlgKind::Label, ".Velmoradat File Folder", 15, 120, 150, 8, 0},
    {1079, DlgKind::Edit, "", 30, 135, 240, 12, kTabStop},
    {1078, DlgKind::PushButton, "Refer...", 275, 135, 34, 14, kTabStop},
    {kNoId, DlgKind::Label, "Underrun Count:", 15, 165, 65, 8, 0},
    {1083, DlgKind::Label, "", 100, 165, 33, 8, 0},
    {1085, DlgKind::PushButton, "Reset", 160, 160, 35, 14, kTabStop},
    {1, DlgKind::PushButton, "OK", 15, 195, 50, 14, kDefault | kTabStop},
    {2, DlgKind::PushButton, "Cancel", 75, 195, 50, 14, kTabStop},
    {1007, DlgKind::PushButton, "ヘルプ", 135, 195, 50, 14, kTabStop},
    {1002, DlgKind::PushButton, "設定を削除して終了", 215, 195, 80, 14, kTabStop},
    {kNoId, DlgKind::Label, "* 印の設定変更はVelmoraを再起動後有効になります。", 15, 220, 295, 8, 0},
    {kNoId, DlgKind::Label, "←コアの少ないPCではこの設定にかかわらず1になります。", 115, 100, 190, 8, 0},
    // The sound output, below the settings above; a change restarts the sound at OK.
    {kNoId, DlgKind::GroupBox, "Sound Output", 15, 234, 286, 58, 0},
    {kNoId, DlgKind::Label, "Sound system", 25, 250, 65, 8, 0},
    {1090, DlgKind::ComboBox, "", 95, 248, 90, 40, kTabStop},
    {kNoId, DlgKind::Label, "Buffer", 195, 250, 28, 8, 0},
    {1092, DlgKind::ComboBox, "", 225, 248, 70, 40, kTabStop},
    {kNoId, DlgKind::Label, "Device", 25, 270, 65, 8, 0},
    {1091, DlgKind::ComboBox, "", 95, 268, 200, 22, kTabStop},
    // The MIDI input, below the sound output; in force at OK (a new connection restarts the sound).
    {kNoId, DlgKind::GroupBox, "MIDI Input", 15, 298, 286, 58, 0},
    {kNoId, DlgKind::Label, "Connect", 25, 314, 65, 8, 0},
    {1093, DlgKind::ComboBox, "", 95, 312, 200, 22, kTabStop},
    {kNoId, DlgKind::Label, "Split point", 25, 334, 65, 8, 0},
    {1094, DlgKind::ComboBox, "", 95, 332, 90, 20, kTabStop},
    {1095, DlgKind::CheckBox, "Velocity", 195, 333, 100, 10, kTabStop},
};
} // namespace

// The size 316 by 364 holds the whole table. The widest row, the restart note, ends at 15 + 295 =
// 310, and MIDI Input ends at 298 + 58 = 356.
const DialogTemplate g_dlgTemplate138 = {138, "Setting", 8, 316, 364, kControls};
