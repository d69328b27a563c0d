#include "RowWidening.h"

#include <algorithm>
#include <numeric>

namespace
{
bool SharesRows(const QRect& a, const QRect& b)
{
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Moves `right` along when `left` now reaches into it; `left` stood left of it in the template and
// did not touch it there. Returns whether `right` moved.
bool PushAlong(const QRect& leftTemplate, const QRect& rightTemplate, const QRect& left, QRect& right)
{
    if (leftTemplate.intersects(rightTemplate) || leftTemplate.left() >= rightTemplate.left() ||
        !SharesRows(left, right) || !left.intersects(right))
    {
        return false;
    }
    const int nGap = std::max(0, rightTemplate.left() - (leftTemplate.right() + 1));
    right.moveLeft(left.right() + 1 + nGap);
    return true;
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
            bChanged = PushAlong(items[i].m_rect, items[j].m_rect, out[i], out[j]) || bChanged;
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
