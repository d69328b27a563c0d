/*
 * Tests CScopeWnd by grabbing the widget into a QImage and finding its pure-green trace pixels
 * column by column. ShowPreview sets the global rate, renders the preview straight into the
 * window's m_pSamples buffer and then grabs, so the rate must be set before rendering. The tests
 * check how far the trace reaches vertically, the spacing of crests, silence, independence from
 * the rate, and the black columns past the last frame.
 */
#include "Globals.h"
#include "ScopeWnd.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace
{
bool IsTrace(QRgb c)
{
    // Only exact green with no red or blue counts as trace; the black background and any blended
    // colour do not.
    return qGreen(c) == 255 && qRed(c) == 0 && qBlue(c) == 0;
}

// Topmost and bottommost trace pixel of each column; -1 where a column has none.
struct Columns
{
    std::vector<int> top, bottom;
};

Columns TraceColumns(const QImage& image)
{
    // Both vectors start at -1, the mark for a column with no trace pixel.
    Columns c{std::vector<int>(image.width(), -1), std::vector<int>(image.width(), -1)};
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (IsTrace(image.pixel(x, y)))
            {
                // y rises down the column, so top is set once at the first hit and bottom is
                // overwritten until it holds the last.
                if (c.top[x] < 0)
                    c.top[x] = y;
                c.bottom[x] = y;
            }
    return c;
}

QImage ShowPreview(const CTone& tone, int nRate, QSize size)
{
    SetSampleRate(nRate);
    CScopeWnd scope;
    scope.resize(size);
    RenderScopePreview(tone, scope.m_pSamples);
    return scope.grab().toImage();
}
} // namespace

TEST(ScopeWnd, DefaultToneTouchesFivePixelsFromBothEdgesWithAbout377Cycles)
{
    const QSize size(400, 210);
    const QImage image = ShowPreview(CTone(), 44100, size);
    const Columns c = TraceColumns(image);
    // highest starts at the image height, so the first trace pixel always lowers it; lowest starts
    // below any row.
    int highest = size.height(), lowest = -1, firstPeak = -1, lastPeak = -1;
    for (int x = 0; x < size.width(); ++x)
    {
        ASSERT_GE(c.top[x], 0) << "column " << x << " has no trace";
        highest = std::min(highest, c.top[x]);
        lowest = std::max(lowest, c.bottom[x]);
    }
    // The peak is placed five pixels inside each edge: row 5 at the top and row 205 at the bottom
    // for a height of 210.
    EXPECT_EQ(highest, 5);
    EXPECT_EQ(lowest, size.height() - 5);
    // Each crest is a run of columns within 3 pixels of the top; about 106.2 columns per cycle puts
    // crests near columns 26, 133, 239 and 345.
    int peaks = 0;
    int runStart = -1;
    // The loop runs one column past the width, so a crest run that reaches the last column is
    // still closed and counted.
    for (int x = 0; x <= size.width(); ++x)
    {
        const bool crest = x < size.width() && c.top[x] <= highest + 3;
        if (crest && runStart < 0)
            runStart = x;
        if (!crest && runStart >= 0)
        {
            // A run from column 24 to 28, closed at x = 29, has its centre at (24 + 28) / 2 = 26.
            const int centre = (runStart + x - 1) / 2;
            ++peaks;
            if (firstPeak < 0)
                firstPeak = centre;
            lastPeak = centre;
            runStart = -1;
        }
    }
    // Four crests give three gaps, for example (345 − 26) / 3 ≈ 106.3 columns, matching 106.2
    // frames per cycle at one column per frame.
    EXPECT_NEAR((lastPeak - firstPeak) / 3.0, 106.2, 1.5);
}

TEST(ScopeWnd, SilentPreviewIsAFlatLineThroughTheMiddle)
{
    CScopeWnd scope;
    scope.resize(300, 101);
    const QImage image = scope.grab().toImage(); // nothing rendered yet: the buffer is all zero
    const Columns c = TraceColumns(image);
    for (int x = 0; x < 300; ++x)
    {
        // A height of 101 puts the middle row at 50, the only row a silent trace may light.
        EXPECT_EQ(c.top[x], 50) << "column " << x;
        EXPECT_EQ(c.bottom[x], 50) << "column " << x;
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(ScopeWnd, SameImageAtBothSamplingRatesForTheDefaultTone)
{
    const QImage slow = ShowPreview(CTone(), 22050, QSize(400, 150));
    const QImage fast = ShowPreview(CTone(), 44100, QSize(400, 150));
    const Columns a = TraceColumns(slow);
    const Columns b = TraceColumns(fast);
    for (int x = 0; x < 400; ++x)
        EXPECT_NEAR(a.top[x], b.top[x], 1) << "column " << x;
}

TEST(ScopeWnd, WiderPanelLeavesColumnsBeyondTheFramesBlack)
{
    const QImage image = ShowPreview(CTone(), 44100, QSize(450, 100));
    const Columns c = TraceColumns(image);
    // Column 399 holds the last frame's point; the 50 extra columns of the 450-wide panel stay
    // without trace.
    EXPECT_GE(c.top[399], 0);
    for (int x = 400; x < 450; ++x)
        EXPECT_EQ(c.top[x], -1) << "column " << x;
}
