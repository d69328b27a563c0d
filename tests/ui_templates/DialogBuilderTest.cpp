/*
 * Builds dialog templates into Qt widgets with BuildDialog and checks the result against each
 * template. The BuiltTemplate fixture finds template 130, 138 or 139 by number and builds it onto
 * a host widget. It relies on CDialogControls::Widgets() holding one widget per template control,
 * in template order, so index i lines up in both. Expected pixel positions are recomputed from the
 * host font through LetterWidth, the line height and Pixels, and tab order is checked by walking
 * the focus chain from the first focusable widget. Further tests cover widget factories, the
 * vertical slider's direction, window captions and the dialog units of a CJK font.
 */
#include "DialogBuilder.h"
#include "RadioGroup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// The parameter is a template number. The built widgets are children of m_host, and m_controls
// indexes them alongside the template.
class BuiltTemplate : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // FindDialogTemplate gives null for an unknown number. The ASSERT_NE in SetUp then ends
        // the test before any body uses the pointer.
        m_pTemplate = FindDialogTemplate(GetParam());
        ASSERT_NE(m_pTemplate, nullptr);
        m_controls = BuildDialog(*m_pTemplate, &m_host);
    }

    const DialogTemplate* m_pTemplate = nullptr;
    QWidget m_host;
    CDialogControls m_controls;
};

// Pixels of a dialog-unit coordinate, worked out from the font's metrics as the platform does:
// base / 4 horizontally, base / 8 vertically, to the nearest pixel.
int Pixels(int nUnits, int nBase, int nDiv)
{
    // Example: 10 units with a base of 7 and a divisor of 4 gives 17.5, which std::lround rounds
    // away from zero to 18 pixels.
    return static_cast<int>(std::lround(static_cast<double>(nUnits) * nBase / nDiv));
}

// The average width of the 52 Latin letters, to the nearest pixel.
int LetterWidth(const QFont& font)
{
    const QString strLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Example: if the 52 letters together advance 312 pixels, the width is 6.
    return static_cast<int>(std::lround(QFontMetrics(font).horizontalAdvance(strLetters) / 52.0));
}

// Static text, lines, owner-drawn areas and group boxes take no focus; every other kind is
// expected to.
bool TakesFocus(DlgKind kind)
{
    return kind != DlgKind::Label && kind != DlgKind::Line && kind != DlgKind::OwnerDraw &&
           kind != DlgKind::GroupBox;
}

TEST_P(BuiltTemplate, UsesTheApplicationFontAtTheTemplatePointSize)
{
    EXPECT_EQ(m_host.font().pointSize(), m_pTemplate->m_nPointSize);
    EXPECT_EQ(m_host.font().family(), QApplication::font().family());
}

TEST_P(BuiltTemplate, PlacesEveryControlAtItsScaledDialogUnits)
{
    const QFontMetrics metrics(m_host.font());
    const int nBaseX = LetterWidth(m_host.font());
    const int nBaseY = metrics.height();
    // With a zero base every expected position would be zero, and the placement checks would prove
    // nothing.
    ASSERT_GT(nBaseX, 0);
    ASSERT_GT(nBaseY, 0);
    // Controls whose texts need more room than the template gives grow to the right and push their
    // row along (TextFitTest.cpp); rows and heights are the template's exactly.
    EXPECT_GE(m_host.width(), Pixels(m_pTemplate->m_nWidth, nBaseX, 4));
    // Height uses the vertical base over 8; for example, a 100-unit dialog with a 16-pixel line is
    // 200 pixels tall.
    EXPECT_EQ(m_host.height(), Pixels(m_pTemplate->m_nHeight, nBaseY, 8));

    ASSERT_EQ(m_controls.Widgets().size(), m_pTemplate->m_controls.size());
    for (size_t i = 0; i < m_pTemplate->m_controls.size(); ++i)
    {
        const DialogControl& control = m_pTemplate->m_controls[i];
        const QRect rect = m_controls.Widgets()[i]->geometry();
        SCOPED_TRACE(testing::Message() << "control " << i << " id " << control.m_nId);
        const int nLeft = Pixels(control.m_nX, nBaseX, 4);
        const int nTop = Pixels(control.m_nY, nBaseY, 8);
        const int nRight = Pixels(control.m_nX + control.m_nWidth, nBaseX, 4);
        const int nBottom = Pixels(control.m_nY + control.m_nHeight, nBaseY, 8);
        // Left and width are only lower bounds, since widened controls push later ones in their
        // row to the right. Top must match exactly.
        EXPECT_GE(rect.left(), nLeft);
        EXPECT_EQ(rect.top(), nTop);
        // The expected extent is never below one pixel, so a control with a zero-unit size still
        // expects a one-pixel widget.
        EXPECT_GE(rect.width(), std::max(nRight - nLeft, 1));
        if (control.m_kind == DlgKind::Slider)
        {
            // A slider needs no more room: it keeps its width wherever it goes.
            EXPECT_EQ(rect.width(), std::max(nRight - nLeft, 1));
        }
        if (control.m_kind != DlgKind::ComboBox)
        {
            EXPECT_EQ(rect.height(), std::max(nBottom - nTop, 1));
        }
        else
        {
            // The closed combo box is no taller than the template's box with its list.
            EXPECT_LE(rect.height(), nBottom - nTop);
            EXPECT_GT(rect.height(), 0);
        }
    }
}

