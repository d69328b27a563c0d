/*
 * Maps a preview's left channel to scope pixels: one sample per column, scaled by the peak of the
 * drawn samples so that the peak sits kEdgeMargin inside the middle-to-edge height.
 */
#include "ScopeTrace.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int kEdgeMargin = 5; // pixels between the peak and the edge

int LeftPeak(const int16_t* samples, int n)
{
    int peak = 0;
    for (int i = 0; i < n; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[2 * i])));
    return peak;
}
} // namespace

std::vector<ScopePoint> ScopeTrace(const int16_t* samples, int nFrames, int left, int top, int width, int height)
{
    const int n = std::max(0, std::min(width, nFrames));
    const int peak = LeftPeak(samples, n);
    const int half = height / 2;
    // Example: height 100 and peak 16000 give 45/16000, so 16000 plots at top + 5; a silent
    // stretch gives 0 and a flat middle line.
    const double scale = peak == 0 ? 0.0 : static_cast<double>(half - kEdgeMargin) / peak;

    std::vector<ScopePoint> points;
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const int t = static_cast<int>(samples[2 * i] * scale); // truncation toward zero
        points.push_back({left + i, top + half - t});
    }
    return points;
}
