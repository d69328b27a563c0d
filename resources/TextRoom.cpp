/*
 * Measures how wide a control's widget must be to show its texts whole. TextRoomNeeded gathers the
 * given texts and the template text, and WidestText takes the widest of them in the widget's font.
 * One helper per widget kind then adds what the widget's style puts around the text. The kind
 * tests run from the most specific class down, so a push button is sized as a push button before
 * the general button test can claim it.
 */
#include "TextRoom.h"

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
#include <QStyleOptionFrame>
#include <algorithm>

namespace
{
constexpr int kLineEditMargin = 2; // the toolkit's fixed inner margin of an edit box, each side, pixels
constexpr int kCursorWidth = 1;    // the text cursor after the last character, pixels

// The widest of the texts, each of which may hold several lines.
QSize WidestText(const QFontMetrics& metrics, const QStringList& texts)
{
    // A default QSize is invalid (-1 by -1), so expandedTo lets the first text set both sides.
    QSize size;
    for (const QString& strText : texts)
    {
        // TextShowMnemonic measures an ampersand shortcut marker as the underline it becomes, not
        // as a character.
        size = size.expandedTo(metrics.size(Qt::TextShowMnemonic, strText));
    }
    return size;
}

int PushButtonRoom(const QPushButton* pButton, QSize textSize)
{
    // Text plus the frame on both sides and the style's button margin, as the toolkit's common style
    // sizes a button, but without the minimum width some styles add for dialog buttons.
    const QStyle* pStyle = pButton->style();
    QStyleOptionButton option;
    option.initFrom(pButton);
    int nWidth = textSize.width() + pStyle->pixelMetric(QStyle::PM_ButtonMargin, &option, pButton) +
                 2 * pStyle->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, pButton);
    // Default and auto-default buttons draw an extra indicator on each side, so they get twice its
    // width more.
    if (pButton->autoDefault() || pButton->isDefault())
    {
        nWidth += 2 * pStyle->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, pButton);
    }
    return nWidth;
}

int IndicatorButtonRoom(const QAbstractButton* pButton, QSize textSize)
{
    const bool bRadio = qobject_cast<const QRadioButton*>(pButton) != nullptr;
    QStyleOptionButton option;
    option.initFrom(pButton);
    option.text = pButton->text();
    return pButton->style()
        ->sizeFromContents(bRadio ? QStyle::CT_RadioButton : QStyle::CT_CheckBox, &option, textSize, pButton)
        .width();
}

int EditRoom(const QLineEdit* pEdit, QSize textSize)
{
    QStyleOptionFrame option;
    option.initFrom(pEdit);
    // Without a frame the line width is 0, so the style adds no frame room.
    option.lineWidth =
        pEdit->hasFrame() ? pEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, pEdit) : 0;
    const QMargins margins = pEdit->textMargins() + pEdit->contentsMargins();
    const QSize contents(textSize.width() + 2 * kLineEditMargin + kCursorWidth + margins.left() +
                             margins.right(),
                         textSize.height());
    return pEdit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, pEdit).width();
}
} // namespace

int TextRoomNeeded(const QWidget* pWidget, const DialogControl& control, const QStringList& texts)
{
    QStringList all = texts;
    // The template text of an icon button is not shown as text, so it is left out, as is an empty
    // one.
    if (control.m_pszText != nullptr && *control.m_pszText != '\0' &&
        (control.m_nStyle & DlgStyle::kIcon) == 0)
    {
        all.append(QString::fromUtf8(control.m_pszText));
    }
    if (all.isEmpty())
    {
        return 0;
    }
    const QSize textSize = WidestText(QFontMetrics(pWidget->font()), all);
    if (const auto* pLabel = qobject_cast<const QLabel*>(pWidget))
    {
        const QMargins margins = pLabel->contentsMargins();
        // A negative indent means the label chooses its indent automatically; here it counts as 0.
        return textSize.width() + 2 * pLabel->margin() + std::max(pLabel->indent(), 0) + margins.left() +
               margins.right();
    }
    if (const auto* pPush = qobject_cast<const QPushButton*>(pWidget))
    {
        return PushButtonRoom(pPush, textSize);
    }
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(pWidget))
    {
        return IndicatorButtonRoom(pButton, textSize);
    }
    if (const auto* pEdit = qobject_cast<const QLineEdit*>(pWidget))
    {
        return EditRoom(pEdit, textSize);
    }
    if (const auto* pGroup = qobject_cast<const QGroupBox*>(pWidget))
    {
        // A group box's own size hint already covers its caption and frame, so the measured texts
        // are not used.
        return pGroup->minimumSizeHint().width();
    }
    return 0;
}