TEST_P(BuiltTemplate, ReachesEveryNumberedControlByItsNumber)
{
    for (size_t i = 0; i < m_pTemplate->m_controls.size(); ++i)
    {
        const DialogControl& control = m_pTemplate->m_controls[i];
        if (control.m_nId != kNoId)
        {
            EXPECT_EQ(m_controls.Item(control.m_nId), m_controls.Widgets()[i]) << control.m_nId;
        }
    }
    EXPECT_EQ(m_controls.Item(4242), nullptr);
}

// The template's focusable widgets in template order, and the order the focus chain visits them in
// when walked once round from the first.
std::vector<QWidget*> FocusableInTemplateOrder(const DialogTemplate& tmpl, const CDialogControls& controls)
{
    std::vector<QWidget*> widgets;
    for (size_t i = 0; i < tmpl.m_controls.size(); ++i)
    {
        if (TakesFocus(tmpl.m_controls[i].m_kind))
        {
            widgets.push_back(controls.Widgets()[i]);
        }
    }
    return widgets;
}

// Precondition: widgets is not empty. Widgets not in the list, such as labels, are passed over.
// The walk stops on returning to the first widget, or once it has collected more than the list
// holds, which ends it when a listed widget comes round again before the first does.
std::vector<QWidget*> WalkFocusChain(const std::vector<QWidget*>& widgets)
{
    std::vector<QWidget*> walked;
    QWidget* pWidget = widgets.front();
    do
    {
        if (std::find(widgets.begin(), widgets.end(), pWidget) != widgets.end())
        {
            walked.push_back(pWidget);
        }
        pWidget = pWidget->nextInFocusChain();
    } while (pWidget != widgets.front() && walked.size() <= widgets.size());
    return walked;
}

TEST_P(BuiltTemplate, ChainsTheTabOrderInTemplateOrder)
{
    const std::vector<QWidget*> expected = FocusableInTemplateOrder(*m_pTemplate, m_controls);
    // The order between widgets means something only with at least two focusable ones.
    ASSERT_GE(expected.size(), 2u);
    EXPECT_EQ(WalkFocusChain(expected), expected);
}

// A widget that existed before the build (made by its owner and handed over by a factory) still
// takes its place in the template's tab order rather than its place of creation.
TEST(DialogBuilder, TabOrderFollowsTheTemplateForAWidgetMadeBeforehand)
{
    QWidget host;
    // Qt adds a widget to the focus chain when it is created, so pEarly starts ahead of every
    // widget the builder makes. The builder must move it to the place of control 1054.
    auto* pEarly = new QLineEdit(&host);
    const ControlFactories factories = {{1054, [pEarly](const DialogControl&, QWidget*) { return pEarly; }}};
    const CDialogControls controls = BuildDialog(g_dlgTemplate139, &host, factories);
    const std::vector<QWidget*> expected = FocusableInTemplateOrder(g_dlgTemplate139, controls);
    EXPECT_EQ(WalkFocusChain(expected), expected);
}

