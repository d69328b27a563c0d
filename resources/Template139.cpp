/*
 * Describes the tone editor page as a constant table of controls. The Main column has six
 * push-like icon radios for the waveform and one slider below them. Mod1, Mod2 and Mod3 each add
 * level, frequency and phase sliders paired with edit boxes. Below the columns sit the envelopes,
 * octave, pitch, volume, panpot and an owner-drawn scope. A few named style sets at the top keep
 * the rows short. The page has no caption because it lives inside the tab control of the main
 * window's template 130, and g_dlgTemplate139 is what the program loads.
 */
#include "DialogTemplate.h"

// Template 139: the tone editor page, a child page without caption. The order of the rows is the
// tab order and fixes the radio groups. Label sizes that the layout leaves open are chosen to fit
// their texts without reaching the next control.

namespace
{
using namespace DlgStyle;

// Waveform and connection buttons show only an icon, so their template text is empty and
// TextRoomNeeded gives them no text room.
constexpr unsigned kWaveButton = kPushLike | kIcon;              // waveform or connection button
// Only the first button of a radio group carries kGroup and kTabStop, so Tab enters each group
// once. The control after the last button must carry kGroup to close the group, which is why the
// duty sliders are kHSlider | kGroup and the Level label after the connection buttons has kGroup.
constexpr unsigned kWaveFirst = kWaveButton | kGroup | kTabStop; // first button of its group
// The horizontal sliders are the 60-wide, 15-high duty sliders under each waveform column and the
// Panpot.
constexpr unsigned kHSlider = kTabStop;                          // duty sliders and Panpot
// The level, frequency, phase, envelope, pitch and volume sliders stand upright, so they are
// taller than wide, for example 15 by 145 for a Level slider.
constexpr unsigned kVSlider = kVertical | kTabStop;              // every other slider
// Octave buttons are push-like radios with text, not icons; only the top and bottom ones are
// labelled High and Low.
constexpr unsigned kOctaveFirst = kPushLike | kGroup | kTabStop;

// Row order is tab order, not id order: Mod1's Level slider 1015 comes before its waveform buttons
// 1008 to 1013, and one column's rows are spread over several sections, with Mod1Lv sitting
// between Mod1 and Mod2. Moving a row therefore changes keyboard order and may join or split a
// radio group. The Pitch label's kGroup closes the octave group opened by kOctaveFirst. Lines are
// one unit thick, and the separators at x 90, 205 and 320 fall between the column headings at 10,
// 95, 210 and 325.
constexpr DialogControl kControls[] = {
    // Main waveform
    {1001, DlgKind::RadioButton, "", 15, 45, 25, 30, kWaveFirst},
    {1002, DlgKind::RadioButton, "", 15, 75, 25, 30, kWaveButton},
    {1003, DlgKind::RadioButton, "", 15, 105, 25, 30, kWaveButton},
    {1004, DlgKind::RadioButton, "", 15, 135, 25, 30, kWaveButton},
    {1005, DlgKind::RadioButton, "", 15, 165, 25, 30, kWaveButton},
    {1006, DlgKind::RadioButton, "", 15, 195, 25, 30, kWaveButton},
    {1007, DlgKind::Slider, "", 15, 225, 60, 15, kHSlider | kGroup},
    // Operator connection
    {1065, DlgKind::RadioButton, "", 55, 45, 25, 30, kWaveFirst},
    {1068, DlgKind::RadioButton, "", 55, 75, 25, 30, kWaveButton},
    {1069, DlgKind::RadioButton, "", 55, 105, 25, 30, kWaveButton},
    {1070, DlgKind::RadioButton, "", 55, 135, 25, 30, kWaveButton},
    {1075, DlgKind::RadioButton, "", 55, 165, 25, 30, kWaveButton},
    // Mod1
    {kNoId, DlgKind::Label, "Level", 110, 45, 25, 8, kGroup},
    {1015, DlgKind::Slider, "", 110, 55, 15, 145, kVSlider},
    {1016, DlgKind::Edit, "", 100, 205, 35, 14, kTabStop},
    {1008, DlgKind::RadioButton, "", 140, 45, 25, 30, kWaveFirst},
    {1009, DlgKind::RadioButton, "", 140, 75, 25, 30, kWaveButton},
    {1010, DlgKind::RadioButton, "", 140, 105, 25, 30, kWaveButton},
    {1011, DlgKind::RadioButton, "", 140, 135, 25, 30, kWaveButton},
    {1012, DlgKind::RadioButton, "", 140, 165, 25, 30, kWaveButton},
    {1013, DlgKind::RadioButton, "", 140, 195, 25, 30, kWaveButton},
    {1014, DlgKind::Slider, "", 110, 225, 60, 15, kHSlider | kGroup},
    {kNoId, DlgKind::Label, "Freq", 175, 45, 25, 8, 0},
    {1017, DlgKind::Slider, "", 175, 55, 15, 65, kVSlider},
    {1018, DlgKind::Edit, "", 170, 125, 30, 14, kTabStop},
    {kNoId, DlgKind::Label, "Phase", 175, 145, 25, 8, 0},
    {1081, DlgKind::Slider, "", 175, 155, 15, 65, kVSlider},
    {1082, DlgKind::Edit, "", 170, 225, 30, 14, kTabStop},
    // Modulation envelope
    {kNoId, DlgKind::Label, "ADSR", 105, 245, 55, 8, 0},
    {1056, DlgKind::Slider, "", 105, 255, 15, 50, kVSlider},
    {1057, DlgKind::Slider, "", 120, 255, 15, 50, kVSlider},
    {1058, DlgKind::Slider, "", 135, 255, 15, 50, kVSlider},
    {1059, DlgKind::Slider, "", 150, 255, 15, 50, kVSlider},
    // Mod1Lv
    {kNoId, DlgKind::Label, "Mod1Lv", 170, 245, 30, 8, 0},
    {1067, DlgKind::Slider, "", 175, 255, 20, 65, kVSlider},
    {1060, DlgKind::Edit, "", 170, 325, 25, 14, kTabStop},
    {1078, DlgKind::PushButton, "0", 170, 340, 25, 14, kTabStop},
    // Mod2
    {kNoId, DlgKind::Label, "Level", 225, 45, 25, 8, 0},
    {1019, DlgKind::Slider, "", 225, 55, 15, 145, kVSlider},
    {1020, DlgKind::Edit, "", 215, 205, 35, 14, kTabStop},
    {1023, DlgKind::RadioButton, "", 255, 45, 25, 30, kWaveFirst},
    {1024, DlgKind::RadioButton, "", 255, 75, 25, 30, kWaveButton},
    {1025, DlgKind::RadioButton, "", 255, 105, 25, 30, kWaveButton},
    {1026, DlgKind::RadioButton, "", 255, 135, 25, 30, kWaveButton},
    {1027, DlgKind::RadioButton, "", 255, 165, 25, 30, kWaveButton},
    {1028, DlgKind::RadioButton, "", 255, 195, 25, 30, kWaveButton},
    {1029, DlgKind::Slider, "", 225, 225, 60, 15, kHSlider | kGroup},
    {kNoId, DlgKind::Label, "Freq", 290, 45, 25, 8, 0},
    {1021, DlgKind::Slider, "", 290, 55, 15, 65, kVSlider},
    {1022, DlgKind::Edit, "", 285, 125, 30, 14, kTabStop},
    {kNoId, DlgKind::Label, "Phase", 290, 145, 25, 8, 0},
    {1083, DlgKind::Slider, "", 290, 155, 15, 65, kVSlider},
    {1084, DlgKind::Edit, "", 285, 225, 30, 14, kTabStop},
    // Mod2Lv
    {kNoId, DlgKind::Label, "Mod2Lv", 200, 245, 30, 8, 0},
    {1073, DlgKind::Slider, "", 205, 255, 20, 65, kVSlider},
    {1074, DlgKind::Edit, "", 200, 325, 25, 14, kTabStop},
    {1079, DlgKind::PushButton, "0", 200, 340, 25, 14, kTabStop},
    // Mod3
    {kNoId, DlgKind::Label, "Level", 340, 45, 25, 8, 0},
    {1030, DlgKind::Slider, "", 340, 55, 15, 145, kVSlider},
    {1031, DlgKind::Edit, "", 330, 205, 35, 14, kTabStop},
    {1034, DlgKind::RadioButton, "", 370, 45, 25, 30, kWaveFirst},
    {1035, DlgKind::RadioButton, "", 370, 75, 25, 30, kWaveButton},
    {1036, DlgKind::RadioButton, "", 370, 105, 25, 30, kWaveButton},
    {1037, DlgKind::RadioButton, "", 370, 135, 25, 30, kWaveButton},
    {1038, DlgKind::RadioButton, "", 370, 165, 25, 30, kWaveButton},
    {1039, DlgKind::RadioButton, "", 370, 195, 25, 30, kWaveButton},
    {1040, DlgKind::Slider, "", 340, 225, 60, 15, kHSlider | kGroup},
    {kNoId, DlgKind::Label, "Freq", 410, 45, 25, 8, 0},
    {1032, DlgKind::Slider, "", 410, 55, 15, 65, kVSlider},
    {1033, DlgKind::Edit, "", 400, 125, 35, 14, kTabStop},
    {kNoId, DlgKind::Label, "Phase", 410, 145, 25, 8, 0},
    {1085, DlgKind::Slider, "", 410, 155, 15, 65, kVSlider},
    {1086, DlgKind::Edit, "", 405, 225, 30, 14, kTabStop},
    // Octave: "High" is index 0, "Low" index 7
    {kNoId, DlgKind::Label, "Octave", 15, 260, 30, 8, 0},
    {1046, DlgKind::RadioButton, "High", 15, 270, 35, 15, kOctaveFirst},
    {1047, DlgKind::RadioButton, "", 15, 285, 35, 15, kPushLike},
    {1048, DlgKind::RadioButton, "", 15, 300, 35, 15, kPushLike},
    {1049, DlgKind::RadioButton, "", 15, 315, 35, 15, kPushLike},
    {1050, DlgKind::RadioButton, "", 15, 330, 35, 15, kPushLike},
    {1051, DlgKind::RadioButton, "", 15, 345, 35, 15, kPushLike},
    {1052, DlgKind::RadioButton, "", 15, 360, 35, 15, kPushLike},
    {1076, DlgKind::RadioButton, "Low", 15, 375, 35, 15, kPushLike},
    // Pitch
    {kNoId, DlgKind::Label, "Pitch", 60, 260, 25, 8, kGroup},
    {1053, DlgKind::Slider, "", 60, 275, 20, 100, kVSlider},
    {1054, DlgKind::Edit, "", 55, 380, 25, 14, kTabStop},
    // Amplitude envelope
    {kNoId, DlgKind::Label, "ADSR", 90, 315, 55, 8, 0},
    {1041, DlgKind::Slider, "", 90, 325, 15, 66, kVSlider},
    {1042, DlgKind::Slider, "", 105, 325, 15, 66, kVSlider},
    {1043, DlgKind::Slider, "", 120, 325, 15, 66, kVSlider},
    {1044, DlgKind::Slider, "", 135, 325, 15, 66, kVSlider},
    // Volume, Panpot, scope
    {kNoId, DlgKind::Label, "Volume", 245, 260, 28, 8, 0},
    {1045, DlgKind::Slider, "", 250, 275, 20, 113, kVSlider},
    {kNoId, DlgKind::Label, "Panpot", 280, 380, 28, 8, 0},
    {1064, DlgKind::Slider, "", 310, 375, 60, 15, kHSlider},
    {1066, DlgKind::PushButton, "Center", 375, 375, 30, 14, kTabStop},
    {1055, DlgKind::OwnerDraw, "", 275, 265, 160, 105, 0},
    // Library row
    {kNoId, DlgKind::Label, "Load", 10, 5, 20, 8, 0},
    {1061, DlgKind::ComboBox, "", 30, 5, 65, 30, kTabStop},
    {1063, DlgKind::Edit, "", 105, 5, 65, 14, kTabStop},
    {1062, DlgKind::PushButton, "Save", 170, 5, 30, 14, kTabStop},
    // Hint: Freq and Pitch are fine-adjusted by dragging their sliders with Alt held
    {kNoId, DlgKind::Label, "FreqとPitch\nAlt+スライダーで微調整", 155, 375, 75, 15, 0},
    // Lines
    {kNoId, DlgKind::Line, "", 10, 25, 425, 1, 0},
    {kNoId, DlgKind::Line, "", 90, 25, 1, 285, 0},
    {kNoId, DlgKind::Line, "", 90, 310, 70, 1, 0},
    {kNoId, DlgKind::Line, "", 160, 310, 1, 50, 0},
    {kNoId, DlgKind::Line, "", 10, 250, 80, 1, 0},
    {kNoId, DlgKind::Line, "", 160, 360, 70, 1, 0},
    {kNoId, DlgKind::Line, "", 205, 25, 1, 215, 0},
    {kNoId, DlgKind::Line, "", 230, 250, 205, 1, 0},
    {kNoId, DlgKind::Line, "", 320, 25, 1, 225, 0},
    // Column headings
    {kNoId, DlgKind::Label, "Main", 10, 30, 30, 8, 0},
    {kNoId, DlgKind::Label, "Mod1", 95, 30, 30, 8, 0},
    {kNoId, DlgKind::Label, "Mod2", 210, 30, 30, 8, 0},
    {kNoId, DlgKind::Label, "Mod3", 325, 30, 30, 8, 0},
    {kNoId, DlgKind::Line, "", 230, 250, 1, 110, 0},
};
} // namespace

// nullptr leaves the page without a caption. The size 443 by 403 covers the furthest controls: the
// top rule and the scope both end at x 435, and the Pitch edit box ends at y 380 + 14 = 394. It
// also stays within the 450 by 410 tab control of template 130.
const DialogTemplate g_dlgTemplate139 = {139, nullptr, 9, 443, 403, kControls};
