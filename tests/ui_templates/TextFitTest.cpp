/*
 * Tests the widening that makes room for texts, first on bare rectangles through WidenRows and
 * then on the three templates built by BuildDialog under several fonts. WidenRows takes each
 * item's template rectangle and needed width and returns new rectangles plus a host width; the
 * table of cases fixes its rules for gaps, rows, frames, lines and margins. The font suite sets
 * the application font in SetUp, builds a template with run-time texts from TextsOf and applies
 * the textfit checks to it. TearDown restores the font.
 */
#include "DialogBuilder.h"
#include "RowWidening.h"
#include "TextFitChecks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{
// ---- The widening on its own: rectangles in, rectangles out ----

struct WidenCase
{
    const char* pszName;
    // Each item is a rectangle, the width it needs, a frame flag and optionally a line flag. A
    // needed width of 0 or not above the rectangle's width leaves the item unchanged.
    std::vector<WidenItem> items;
    // Host width before widening; its distance to the nearest right edge sets the margin to keep.
    int nHostWidth;
    std::vector<QRect> expected;
    int nExpectedWidth;
};

const QRect kA(10, 10, 40, 20); // x 10..49, y 10..29

// A control that grew or moved keeps at least the template's narrowest right margin (the smallest
// distance from any control to the host's right edge); the host widens where it must.

// clang-format off
const WidenCase kWidenCases[] = {
    {"nothing needs more: all stays", {{kA, 30, false}, {QRect(60, 10, 30, 20), 0, false}}, 200,
     {kA, QRect(60, 10, 30, 20)}, 200},
    {"growth into the gap only: the neighbour stays", {{kA, 45, false}, {QRect(60, 10, 30, 20), 0, false}}, 200,
     {QRect(10, 10, 45, 20), QRect(60, 10, 30, 20)}, 200},
    {"growth over the neighbour: it moves on, keeping the gap", {{kA, 70, false}, {QRect(60, 10, 30, 20), 0, false}}, 200,
     {QRect(10, 10, 70, 20), QRect(90, 10, 30, 20)}, 230},
    {"the move passes on along the row", {{kA, 70, false}, {QRect(60, 10, 30, 20), 0, false}, {QRect(95, 15, 10, 5), 0, false}}, 200,
     {QRect(10, 10, 70, 20), QRect(90, 10, 30, 20), QRect(125, 15, 10, 5)}, 230},
    {"another row does not move", {{kA, 70, false}, {QRect(60, 30, 30, 20), 0, false}}, 200,
     {QRect(10, 10, 70, 20), QRect(60, 30, 30, 20)}, 200},
    {"a control on the left does not move", {{QRect(60, 10, 30, 20), 80, false}, {kA, 0, false}}, 300,
     {QRect(60, 10, 80, 20), kA}, 350},
    {"controls laid over each other in the template do not push", {{kA, 70, false}, {QRect(40, 0, 100, 50), 0, false}}, 200,
     {QRect(10, 10, 70, 20), QRect(40, 0, 100, 50)}, 200},
    {"a frame keeps holding what it held, with its margin", {{QRect(5, 5, 100, 40), 0, true}, {kA, 120, false}}, 200,
     {QRect(5, 5, 180, 40), QRect(10, 10, 120, 20)}, 280},
    {"a horizontal line is cut back from the left, not moved", {{kA, 70, false}, {QRect(60, 20, 100, 1), 0, false, true}}, 200,
     {QRect(10, 10, 70, 20), QRect(90, 20, 70, 1)}, 200},
    {"lines that met stay joined", {{kA, 70, false}, {QRect(60, 0, 1, 60), 0, false, true},
      {QRect(0, 59, 61, 1), 0, false, true}, {QRect(60, 40, 100, 1), 0, false, true}}, 200,
     {QRect(10, 10, 70, 20), QRect(90, 0, 1, 60), QRect(0, 59, 91, 1), QRect(90, 40, 70, 1)}, 200},
    {"leaving the host widens it, keeping the narrowest margin", {{kA, 40, false}, {QRect(60, 10, 30, 20), 45, false}}, 100,
     {kA, QRect(60, 10, 45, 20)}, 115},
};
// clang-format on

