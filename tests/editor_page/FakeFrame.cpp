/*
 * Implements the fake host's keyboard-play side: it stores or records radio writes, counts focus
 * requests, and owns a focusable play button that the tests compare the focus against.
 */
#include "FakeFrame.h"

CFakeFrame::CFakeFrame() : m_pPlayButton(new QPushButton(QStringLiteral("play"), this))
{
    m_bKeyPlay = 0;
    m_pPlayButton->setFocusPolicy(Qt::StrongFocus);
    m_pPlayButton->setGeometry(0, 0, 60, 30);
}

bool CFakeFrame::ExchangeKeyMode(bool bSave, int& nIndex)
{
    if (bSave)
    {
        nIndex = m_nRadioIndex;
    }
    else
    {
        m_nRadioIndex = nIndex;
        m_radioWrites.push_back(nIndex);
    }
    return true;
}

void CFakeFrame::FocusKeyPlayButton()
{
    ++m_nFocusRequests;
    m_pPlayButton->setFocus(Qt::OtherFocusReason);
}
