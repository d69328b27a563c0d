/*
 * Checks that the page's scope control shows the edited tone's preview. The fixture finds the
 * control by item number and reads the left channel out of its interleaved sample buffer. Each
 * test shows a tone, clears the pending previews with TakePreviews, acts on a control and then
 * checks the trace.
 */
#include "PageFixture.h"
#include "ScopeWnd.h"

#include <cmath>
#include <vector>

namespace
{
class ScopePreviewOnPage : public PageFixture
{
protected:
    // qobject_cast gives nullptr when item 1055 is not a CScopeWnd, which the first test checks.
    CScopeWnd* Scope() const { return qobject_cast<CScopeWnd*>(m_pPage->Item(1055)); }
    std::vector<int16_t> LeftChannel() const
    {
        std::vector<int16_t> left;
        for (int i = 0; i < PREVIEW_FRAMES; ++i)
            left.push_back(Scope()->m_pSamples[2 * i]);
        return left;
    }
};
} // namespace

TEST_F(ScopePreviewOnPage, ScopeIsTheOwnerDrawnControl)
{
    ASSERT_NE(Scope(), nullptr);
}

TEST_F(ScopePreviewOnPage, RefreshShowsTheEditedToneAsASineOfKeyOne)
{
    ShowTone(CTone());
    EXPECT_GT(TakePreviews(), 0);
    // Key 1 at octave 3 and 44100 Hz: 415.30 Hz at a quarter of full scale.
    const double f = 55.0 * std::pow(2.0, 35.0 / 12.0);
    const std::vector<int16_t> left = LeftChannel();
    for (int i = 0; i < PREVIEW_FRAMES; ++i)
        ASSERT_NEAR(left[i], std::trunc(std::sin(2.0 * M_PI * f * i / 44100.0) * 0.25 * 32767.0), 1.0) << i;
}

TEST_F(ScopePreviewOnPage, WaveformButtonRedrawsTheTrace)
{
    ShowTone(CTone());
    TakePreviews();
    Button(1005)->click(); // Main: square
    EXPECT_EQ(TakePreviews(), 1);
    for (int16_t v : LeftChannel())
        ASSERT_EQ(std::abs(v), 8191); // a quarter of full scale, truncated
}

TEST_F(ScopePreviewOnPage, VolumeChangeAsksForNoPreviewAndLeavesTheTrace)
{
    ShowTone(CTone());
    TakePreviews();
    const std::vector<int16_t> before = LeftChannel();
    Drag(1045, 9000);
    EXPECT_EQ(TakePreviews(), 0);
    // The buffer must be unchanged, not redrawn with the same values.
    EXPECT_EQ(LeftChannel(), before);
}
