#pragma once

#include "KeyPlayHost.h"
#include "TonePreviewEvent.h"

#include <QEvent>
#include <QObject>
#include <QPushButton>

#include <vector>

// A stand-in for the main window around an editor page: a top-level window of type Base (QWidget, or
// QDialog where a test must see that nothing closes it) with a play button in the place of radio
// 1072, recording how the page drives the keyboard mode. It starts with keyboard play off, so that
// the page's switching it on shows.
template <class Base> class CFakeKeyPlayHost : public Base, public CKeyPlayHost
{
public:
    CFakeKeyPlayHost() : m_pPlayButton(new QPushButton(QStringLiteral("play"), this))
    {
        m_bKeyPlay = 0;
        m_pPlayButton->setFocusPolicy(Qt::StrongFocus);
        m_pPlayButton->setGeometry(0, 0, 60, 30);
    }

    bool ExchangeKeyMode(bool bSave, int& nIndex) override
    {
        if (bSave)
        {
            nIndex = m_nRadioIndex;
            return true;
        }
        m_nRadioIndex = nIndex;
        m_radioWrites.push_back(nIndex);
        return true;
    }

    void FocusKeyPlayButton() override
    {
        ++m_nFocusRequests;
        m_pPlayButton->setFocus(Qt::OtherFocusReason);
    }

    QPushButton* m_pPlayButton;
    int m_nRadioIndex = -1;         // the radio pair's selection: 0 type, 1 play, -1 none
    std::vector<int> m_radioWrites; // every index the page wrote to the pair, in order
    int m_nFocusRequests = 0;
};

// Counts the scope preview requests delivered to the object it filters.
class CPreviewCounter : public QObject
{
public:
    int m_nCount = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == WM_TONE_PREVIEW)
            ++m_nCount;
        return QObject::eventFilter(pWatched, pEvent);
    }
};