TEST_P(BuiltTemplate, GivesTabStopsTabFocusAndOtherControlsClickFocusOnly)
{
    for (size_t i = 0; i < m_pTemplate->m_controls.size(); ++i)
    {
        const DialogControl& control = m_pTemplate->m_controls[i];
        const QWidget* pWidget = m_controls.Widgets()[i];
        SCOPED_TRACE(testing::Message() << "id " << control.m_nId);
        if (!TakesFocus(control.m_kind))
        {
            EXPECT_EQ(pWidget->focusPolicy(), Qt::NoFocus);
        }
        else
        {
            // TabFocus follows the template's tab-stop flag, while every focusable kind gets
            // ClickFocus regardless.
            const bool bTabStop = (control.m_nStyle & DlgStyle::kTabStop) != 0;
            EXPECT_EQ((pWidget->focusPolicy() & Qt::TabFocus) != 0, bTabStop);
            EXPECT_TRUE(pWidget->focusPolicy() & Qt::ClickFocus);
        }
    }
}

TEST_P(BuiltTemplate, MakesEachKindIntoItsWidget)
{
    for (size_t i = 0; i < m_pTemplate->m_controls.size(); ++i)
    {
        const DialogControl& control = m_pTemplate->m_controls[i];
        QWidget* pWidget = m_controls.Widgets()[i];
        const bool bPushLike = (control.m_nStyle & DlgStyle::kPushLike) != 0;
        SCOPED_TRACE(testing::Message() << "id " << control.m_nId);
        switch (control.m_kind)
        {
        case DlgKind::Label:
        {
            auto* pLabel = qobject_cast<QLabel*>(pWidget);
            ASSERT_NE(pLabel, nullptr);
            EXPECT_EQ(pLabel->text(), QString::fromUtf8(control.m_pszText));
            break;
        }
        case DlgKind::PushButton:
        {
            auto* pButton = qobject_cast<QPushButton*>(pWidget);
            ASSERT_NE(pButton, nullptr);
            EXPECT_FALSE(pButton->isCheckable());
            EXPECT_EQ(pButton->text(), QString::fromUtf8(control.m_pszText));
            EXPECT_EQ(pButton->isDefault(), (control.m_nStyle & DlgStyle::kDefault) != 0);
            break;
        }
        case DlgKind::CheckBox:
        case DlgKind::RadioButton:
        {
            auto* pButton = qobject_cast<QAbstractButton*>(pWidget);
            ASSERT_NE(pButton, nullptr);
            EXPECT_TRUE(pButton->isCheckable());
            // With autoExclusive off, Qt unchecks no sibling by itself. The widget class follows
            // the push-like flag: a QPushButton with it, another checkable button without it.
            EXPECT_FALSE(pButton->autoExclusive());
            EXPECT_EQ(qobject_cast<QPushButton*>(pWidget) != nullptr, bPushLike);
            if ((control.m_nStyle & DlgStyle::kIcon) != 0)
            {
                // Icon-style buttons carry no text and use a 32 by 32 pixel icon size.
                EXPECT_TRUE(pButton->text().isEmpty());
                EXPECT_EQ(pButton->iconSize(), QSize(32, 32));
            }
            else
            {
                EXPECT_EQ(pButton->text(), QString::fromUtf8(control.m_pszText));
            }
            break;
        }
        case DlgKind::Edit:
            EXPECT_NE(qobject_cast<QLineEdit*>(pWidget), nullptr);
            break;
        case DlgKind::ComboBox:
        {
            auto* pCombo = qobject_cast<QComboBox*>(pWidget);
            ASSERT_NE(pCombo, nullptr);
            EXPECT_FALSE(pCombo->isEditable());
            break;
        }
        case DlgKind::Slider:
        {
            auto* pSlider = qobject_cast<QSlider*>(pWidget);
            ASSERT_NE(pSlider, nullptr);
            const bool bVertical = (control.m_nStyle & DlgStyle::kVertical) != 0;
            EXPECT_EQ(pSlider->orientation(), bVertical ? Qt::Vertical : Qt::Horizontal);
            EXPECT_EQ(pSlider->tickPosition(), QSlider::NoTicks);
            // Vertical sliders have position 0 at the top: the toolkit's default puts it at the bottom.
            EXPECT_EQ(pSlider->invertedAppearance(), bVertical);
            break;
        }
        case DlgKind::Line:
        case DlgKind::OwnerDraw:
            // Lines and owner-drawn areas are plain widgets that fill their background with black.
            EXPECT_TRUE(pWidget->autoFillBackground());
            EXPECT_EQ(pWidget->palette().color(QPalette::Window), QColor(Qt::black));
            break;
        case DlgKind::Tab:
            EXPECT_NE(qobject_cast<QTabWidget*>(pWidget), nullptr);
            break;
        case DlgKind::GroupBox:
        {
            auto* pGroup = qobject_cast<QGroupBox*>(pWidget);
            ASSERT_NE(pGroup, nullptr);
            EXPECT_EQ(pGroup->title(), QString::fromUtf8(control.m_pszText));
            break;
        }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, BuiltTemplate, ::testing::Values(130, 138, 139));

TEST(DialogBuilder, VerticalSliderShowsPositionZeroAtTheTop)
{
    QWidget host;
    const CDialogControls controls = BuildDialog(g_dlgTemplate139, &host);
    QSlider* pSlider = controls.Slider(1015);
    ASSERT_NE(pSlider, nullptr);
    pSlider->setRange(0, 10000);
    // The host is shown so the slider has its real size before the click point is worked out from
    // its width.
    host.show();
    // A click near the top end of the groove jumps the thumb towards position 0.
    pSlider->setValue(5000);
    // The click lands halfway across and two pixels below the top edge. With position 0 at the
    // top, that is near the low end of 0 to 10000, so the value must fall from 5000.
    const QPoint top(pSlider->width() / 2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, top, pSlider->mapToGlobal(top), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pSlider, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, top, pSlider->mapToGlobal(top), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pSlider, &release);
    EXPECT_LT(pSlider->value(), 5000);
}

TEST(DialogBuilder, FactoryMakesTheControlOfItsNumber)
{
    QWidget host;
    QWidget* pMade = nullptr;
    // The factory must be called for control 1055 with the host as parent. Capturing pMade lets
    // the test check that the builder registered, parented and placed the very widget the factory
    // made.
    const ControlFactories factories = {{1055, [&pMade](const DialogControl& control, QWidget* pParent)
                                         {
                                             EXPECT_EQ(control.m_nId, 1055);
                                             pMade = new QWidget(pParent);
                                             return pMade;
                                         }}};
    const CDialogControls controls = BuildDialog(g_dlgTemplate139, &host, factories);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(controls.Item(1055), pMade);
    EXPECT_EQ(pMade->parentWidget(), &host);
    // The builder sets the made widget's geometry itself, from the dialog-unit rectangle mapped
    // through the dialog's units.
    EXPECT_EQ(pMade->geometry(), controls.Units().MapRect(275, 265, 160, 105));
}

TEST(DialogBuilder, SetsTheCaptionOfATopLevelTemplate)
{
    QWidget host130;
    // For a top-level template, the builder sets the host's window title from the template's
    // caption.
    BuildDialog(g_dlgTemplate130, &host130);
    EXPECT_EQ(host130.windowTitle(), "Velmora");
    QWidget host138;
    BuildDialog(g_dlgTemplate138, &host138);
    EXPECT_EQ(host138.windowTitle(), "Setting");
}
} // namespace

namespace
{
// A CJK font declares the width of its full-width characters as its average; dialog units follow the
// Latin letters instead, so a template laid out for a Latin-width font does not grow twice as wide.
TEST(DialogUnits, FollowTheLatinLettersOfACjkFont)
{
    // The test needs this one CJK font and is skipped where it is not installed.
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK JP")))
    {
        GTEST_SKIP() << "Noto Sans CJK JP is not installed";
    }
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(9);
    const CDialogUnits units = CDialogUnits::ForFont(font);
    EXPECT_EQ(units.BaseX(), LetterWidth(font));
    // BaseX * 3 < average * 2 means the base is under two thirds of the font's declared average
    // width. For an average of 12 pixels, BaseX must be 7 or less.
    EXPECT_LT(units.BaseX() * 3, QFontMetrics(font).averageCharWidth() * 2);
}
} // namespace
