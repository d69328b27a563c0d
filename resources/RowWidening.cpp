#include "RowWidening.h"

#include <algorithm>
#include <numeric>

namespace
{
bool SharesRows(const QRect& a, const QRect& b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool IsHorizontalLine(const WidenItem& item)
{
    return item.m_bLine && item.m_rect.width() > item.m_rect.height();
}

bool IsVerticalLine(const WidenItem& item)
{
    return item.m_bLine && item.m_rect.height() > item.m_rect.width();
}

// Moves `right` along when `left` now reaches into it; `left` stood left of it in the template and
// did not touch it there. A horizontal line is cut back from its left end instead while some of it
// remains. Returns whether `right` changed.
bool PushAlong(const QRect& leftTemplate, const WidenItem& rightItem, const QRect& left, QRect& right)
{
    const QRect& rightTemplate = rightItem.m_rect;
    if (leftTemplate.intersects(rightTemplate) || leftTemplate.left() >= rightTemplate.left() ||
        !SharesRows(left, right) || !left.intersects(right))
    {
        return false;
    }
    const int nGap = std::max(0, rightTemplate.left() - (leftTemplate.right() + 1));
    const int nLeft = left.right() + 1 + nGap;
    if (IsHorizontalLine(rightItem) && nLeft <= right.right())
    {
        right.setLeft(nLeft);
    }
    else
    {
        right.moveLeft(nLeft);
    }
    return true;
}

// Whether x lies on the vertical line's span of columns, give or take a pixel.
bool AtColumnsOf(int nX, const QRect& vertical)
{
    return nX >= vertical.left() - 1 && nX <= vertical.right() + 1;
}

// Whether the rectangle meets no item that the template kept apart from item nSelf, lines aside.
bool MeetsNothingNew(std::span<const WidenItem> items, const std::vector<QRect>& out, size_t nSelf,
                     const QRect& rect)
{
    for (size_t j = 0; j < items.size(); ++j)
    {
        if (j != nSelf && !items[j].m_bLine && !items[j].m_rect.intersects(items[nSelf].m_rect) &&
            out[j].intersects(rect))
        {
            return false;
        }
    }
    return true;
}

// The ends of horizontal lines that met a vertical line in the template follow it where it moved,
// so a frame drawn with lines stays closed.
void JoinLines(std::span<const WidenItem> items, std::vector<QRect>& out)
{
    for (size_t h = 0; h < items.size(); ++h)
    {
        if (!IsHorizontalLine(items[h]))
            continue;
        const QRect& line = items[h].m_rect;
        for (size_t v = 0; v < items.size(); ++v)
        {
            const QRect& upright = items[v].m_rect;
            if (!IsVerticalLine(items[v]) || upright.top() > line.bottom() + 1 ||
                upright.bottom() < line.top() - 1)
                continue;
            QRect joined = out[h];
            if (AtColumnsOf(line.left(), upright))
                joined.setLeft(out[v].left() + (line.left() - upright.left()));
            if (joined.width() > 0 && MeetsNothingNew(items, out, h, joined))
                out[h] = joined;
            joined = out[h];
            if (AtColumnsOf(line.right(), upright))
                joined.setRight(out[v].right() + (line.right() - upright.right()));
            if (joined.width() > 0 && MeetsNothingNew(items, out, h, joined))
                out[h] = joined;
        }
    }
}

// Widens a container to keep holding a control it held in the template, with the same right margin.
bool KeepHolding(const QRect& frameTemplate, const QRect& heldTemplate, const QRect& held, QRect& frame)
{
    if (!frameTemplate.contains(heldTemplate))
    {
        return false;
    }
    const int nRight = held.right() + (frameTemplate.right() - heldTemplate.right());
    if (nRight <= frame.right())
    {
        return false;
    }
    frame.setRight(nRight);
    return true;
}

// One pass over the controls from left to right; returns whether anything moved or widened.
bool SpreadOnce(std::span<const WidenItem> items, const std::vector<size_t>& order, std::vector<QRect>& out)
{
    bool bChanged = false;
    for (const size_t j : order)
    {
        for (size_t i = 0; i < items.size(); ++i)
        {
            if (i == j)
            {
                continue;
            }
            bChanged = PushAlong(items[i].m_rect, items[j], out[i], out[j]) || bChanged;
            if (items[j].m_bContainer)
            {
                bChanged = KeepHolding(items[j].m_rect, items[i].m_rect, out[i], out[j]) || bChanged;
            }
        }
    }
    return bChanged;
}
} // namespace

WidenedLayout WidenRows(std::span<const WidenItem> items, int nHostWidth)
{
    WidenedLayout layout{{}, nHostWidth};
    std::vector<QRect>& out = layout.m_rects;
    for (const WidenItem& item : items)
    {
        QRect rect = item.m_rect;
        rect.setWidth(std::max(rect.width(), item.m_nNeeded));
        out.push_back(rect);
    }

    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&items](size_t a, size_t b)
                     { return items[a].m_rect.left() < items[b].m_rect.left(); });
    // Every pass only moves right edges further right, and each control's position is bounded by the
    // sum of all widths, so the passes come to rest; the bound only guards against a fault here.
    for (size_t nPass = 0; nPass <= items.size() && SpreadOnce(items, order, out); ++nPass)
    {
    }
    JoinLines(items, out);

    // The narrowest right margin of the template, kept after any control that now ends beyond it.
    int nMargin = nHostWidth;
    for (const WidenItem& item : items)
    {
        nMargin = std::min(nMargin, std::max(0, nHostWidth - (item.m_rect.right() + 1)));
    }
    for (size_t i = 0; i < out.size(); ++i)
    {
        if (out[i] != items[i].m_rect)
        {
            layout.m_nWidth = std::max(layout.m_nWidth, out[i].right() + 1 + nMargin);
        }
    }
    return layout;
}
