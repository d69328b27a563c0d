#pragma once

#include "DialogBuilder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>

// Checks that a built window shows every text whole, judged by where the style draws each text and
// by the font's own metrics, independently of how the builder sized the controls.
namespace textfit
{
inline int TextWidth(const QWidget* pWidget, const QString& strText)
{
    return QFontMetrics(pWidget->font()).size(Qt::TextShowMnemonic, strText).width();
}

// The rectangle the style draws a button's text in (push buttons: the contents inside the frame;
// radio buttons and check boxes: the part right of the indicator).
inline QRect ButtonTextRect(const QAbstractButton* pButton)
{
    QStyleOptionButton option;
    option.initFrom(pButton);
    option.text = pButton->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(pButton) != nullptr)
        element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(pButton) != nullptr)
        element = QStyle::SE_CheckBoxContents;
    return pButton->style()->subElementRect(element, &option, pButton);
}

// The text of a label, button, radio button, check box or group caption fits the room drawn for it.
inline void ExpectTextWhole(const QWidget* pWidget, const std::string& strWhere)
{
    SCOPED_TRACE(strWhere);
    if (const auto* pLabel = qobject_cast<const QLabel*>(pWidget))
    {
        EXPECT_LE(TextWidth(pLabel, pLabel->text()), pLabel->contentsRect().width())
            << pLabel->text().toStdString();
    }
    else if (const auto* pButton = qobject_cast<const QAbstractButton*>(pWidget))
    {
        if (!pButton->text().isEmpty())
        {
            EXPECT_LE(TextWidth(pButton, pButton->text()), ButtonTextRect(pButton).width())
                << pButton->text().toStdString();
        }
    }
    else if (const auto* pGroup = qobject_cast<const QGroupBox*>(pWidget))
    {
        QStyleOptionGroupBox option;
        option.initFrom(pGroup);
        option.text = pGroup->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            pGroup->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, pGroup);
        EXPECT_LE(label.right(), pGroup->rect().right()) << pGroup->title().toStdString();
    }
}

inline QRect CursorRect(const QLineEdit* pEdit)
{
    return pEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

// The distance the text cursor travels from the start of the box's text to its end, after the box has
// been drawn (the box scrolls its text only when drawn). It equals the text's width exactly when the
// box did not have to scroll, that is when the whole text is in view.
inline int CursorTravel(QLineEdit* pEdit, const QString& strText)
{
    pEdit->setText(strText);
    pEdit->setCursorPosition(0);
    pEdit->grab();
    const int nStart = CursorRect(pEdit).left();
    pEdit->setCursorPosition(static_cast<int>(strText.size()));
    pEdit->grab();
    const int nEnd = CursorRect(pEdit).left();
    const bool bInside = CursorRect(pEdit).center().x() < pEdit->contentsRect().right();
    return bInside ? nEnd - nStart : -1;
}

inline void ExpectValueWhole(QLineEdit* pEdit, const QString& strText, const std::string& strWhere)
{
    SCOPED_TRACE(strWhere);
    EXPECT_EQ(CursorTravel(pEdit, strText), QFontMetrics(pEdit->font()).horizontalAdvance(strText))
        << strText.toStdString() << " in a box " << pEdit->width() << " pixels wide";
}

// The template's rectangle of control i in pixels (a closed combo box keeps the widget's height).
inline QRect TemplateRect(const DialogTemplate& tmpl, const CDialogControls& controls, size_t i)
{
    const DialogControl& control = tmpl.m_controls[i];
    QRect rect = controls.Units().MapRect(control.m_nX, control.m_nY, control.m_nWidth, control.m_nHeight);
    if (control.m_kind == DlgKind::ComboBox)
        rect.setHeight(controls.Widgets()[i]->height());
    return rect;
}

// No two controls overlap unless the template itself lays them over each other.
inline void ExpectNoNewOverlaps(const DialogTemplate& tmpl, const CDialogControls& controls)
{
    for (size_t i = 0; i < tmpl.m_controls.size(); ++i)
    {
        for (size_t j = i + 1; j < tmpl.m_controls.size(); ++j)
        {
            if (TemplateRect(tmpl, controls, i).intersects(TemplateRect(tmpl, controls, j)))
                continue;
            EXPECT_FALSE(controls.Widgets()[i]->geometry().intersects(controls.Widgets()[j]->geometry()))
                << "controls " << i << " (id " << tmpl.m_controls[i].m_nId << ") and " << j << " (id "
                << tmpl.m_controls[j].m_nId << ")";
        }
    }
}

// Every control stays inside its host.
inline void ExpectInsideHost(const CDialogControls& controls, const QWidget* pHost)
{
    for (const QWidget* pWidget : controls.Widgets())
        EXPECT_TRUE(pHost->rect().contains(pWidget->geometry())) << pWidget->objectName().toStdString();
}

inline void ExpectEveryTextWhole(const DialogTemplate& tmpl, const CDialogControls& controls)
{
    for (size_t i = 0; i < tmpl.m_controls.size(); ++i)
        ExpectTextWhole(controls.Widgets()[i], "template " + std::to_string(tmpl.m_nId) + " control " +
                                                   std::to_string(i) + " id " +
                                                   std::to_string(tmpl.m_controls[i].m_nId));
}
} // namespace textfit
