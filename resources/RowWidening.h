#pragma once

#include <QRect>
#include <span>
#include <vector>

// Widening of a laid-out dialog where texts need more room than the template gives them. A control
// grows to the right to its needed width; a control to its right whose rows it shares is moved along
// only when the two would otherwise overlap, keeping the gap the template left between them, and the
// move passes on to the controls to the right of that one. Controls that the template itself lays
// over each other (a frame and what it holds, crossing lines) never push each other; a container
// (group frame) widens to keep holding what it held, with the same right margin. Lines keep the
// frames they draw closed: a horizontal line that a control reaches into is cut back from its left
// end rather than moved, and an end of a horizontal line that met a vertical line in the template
// follows that line when it moves. Nothing moves left, up or down, and no height changes.
// One control as the widening sees it.
struct WidenItem
{
    QRect m_rect;         // its rectangle at the template's size, pixels
    int m_nNeeded;        // the width it needs, pixels (0 for none)
    bool m_bContainer;    // it holds other controls (a group frame)
    bool m_bLine = false; // a thin line drawn as a frame or divider
};

struct WidenedLayout
{
    std::vector<QRect> m_rects; // the new rectangle of every control, in the input's order
    int m_nWidth;               // the host's new width: the template's, or more when a control left it
};

// items: every control in template order. nHostWidth: the host's width at the template's size. When a control
// that grew or moved comes closer to the host's right edge than the template's narrowest right margin, the
// host widens to keep that margin after it.
WidenedLayout WidenRows(std::span<const WidenItem> items, int nHostWidth);
