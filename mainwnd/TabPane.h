#pragma once

#include <QWidget>

class QFrame;
class QTabBar;

// The area of the main window's tab control: a row of tabs over one framed body that hosts the editor
// page. The tabs only choose which tone the one page shows; there is no page per tab.
class CTabPane : public QWidget
{
    Q_OBJECT

public:
    explicit CTabPane(QWidget* pParent = nullptr);

    QTabBar* TabBar() const { return m_pTabBar; }
    // The framed body under the tabs; the page is its child.
    QWidget* Body() const;
    // The rectangle of the body that the page fills, in the body's coordinates.
    QRect DisplayRect() const;
    // Places the tab row and the body again; call after the first tab has been inserted, since the
    // row takes the height of a tab.
    void UpdateLayout();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    QTabBar* m_pTabBar;
    QFrame* m_pBody;
};
