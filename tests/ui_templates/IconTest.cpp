/*
 * Checks that VelmoraIcon gives a distinct, visibly drawn 32 by 32 icon for each number from 128
 * to 141, and a null icon for numbers outside that range.
 */
#include "VelmoraIcons.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace
{
// Pixels of the image that are not fully transparent.
int DrawnPixels(const QImage& image)
{
    int nDrawn = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            // qAlpha is 0 only for a fully transparent pixel, so any pixel with partial coverage
            // counts as drawn.
            nDrawn += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
        }
    }
    return nDrawn;
}

TEST(VelmoraIcon, EveryIconLoadsAsA32By32Drawing)
{
    // The range is inclusive, so it covers 14 icons.
    for (int nId = 128; nId <= 141; ++nId)
    {
        const QIcon icon = VelmoraIcon(nId);
        ASSERT_FALSE(icon.isNull()) << nId;
        const QImage image = icon.pixmap(QSize(32, 32)).toImage();
        EXPECT_EQ(image.size(), QSize(32, 32)) << nId;
        // More than 32 drawn pixels out of 1024 means an empty or nearly empty pixmap fails.
        EXPECT_GT(DrawnPixels(image), 32) << nId;
    }
}

TEST(VelmoraIcon, IconsDiffer)
{
    for (int nFirst = 128; nFirst <= 141; ++nFirst)
    {
        // Starting at nFirst + 1 compares each unordered pair once, which is 91 comparisons for
        // the 14 icons.
        for (int nSecond = nFirst + 1; nSecond <= 141; ++nSecond)
        {
            EXPECT_NE(VelmoraIcon(nFirst).pixmap(QSize(32, 32)).toImage(),
                      VelmoraIcon(nSecond).pixmap(QSize(32, 32)).toImage())
                << nFirst << " " << nSecond;
        }
    }
}

TEST(VelmoraIcon, NumbersOutsideTheSetGiveANullIcon)
{
    // These are both neighbours of the valid range, and zero.
    EXPECT_TRUE(VelmoraIcon(127).isNull());
    EXPECT_TRUE(VelmoraIcon(142).isNull());
    EXPECT_TRUE(VelmoraIcon(0).isNull());
}
} // namespace
