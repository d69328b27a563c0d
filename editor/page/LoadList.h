#pragma once

#include <QComboBox>

// The Load list (1061): a drop-down list that announces each opening just before it opens, so that
// its owner can rebuild the entries from the data folder first. Every way of opening it (a click, F4,
// Alt+Down, a call of showPopup) passes through showPopup.
class CLoadList : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    // The list is about to open; the popup is sized from the entries present once this returns.
    void DropDown();
};
