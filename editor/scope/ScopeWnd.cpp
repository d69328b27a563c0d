/*
 * Paints the scope panel from whatever m_pSamples points at: a black fill, then the trace as an
 * unantialiased one-pixel green polyline.
 */
#include "ScopeWnd.h"

#include "ScopeTrace.h"

#include <QPainter>
#include <QPen>

#include <vector>

CScopeWnd::CScopeWnd(QWidget* pParent) : QWidget(pParent)
{
    // DrawScope fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CScopeWnd::DrawScope(QPainter& painter, const QRect& r) const
{
    painter.fillRect(r, Qt::black);
    const std::vector<ScopePoint> trace = ScopeTrace(m_pSamples, PREVIEW_FRAMES, r.left(), r.top(), r.width(), r.height());
    // Zero width gives no points, so the panel stays black.
    if (trace.empty())
        return;
    std::vector<QPoint> points;
    points.reserve(trace.size());
    for (const ScopePoint& p : trace)
        points.emplace_back(p.x, p.y);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 255, 0), 1, Qt::SolidLine));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void CScopeWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawScope(painter, rect());
}
