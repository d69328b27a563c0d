#include "ScopeTrace.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Interleaved stereo frames with the given left samples and a different right channel, so a trace
// that read the right channel would show.
std::vector<int16_t> Frames(const std::vector<int>& left)
{
    std::vector<int16_t> out;
    for (int v : left)
    {
        out.push_back(static_cast<int16_t>(v));
        out.push_back(static_cast<int16_t>(-v / 2 + 7));
    }
    return out;
}
} // namespace

TEST(ScopeTrace, PeakLandsFivePixelsInsideTheEdges)
{
    const std::vector<int16_t> s = Frames({0, 1000, 0, -1000, 500});
    const std::vector<ScopePoint> p = ScopeTrace(s.data(), 5, 10, 20, 100, 60);
    ASSERT_EQ(p.size(), 5u);
    // half = 30, scale = 25 / 1000
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(p[0].y, 50);
    EXPECT_EQ(p[1].y, 20 + 5);
    EXPECT_EQ(p[3].y, 20 + 60 - 5);
    EXPECT_EQ(p[4].y, 50 - 12); // 500 x 0.025 = 12.5, truncated
    EXPECT_EQ(p[4].x, 14);
}

TEST(ScopeTrace, MostNegativeSampleCountsItsFullMagnitude)
{
    const std::vector<int16_t> s = Frames({-32768, 16384});
    const std::vector<ScopePoint> p = ScopeTrace(s.data(), 2, 0, 0, 10, 110);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].y, 55 + 50);
    EXPECT_EQ(p[1].y, 55 - 25);
}

TEST(ScopeTrace, SilenceIsAFlatLineThroughTheMiddle)
{
    const std::vector<int16_t> s = Frames({0, 0, 0, 0});
    for (const ScopePoint& pt : ScopeTrace(s.data(), 4, 3, 4, 50, 41))
        EXPECT_EQ(pt.y, 4 + 20);
}

TEST(ScopeTrace, OneColumnPerFrameUpToTheNarrowerOfWidthAndFrames)
{
    const std::vector<int16_t> s = Frames(std::vector<int>(400, 100));
    EXPECT_EQ(ScopeTrace(s.data(), 400, 0, 0, 120, 50).size(), 120u);
    EXPECT_EQ(ScopeTrace(s.data(), 400, 0, 0, 640, 50).size(), 400u);
    EXPECT_TRUE(ScopeTrace(s.data(), 400, 0, 0, 0, 50).empty());
}

TEST(ScopeTrace, PeakOnlyCountsTheShownColumns)
{
    // The loud frame lies beyond the width, so the visible peak of 100 sets the scale.
    const std::vector<int16_t> s = Frames({100, -50, 30000});
    const std::vector<ScopePoint> p = ScopeTrace(s.data(), 3, 0, 0, 2, 30);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].y, 15 - 10);
    EXPECT_EQ(p[1].y, 15 + 5);
}
