#pragma once

#include <QComboBox>

// The Load list (1061): a drop-down list that announces each opening just before it opens, so that
// its owner can rebuild the entries from the data folder first. Every way of opening it (a click, F4,
// Alt+Down, a call of showPopup) passes through showPopup.
//
// Long names are shown shortened in the middle, with the whole name as the entry's tooltip, and the
// open list is never wider than the widget that holds the list (the editor page), however long a
// name is. The entries' texts stay the whole names.
class CLoadList : public QComboBox
{
    Q_OBJECT

public:
    explicit CLoadList(QWidget* pParent = nullptr);

    void showPopup() override;

signals:
    // The list is about to open; the popup is sized from the entries present once this returns.
    void DropDown();

private:
    void FitPopupIntoParent();
};
