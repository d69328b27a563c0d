#include "LoadList.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{
// Draws an entry with the view's elide mode (the menu-like delegate some styles give a combo box
// never shortens text), and asks for no width of its own, so that every entry is as wide as the
// list and a long name is shortened to fit it instead of running past its edge.
class CShorteningDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(0, QStyledItemDelegate::sizeHint(option, index).height());
    }
};
} // namespace

CLoadList::CLoadList(QWidget* pParent) : QComboBox(pParent)
{
    setItemDelegate(new CShorteningDelegate(this));
    view()->setTextElideMode(Qt::ElideMiddle);
}

void CLoadList::showPopup()
{
    emit DropDown();
    for (int i = 0; i < count(); ++i)
        setItemData(i, itemText(i), Qt::ToolTipRole);
    QComboBox::showPopup();
    FitPopupIntoParent();
}

// The combo box widens its popup to the longest entry; here it is cut back to the parent's width
// and moved, if needed, so that it stays within the parent's right edge.
void CLoadList::FitPopupIntoParent()
{
    QWidget* pPopup = view()->window();
    if (!parentWidget() || pPopup == window())
        return;
    const int nMaxWidth = std::max(width(), parentWidget()->width());
    if (pPopup->width() <= nMaxWidth)
        return;
    const int nParentRight = parentWidget()->mapToGlobal(QPoint(parentWidget()->width(), 0)).x();
    const int nLeft = std::min(mapToGlobal(QPoint(0, 0)).x(), nParentRight - nMaxWidth);
    pPopup->setGeometry(nLeft, pPopup->y(), nMaxWidth, pPopup->height());
}
