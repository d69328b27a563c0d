#pragma once

#include <QObject>
#include <vector>

class QAbstractButton;

// A group of radio buttons with exclusivity kept here rather than by the toolkit, so that a group
// can show no selection at all: the index of a button is its place in the group, from 0.
class CRadioGroup : public QObject
{
    Q_OBJECT

public:
    explicit CRadioGroup(QObject* pParent = nullptr) : QObject(pParent) {}

    // Appends a checkable button; a click on it selects it and deselects the others.
    void AddButton(QAbstractButton* pButton);

    int Count() const { return static_cast<int>(m_buttons.size()); }
    QAbstractButton* Button(int nIndex) const;
    int IndexOf(const QAbstractButton* pButton) const; // -1 when not in the group

    // The index of the selected button; -1 when none is selected.
    int SelectedIndex() const;
    // Selects the button of index nIndex and deselects the others; an index outside the group
    // leaves no button selected. Emits nothing.
    void SetSelectedIndex(int nIndex);

signals:
    // The user clicked button nIndex, which is now the selected one (also when it already was).
    void Clicked(int nIndex);

private:
    void OnButtonClicked(QAbstractButton* pButton);

    std::vector<QAbstractButton*> m_buttons;
};
