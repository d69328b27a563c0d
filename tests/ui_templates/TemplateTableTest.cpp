/*
 * Checks the static dialog template tables directly, without building widgets. It covers lookup by
 * number, unique control numbers, controls inside the dialog's size, exact texts of chosen
 * controls, labels that must be present and the slider orientations of template 139.
 */
#include "DialogTemplate.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

namespace
{
// A linear search that returns the first control with the number, or nullptr. Uniqueness within a
// template makes the first match the only one.
const DialogControl* FindControl(const DialogTemplate& tmpl, int nId)
{
    for (const DialogControl& control : tmpl.m_controls)
    {
        if (control.m_nId == nId)
        {
            return &control;
        }
    }
    return nullptr;
}

TEST(DialogTemplates, AreFoundByNumber)
{
    EXPECT_EQ(FindDialogTemplate(130), &g_dlgTemplate130);
    EXPECT_EQ(FindDialogTemplate(138), &g_dlgTemplate138);
    EXPECT_EQ(FindDialogTemplate(139), &g_dlgTemplate139);
    // There is no template 131, so the lookup must return null rather than a neighbour.
    EXPECT_EQ(FindDialogTemplate(131), nullptr);
}

TEST(DialogTemplates, NumbersAreUniqueWithinATemplate)
{
    for (const DialogTemplate* pTemplate : {&g_dlgTemplate130, &g_dlgTemplate138, &g_dlgTemplate139})
    {
        std::set<int> ids;
        for (const DialogControl& control : pTemplate->m_controls)
        {
            // Controls with kNoId may share that value, so they are left out of the uniqueness
            // check.
            if (control.m_nId != kNoId)
            {
                // insert returns false as its second member when the number is already present.
                // The message then names both the template and the repeated number.
                EXPECT_TRUE(ids.insert(control.m_nId).second) << pTemplate->m_nId << ": " << control.m_nId;
            }
        }
    }
}

TEST(DialogTemplates, EveryControlLiesInsideItsDialog)
{
    for (const DialogTemplate* pTemplate : {&g_dlgTemplate130, &g_dlgTemplate138, &g_dlgTemplate139})
    {
        for (const DialogControl& control : pTemplate->m_controls)
        {
            // Right and bottom edges may touch the dialog's edge but not pass it.
            EXPECT_LE(control.m_nX + control.m_nWidth, pTemplate->m_nWidth) << control.m_nId;
            EXPECT_LE(control.m_nY + control.m_nHeight, pTemplate->m_nHeight) << control.m_nId;
        }
    }
}

struct TextCase
{
    const DialogTemplate* m_pTemplate;
    // Control number to look up in m_pTemplate.
    int m_nId;
    std::string m_strText;
};

// Names the case in test names and failure messages instead of dumping its bytes.
void PrintTo(const TextCase& c, std::ostream* pOut)
{
    *pOut << "template " << c.m_pTemplate->m_nId << " control " << c.m_nId;
}

class TemplateTexts : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(TemplateTexts, AreTheProgramsOwn)
{
    const DialogControl* pControl = FindControl(*GetParam().m_pTemplate, GetParam().m_nId);
    ASSERT_NE(pControl, nullptr);
    // Compares the whole string byte for byte, so non-ASCII texts must hold exactly the same
    // encoded bytes.
    EXPECT_EQ(std::string(pControl->m_pszText), GetParam().m_strText);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TemplateTexts,
    ::testing::Values(TextCase{&g_dlgTemplate130, 1003, "Lower ⇄ Upper"},
                      TextCase{&g_dlgTemplate130, 1066, "Setting..."},
                      TextCase{&g_dlgTemplate130, 1005, "Split"}, TextCase{&g_dlgTemplate138, 1007, "ヘルプ"},
                      TextCase{&g_dlgTemplate138, 1002, "設定を削除して終了"},
                      TextCase{&g_dlgTemplate138, 1, "OK"}, TextCase{&g_dlgTemplate139, 1046, "High"},
                      TextCase{&g_dlgTemplate139, 1076, "Low"}, TextCase{&g_dlgTemplate139, 1066, "Center"},
                      TextCase{&g_dlgTemplate139, 1062, "Save"}, TextCase{&g_dlgTemplate139, 1078, "0"}));

// Only Label controls count, and the text must match in full; a label containing strText as part
// of its text does not match.
bool HasLabel(const DialogTemplate& tmpl, const std::string& strText)
{
    for (const DialogControl& control : tmpl.m_controls)
    {
        if (control.m_kind == DlgKind::Label && strText == control.m_pszText)
        {
            return true;
        }
    }
    return false;
}

TEST(DialogTemplates, CarryTheirLabels)
{
    // The embedded "\n" must be part of the stored label text.
    EXPECT_TRUE(HasLabel(g_dlgTemplate139, "FreqとPitch\nAlt+スライダーで微調整"));
    EXPECT_TRUE(HasLabel(g_dlgTemplate138, "* 印の設定変更はVelmoraを再起動後有効になります。"));
    EXPECT_TRUE(HasLabel(g_dlgTemplate138, "←コアの少ないPCではこの設定にかかわらず1になります。"));
    EXPECT_TRUE(HasLabel(g_dlgTemplate138, "Number of Ocillator Threads*"));
    EXPECT_TRUE(HasLabel(g_dlgTemplate138, ".Velmoradat File Folder"));
}

TEST(DialogTemplates, PageHasTheSlidersOfItsLayout)
{
    // The four duty sliders and Panpot lie horizontal; every other slider stands upright.
    const std::set<int> horizontal = {1007, 1014, 1029, 1040, 1064};
    int nSliders = 0;
    for (const DialogControl& control : g_dlgTemplate139.m_controls)
    {
        if (control.m_kind == DlgKind::Slider)
        {
            ++nSliders;
            // The kVertical flag must be absent exactly for the five horizontal numbers and
            // present for every other slider.
            EXPECT_EQ((control.m_nStyle & DlgStyle::kVertical) == 0, horizontal.count(control.m_nId) == 1)
                << control.m_nId;
        }
    }
    // 26 sliders in all, so 21 stand upright.
    EXPECT_EQ(nSliders, 26);
}
} // namespace
