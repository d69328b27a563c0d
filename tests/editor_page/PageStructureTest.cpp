/*
 * Checks the page's widgets against its dialog template: every numbered control exists as a direct
 * child of the page, with a matching widget kind. It also checks that the page takes the
 * template's size in its 9-point font, and that buttons carry the expected icons or texts. Two
 * more checks cover the Load list's input method attribute across a cancel, and the round trip of
 * tone names through the Load list and the Save box.
 */
#include "PageFixture.h"

#include "DialogTemplate.h"
#include "RadioGroup.h"
#include "VelmoraIcons.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace
{
using PageStructure = PageFixture;

// All three button kinds only need to be some QAbstractButton. Drawn, line, tab and group controls
// may be any widget, so for them only presence is checked.
bool IsOfKind(QWidget* pWidget, DlgKind kind)
{
    switch (kind)
    {
    case DlgKind::Label:
        return qobject_cast<QLabel*>(pWidget) != nullptr;
    case DlgKind::PushButton:
    case DlgKind::CheckBox:
    case DlgKind::RadioButton:
        return qobject_cast<QAbstractButton*>(pWidget) != nullptr;
    case DlgKind::Edit:
        return qobject_cast<QLineEdit*>(pWidget) != nullptr;
    case DlgKind::ComboBox:
        return qobject_cast<QComboBox*>(pWidget) != nullptr;
    case DlgKind::Slider:
        return qobject_cast<QSlider*>(pWidget) != nullptr;
    case DlgKind::OwnerDraw:
    case DlgKind::Line:
    case DlgKind::Tab:
    case DlgKind::GroupBox:
        return pWidget != nullptr;
    }
    // Reached only for a kind value outside the listed cases.
    return false;
}

TEST_F(PageStructure, HasEveryControlOfItsTemplateByNumberAndKind)
{
    int nNumbered = 0;
    for (const DialogControl& control : g_dlgTemplate139.m_controls)
    {
        // Controls without a number cannot be looked up by Item.
        if (control.m_nId == kNoId)
        {
            continue;
        }
        ++nNumbered;
        QWidget* pWidget = m_pPage->Item(control.m_nId);
        ASSERT_NE(pWidget, nullptr) << control.m_nId;
        EXPECT_EQ(pWidget->parentWidget(), m_pPage.get()) << control.m_nId;
        EXPECT_TRUE(IsOfKind(pWidget, control.m_kind)) << control.m_nId;
    }
    // 26 sliders, 13 edit boxes, 37 radio buttons, 4 push buttons, the Load list and the scope.
    EXPECT_EQ(nNumbered, 82);
}

TEST_F(PageStructure, TakesTheTemplateSizeInItsFont)
{
    const QFontMetrics metrics(m_pPage->font());
    EXPECT_EQ(m_pPage->font().pointSize(), 9);
    const QString strLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The average width of the 52 letters, rounded to the nearest pixel.
    const int nLetterWidth = static_cast<int>(std::lround(metrics.horizontalAdvance(strLetters) / 52.0));
    // Wider only where value boxes or texts need more room than the template gives in this font
    // (tests/ui_templates/TextFitTest.cpp); never narrower, and exactly as tall.
    EXPECT_GE(m_pPage->width(), (443 * nLetterWidth + 2) / 4);
    EXPECT_EQ(m_pPage->height(), (403 * metrics.height() + 4) / 8);
}

TEST_F(PageStructure, WaveformButtonsShareOneIconPerWaveformRow)
{
    // Row r holds the buttons for waveform r, one for each of operators 0 to 3, and should show
    // icon 129 + r.
    const int kRows[6][4] = {{1001, 1008, 1023, 1034}, {1002, 1009, 1024, 1035}, {1003, 1010, 1025, 1036},
                             {1004, 1011, 1026, 1037}, {1005, 1012, 1027, 1038}, {1006, 1013, 1028, 1039}};
    for (int nRow = 0; nRow < 6; ++nRow)
    {
        const QImage expected = VelmoraIcon(129 + nRow).pixmap(QSize(32, 32)).toImage();
        const qint64 nKey = Button(kRows[nRow][0])->icon().cacheKey();
        for (const int nButton : kRows[nRow])
        {
            const QIcon icon = Button(nButton)->icon();
            EXPECT_EQ(icon.cacheKey(), nKey) << nButton; // the very same icon for the four operators
            EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage(), expected) << nButton;
        }
    }
}