class Widening : public ::testing::TestWithParam<WidenCase>
{
};

// Worked example, growth over the neighbour: kA grows from 40 to 70 and now ends at 80. The
// neighbour first began 10 past kA's end (50), so it moves to 90 and ends at 120. The narrowest
// margin was 200 - 90 = 110, so the host becomes 120 + 110 = 230.
TEST_P(Widening, GrowsRightAndMovesOnlyWhatItWouldOverlap)
{
    const WidenedLayout layout = WidenRows(GetParam().items, GetParam().nHostWidth);
    EXPECT_EQ(layout.m_rects, GetParam().expected);
    EXPECT_EQ(layout.m_nWidth, GetParam().nExpectedWidth);
}

// gtest accepts only letters, digits and underscores in parameter names, so every other character
// becomes '_'. The cast to unsigned char keeps std::isalnum defined for bytes above 127.
std::string WidenCaseName(const ::testing::TestParamInfo<WidenCase>& param)
{
    std::string strName;
    for (const char* p = param.param.pszName; *p != '\0'; ++p)
        strName += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return strName;
}

INSTANTIATE_TEST_SUITE_P(Cases, Widening, ::testing::ValuesIn(kWidenCases), WidenCaseName);

// ---- The three templates built at the fonts the set-up installs ----

// The texts a value box of the editor page shows at the ends of its field's range, as printf's "%f"
// (and "%d" for Pitch) writes them: Level 0..100, Freq 1/16..16, Phase 0..360 degrees, Pitch
// -600..600 cents, Mod1Lv and Mod2Lv -1..+1.
const ControlTexts kPageValues = {
    {1016, {"0.000000", "100.000000"}}, {1020, {"0.000000", "100.000000"}},
    {1031, {"0.000000", "100.000000"}}, {1018, {"0.062500", "16.000000"}},
    {1022, {"0.062500", "16.000000"}},  {1033, {"0.062500", "16.000000"}},
    {1082, {"0.000000", "360.000000"}}, {1084, {"0.000000", "360.000000"}},
    {1086, {"0.000000", "360.000000"}}, {1054, {"-600", "600"}},
    {1060, {"-1.000000", "1.000000"}},  {1074, {"-1.000000", "1.000000"}},
};

// The widest information lines of the main window.
const ControlTexts kMainTexts = {
    {1071,
     {"8 Note Polyphonic\n44100 Hz / Single Oscillator Thread\nVersion 1.0.0.3",
      "8 Note Polyphonic\n22050 Hz / Dual Oscillator Threads\nVersion 1.0.0.3"}},
};

// Template 138 has no run-time texts and gets the empty table.
const ControlTexts& TextsOf(int nTemplate)
{
    // Static, so the returned reference stays valid after the call.
    static const ControlTexts kNone;
    return nTemplate == 139 ? kPageValues : nTemplate == 130 ? kMainTexts : kNone;
}

struct FontCase
{
    const char* pszFamily; // empty: the toolkit's default font
    // Number passed to FindDialogTemplate and TextsOf.
    int nTemplate;
};

