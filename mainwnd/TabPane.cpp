#include "TabPane.h"

#include <QFrame>
#include <QTabBar>

CTabPane::CTabPane(QWidget* pParent)
    : QWidget(pParent), m_pTabBar(new QTabBar(this)), m_pBody(new QFrame(this))
{
    m_pTabBar->setDrawBase(false);
    m_pTabBar->setExpanding(false);
    // Clicking a tab leaves the keyboard focus where it was (on the play radio, as a rule).
    m_pTabBar->setFocusPolicy(Qt::NoFocus);
    m_pBody->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_pTabBar->raise();
    UpdateLayout();
}

QWidget* CTabPane::Body() const
{
    return m_pBody;
}

QRect CTabPane::DisplayRect() const
{
    return m_pBody->contentsRect();
}

void CTabPane::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    UpdateLayout();
}

void CTabPane::UpdateLayout()
{
    // The row is as high as a tab (the same with one tab or two); the selected tab overlaps the
    // body's top edge by a pixel so that the two read as one.
    const int nRowHeight = m_pTabBar->sizeHint().height();
    m_pTabBar->setGeometry(0, 0, width(), nRowHeight);
    m_pBody->setGeometry(0, nRowHeight - 1, width(), height() - nRowHeight + 1);
}