TEST_F(PageStructure, ConnectionButtonsShowTheirDrawings)
{
    // Pairs of a button number and the icon it should show.
    const int kButtons[][2] = {{1065, 135}, {1068, 137}, {1069, 136}, {1070, 138}, {1075, 141}};
    for (const auto& button : kButtons)
    {
        EXPECT_EQ(Button(button[0])->icon().pixmap(QSize(32, 32)).toImage(),
                  VelmoraIcon(button[1]).pixmap(QSize(32, 32)).toImage())
            << button[0];
    }
}

TEST_F(PageStructure, OctaveButtonsAreTextButtons)
{
    EXPECT_EQ(Button(1046)->text(), "High");
    EXPECT_EQ(Button(1076)->text(), "Low");
    EXPECT_TRUE(Button(1046)->icon().isNull());
    // 1050 must be a QPushButton, not just any QAbstractButton.
    EXPECT_NE(qobject_cast<QPushButton*>(Button(1050)), nullptr);
}

TEST_F(PageStructure, LoadListHasNoInputMethodWhileThePageRuns)
{
    EXPECT_FALSE(m_pPage->Controls().Combo(1061)->testAttribute(Qt::WA_InputMethodEnabled));
    // Switched on here, so the check after the cancel cannot pass merely because the attribute
    // stayed as the page left it.
    m_pPage->Controls().Combo(1061)->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_pPage->OnCancel();
    // The cancel puts back the state the list had before the page detached its input method.
    const QComboBox fresh;
    EXPECT_EQ(m_pPage->Controls().Combo(1061)->testAttribute(Qt::WA_InputMethodEnabled),
              fresh.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(PageStructure, ToneNamesGoBackIntoTheLoadRow)
{
    m_pPage->RestoreToneNames({QStringLiteral("Bell"), QStringLiteral("Bell 2")});
    QComboBox* pLoad = m_pPage->Controls().Combo(1061);
    // After the restore, the Load list holds only the restored name, and it is selected.
    ASSERT_EQ(pLoad->count(), 1);
    EXPECT_EQ(pLoad->currentIndex(), 0);
    EXPECT_EQ(pLoad->currentText(), "Bell");
    EXPECT_EQ(Edit(1063)->text(), "Bell 2");

    // Stale values show that SaveToneNames overwrites both fields.
    ToneNames names{QStringLiteral("stale"), QStringLiteral("stale")};
    m_pPage->SaveToneNames(names);
    EXPECT_EQ(names.m_strLoadName, "Bell");
    EXPECT_EQ(names.m_strSaveName, "Bell 2");
}

TEST_F(PageStructure, AnEmptyLoadNameLeavesTheLoadListEmpty)
{
    m_pPage->RestoreToneNames({QStringLiteral("Bell"), QStringLiteral("x")});
    // The second restore, with an empty load name, removes the earlier entry; the save name may be
    // any text, here non-ASCII.
    m_pPage->RestoreToneNames({QString(), QStringLiteral("名前")});
    EXPECT_EQ(m_pPage->Controls().Combo(1061)->count(), 0);
    EXPECT_EQ(Edit(1063)->text(), "名前");

    // The stale load name must come back empty.
    ToneNames names{QStringLiteral("stale"), QString()};
    m_pPage->SaveToneNames(names);
    EXPECT_TRUE(names.m_strLoadName.isEmpty());
    EXPECT_EQ(names.m_strSaveName, "名前");
}
} // namespace