class TextsWhole : public ::testing::TestWithParam<FontCase>
{
protected:
    void SetUp() override
    {
        // Saved before any change, so TearDown restores it even when the case is skipped.
        m_savedFont = QApplication::font();
        if (*GetParam().pszFamily != '\0')
        {
            // A missing family skips the case instead of running it with whatever font Qt would
            // substitute.
            if (!QFontDatabase::families().contains(QLatin1String(GetParam().pszFamily)))
                GTEST_SKIP() << GetParam().pszFamily << " is not installed";
            // Starting from a copy keeps the size and other attributes and changes only the
            // family.
            QFont font = m_savedFont;
            font.setFamily(QLatin1String(GetParam().pszFamily));
            QApplication::setFont(font);
        }
        m_pTemplate = FindDialogTemplate(GetParam().nTemplate);
        ASSERT_NE(m_pTemplate, nullptr);
        // Built after the font change, so BuildDialog sizes every control with the font under
        // test.
        m_pHost = std::make_unique<QWidget>();
        // The run-time texts let the builder make room for texts that the template does not hold.
        m_controls = BuildDialog(*m_pTemplate, m_pHost.get(), {}, TextsOf(GetParam().nTemplate));
    }
    void TearDown() override { QApplication::setFont(m_savedFont); }

    QFont m_savedFont;
    const DialogTemplate* m_pTemplate = nullptr;
    std::unique_ptr<QWidget> m_pHost;
    CDialogControls m_controls;
};

// Template texts are checked first. Then each run-time text, such as 1071's two information lines,
// is set into its label in turn and must show whole too.
TEST_P(TextsWhole, EveryLabelButtonAndRadioShowsItsWholeText)
{
    textfit::ExpectEveryTextWhole(*m_pTemplate, m_controls);
    for (const auto& [nId, texts] : TextsOf(GetParam().nTemplate))
    {
        if (auto* pLabel = m_controls.Label(nId))
        {
            for (const QString& strText : texts)
            {
                pLabel->setText(strText);
                textfit::ExpectTextWhole(pLabel, "run-time text of " + std::to_string(nId));
            }
        }
    }
}

// Only value boxes named in TextsOf are checked, so template 138 checks nothing here.
TEST_P(TextsWhole, EveryValueBoxShowsItsWidestValueWhole)
{
    for (const auto& [nId, texts] : TextsOf(GetParam().nTemplate))
    {
        if (QLineEdit* pEdit = m_controls.Edit(nId))
        {
            for (const QString& strText : texts)
                textfit::ExpectValueWhole(pEdit, strText, "box " + std::to_string(nId));
        }
    }
}

TEST_P(TextsWhole, NoTwoControlsOverlapWhereTheTemplateKeepsThemApart)
{
    textfit::ExpectNoNewOverlaps(*m_pTemplate, m_controls);
    // The widened host must still contain every control.
    textfit::ExpectInsideHost(m_controls, m_pHost.get());
}

// Rows and heights stay exact, while left edges and widths may only grow. Lines only need a
// positive width, because they can be cut back from the left.
TEST_P(TextsWhole, KeepsEveryRowAndHeightOfTheTemplate)
{
    for (size_t i = 0; i < m_pTemplate->m_controls.size(); ++i)
    {
        const QRect expected = textfit::TemplateRect(*m_pTemplate, m_controls, i);
        const QRect rect = m_controls.Widgets()[i]->geometry();
        EXPECT_EQ(rect.top(), expected.top()) << i;
        EXPECT_EQ(rect.height(), expected.height()) << i;
        EXPECT_GE(rect.left(), expected.left()) << i;
        if (m_pTemplate->m_controls[i].m_kind == DlgKind::Line)
            EXPECT_GT(rect.width(), 0) << i; // a line may be cut back where a control reaches into it
        else
            EXPECT_GE(rect.width(), expected.width()) << i;
    }
    // The height is the template height mapped to pixels exactly; the width may grow past the
    // mapped template width.
    EXPECT_EQ(m_pHost->height(), m_controls.Units().MapY(m_pTemplate->m_nHeight));
    EXPECT_GE(m_pHost->width(), m_controls.Units().MapX(m_pTemplate->m_nWidth));
    // Within a 1280 x 1024 screen (the main window adds its frame around the page: see mainwnd's test).
    EXPECT_LE(m_pHost->width(), 1280);
    EXPECT_LE(m_pHost->height(), 1024);
}

