#pragma once

#include "KeyPlayHost.h"

#include <QPushButton>
#include <QWidget>
#include <vector>

// A stand-in for the main window: a top-level widget with a play button (the 1072 radio) that
// records how the page drives the keyboard mode. It starts with keyboard play off, so that the
// page's switching it on shows.
class CFakeFrame : public QWidget, public CKeyPlayHost
{
public:
    CFakeFrame();

    bool ExchangeKeyMode(bool bSave, int& nIndex) override;
    void FocusKeyPlayButton() override;

    QPushButton* m_pPlayButton;
    int m_nRadioIndex = -1;         // the radio pair's selection: 0 type, 1 play, -1 none
    std::vector<int> m_radioWrites; // every index the page wrote to the pair, in order
    int m_nFocusRequests = 0;
};
