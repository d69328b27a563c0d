#pragma once

// What the editor page needs of the window that hosts it: the keyboard mode and the split state,
// and the hosting window's pair of keyboard-mode radios (1064 type into the controls, 1072 play
// notes). The main window implements it; the page knows nothing else of it.
class CKeyPlayHost
{
public:
    virtual ~CKeyPlayHost() = default;

    // 1: the computer keys play notes (radio 1072); 0: they go to the focused control (radio 1064).
    int m_bKeyPlay = 1;
    // 1: the keyboard is split into a Lower and an Upper tone; 0: one tone plays every key.
    int m_bSplit = 0;

    // Exchanges the radio pair with nIndex: bSave reads the selected radio into nIndex (0 = 1064,
    // 1 = 1072, -1 = none), otherwise selects the radio of nIndex. False if the exchange failed.
    virtual bool ExchangeKeyMode(bool bSave, int& nIndex) = 0;
    // Gives the keyboard focus to the play radio 1072.
    virtual void FocusKeyPlayButton() = 0;
};