// Each template is built with the default font and with two named families, whose metrics differ
// from the default.
const FontCase kFontCases[] = {
    {"", 130},
    {"", 138},
    {"", 139},
    {"Noto Sans CJK JP", 130},
    {"Noto Sans CJK JP", 138},
    {"Noto Sans CJK JP", 139},
    {"DejaVu Sans", 130},
    {"DejaVu Sans", 138},
    {"DejaVu Sans", 139},
};

std::string FontCaseName(const ::testing::TestParamInfo<FontCase>& param)
{
    // Spaces are removed and the template number appended, giving names like "NotoSansCJKJP_139"
    // and "Default_130".
    std::string strName = *param.param.pszFamily != '\0' ? param.param.pszFamily : "Default";
    std::erase(strName, ' ');
    return strName + "_" + std::to_string(param.param.nTemplate);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextsWhole, ::testing::ValuesIn(kFontCases), FontCaseName);

// A template whose texts all fit keeps every position and size exactly, whatever the builder could do.
TEST(TextsWholeRoomy, LeavesATemplateThatFitsExactlyAsItIs)
{
    using namespace DlgStyle;
    const DialogControl controls[] = {
        {kNoId, DlgKind::Label, "Hi", 5, 5, 100, 10, 0},
        {1, DlgKind::PushButton, "OK", 110, 5, 100, 20, kTabStop},
        {2, DlgKind::RadioButton, "a", 5, 30, 100, 12, kGroup},
        {3, DlgKind::Edit, "", 110, 30, 150, 14, kTabStop},
    };
    // A 300 by 60 dialog that gives every text far more room than it needs.
    const DialogTemplate tmpl = {1, "Roomy", 9, 300, 60, controls};
    QWidget host;
    // The value text for edit 3 also fits, so nothing may widen.
    const CDialogControls built = BuildDialog(tmpl, &host, {}, {{3, {"1.000000"}}});
    for (size_t i = 0; i < std::size(controls); ++i)
        EXPECT_EQ(built.Widgets()[i]->geometry(), textfit::TemplateRect(tmpl, built, i)) << i;
    // The host keeps exactly the mapped template size, without any widened margin.
    EXPECT_EQ(host.size(), QSize(built.Units().MapX(300), built.Units().MapY(60)));
}

// A box too narrow for its value grows just enough, and the button beside it moves along.
TEST(TextsWholeRoomy, GrowsANarrowBoxAndMovesItsNeighbourAlong)
{
    using namespace DlgStyle;
    // Edit 1 is only 10 wide, too narrow for "-12.700000". Button 2 sits on its row 5 units after
    // it (20 - (5 + 10)); button 3 is on another row.
    const DialogControl controls[] = {
        {1, DlgKind::Edit, "", 5, 5, 10, 14, kTabStop},
        {2, DlgKind::PushButton, "0", 20, 5, 20, 14, kTabStop},
        {3, DlgKind::PushButton, "1", 20, 25, 20, 14, kTabStop},
    };
    const DialogTemplate tmpl = {1, "Narrow", 9, 60, 45, controls};
    QWidget host;
    const CDialogControls built = BuildDialog(tmpl, &host, {}, {{1, {"-12.700000"}}});
    textfit::ExpectValueWhole(built.Edit(1), "-12.700000", "narrow box");
    textfit::ExpectNoNewOverlaps(tmpl, built);
    const QRect box = built.Item(1)->geometry();
    const QRect gap = textfit::TemplateRect(tmpl, built, 1);
    // Item takes a control number and TemplateRect a position, so number 1 is position 0. The
    // button must keep the template's gap after the grown box's new right edge.
    EXPECT_EQ(built.Item(2)->x(),
              box.right() + 1 + (gap.left() - (textfit::TemplateRect(tmpl, built, 0).right() + 1)));
    EXPECT_EQ(built.Item(3)->geometry(), textfit::TemplateRect(tmpl, built, 2)); // another row stays
}
} // namespace
