#pragma once

#include <span>

// A dialog template as plain data: the dialog's size and font, and its controls in template order,
// which is also the tab order. Positions and sizes are dialog units (see DialogUnits.h). Texts are
// UTF-8. Controls are reached by their template numbers; plain labels carry kNoId.

constexpr int kNoId = -1;

enum class DlgKind
{
    Label,       // static text, left aligned, wraps
    PushButton,  // command button
    CheckBox,    // auto check box
    RadioButton, // auto radio button; its group is fixed by the group starts
    Edit,        // single-line edit box with a border, scrolling horizontally
    ComboBox,    // drop-down list (not editable)
    Slider,      // trackbar without tick marks
    OwnerDraw,   // static drawn by its owner
    Line,        // thin black rectangle
    Tab,         // tab control
    GroupBox,    // frame with a caption around the controls placed inside it
};

// Style flags of a control.
namespace DlgStyle
{
constexpr unsigned kGroup = 1u << 0;    // starts a group; a radio group runs to the next group start
constexpr unsigned kTabStop = 1u << 1;  // reached with the Tab key
constexpr unsigned kPushLike = 1u << 2; // check box or radio button drawn as a push button
constexpr unsigned kIcon = 1u << 3;     // the button shows an icon instead of its text
constexpr unsigned kDefault = 1u << 4;  // the default push button
constexpr unsigned kVertical = 1u << 5; // slider standing upright; without it a slider lies horizontal
} // namespace DlgStyle

struct DialogControl
{
    int m_nId; // template number, or kNoId
    DlgKind m_kind;
    const char* m_pszText;
    int m_nX; // dialog units
    int m_nY;
    int m_nWidth;
    int m_nHeight;
    unsigned m_nStyle; // DlgStyle flags
};

struct DialogTemplate
{
    int m_nId;
    const char* m_pszCaption; // nullptr for a child page without caption
    int m_nPointSize;         // the dialog font's size, points
    int m_nWidth;             // client size, dialog units
    int m_nHeight;
    std::span<const DialogControl> m_controls;
};

// The program's three templates: 130 the main window, 138 the settings dialog, 139 the tone editor page.
extern const DialogTemplate g_dlgTemplate130;
extern const DialogTemplate g_dlgTemplate138;
extern const DialogTemplate g_dlgTemplate139;

// The template with number nId, or nullptr.
const DialogTemplate* FindDialogTemplate(int nId);
