/*
 * Keeps radio buttons exclusive by hand. AddButton turns the toolkit's exclusivity off and routes
 * each click to OnButtonClicked, which rechecks only the clicked button and emits Clicked.
 */
#include "RadioGroup.h"

#include <QAbstractButton>

void CRadioGroup::AddButton(QAbstractButton* pButton)
{
    pButton->setCheckable(true);
    pButton->setAutoExclusive(false);
    m_buttons.push_back(pButton);
    connect(pButton, &QAbstractButton::clicked, this, [this, pButton] { OnButtonClicked(pButton); });
}

QAbstractButton* CRadioGroup::Button(int nIndex) const
{
    // An index outside the group yields nullptr.
    return nIndex >= 0 && nIndex < Count() ? m_buttons[static_cast<size_t>(nIndex)] : nullptr;
}

int CRadioGroup::IndexOf(const QAbstractButton* pButton) const
{
    for (int i = 0; i < Count(); ++i)
    {
        if (m_buttons[static_cast<size_t>(i)] == pButton)
        {
            return i;
        }
    }
    return -1;
}

int CRadioGroup::SelectedIndex() const
{
    // Returns the first checked button's index.
    for (int i = 0; i < Count(); ++i)
    {
        if (m_buttons[static_cast<size_t>(i)]->isChecked())
        {
            return i;
        }
    }
    return -1;
}

void CRadioGroup::SetSelectedIndex(int nIndex)
{
    for (int i = 0; i < Count(); ++i)
    {
        // Any index outside 0..Count()-1, such as -1, unchecks every button.
        m_buttons[static_cast<size_t>(i)]->setChecked(i == nIndex);
    }
}

void CRadioGroup::OnButtonClicked(QAbstractButton* pButton)
{
    // The toolkit has just toggled the button; a click on the selected button unchecks it there,
    // so the selection is set again from scratch.
    const int nIndex = IndexOf(pButton);
    // A button not in the group gives -1, which clears the selection.
    SetSelectedIndex(nIndex);
    emit Clicked(nIndex);
}
