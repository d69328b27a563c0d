#include "LoadList.h"

void CLoadList::showPopup()
{
    emit DropDown();
    QComboBox::showPopup();
}
