#include "MainWindowFixture.h"
#include "TextFitChecks.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>

namespace
{
// The widest values each value box of the page shows, as printf writes the ends of the fields'
// ranges: Level 0..100, Freq 1/16..16, Phase 0..360 degrees, Pitch -600..600 cents, depths -1..+1.
struct ValueBox
{
    int nId;
    const char* pszLow;
    const char* pszHigh;
};

constexpr ValueBox kValueBoxes[] = {
    {1016, "0.000000", "100.000000"}, {1020, "0.000000", "100.000000"},
    {1031, "0.000000", "100.000000"}, {1018, "0.062500", "16.000000"},
    {1022, "0.062500", "16.000000"},  {1033, "0.062500", "16.000000"},
    {1082, "0.000000", "360.000000"}, {1084, "0.000000", "360.000000"},
    {1086, "0.000000", "360.000000"}, {1054, "-600", "600"},
    {1060, "-1.000000", "1.000000"},  {1074, "-1.000000", "1.000000"},
};

// The window in the font the program picks when it is installed (a Japanese-capable one), and in the
// toolkit's default font.
class WindowTexts : public MainWindowTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        m_savedFont = QApplication::font();
        const QString strFamily = QLatin1String(GetParam());
        if (!strFamily.isEmpty())
        {
            if (!QFontDatabase::families().contains(strFamily))
                GTEST_SKIP() << GetParam() << " is not installed";
            QFont font = m_savedFont;
            font.setFamily(strFamily);
            QApplication::setFont(font);
        }
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        QApplication::setFont(m_savedFont);
    }

    QFont m_savedFont;
};

TEST_P(WindowTexts, ShowEveryTextAndValueWholeWithoutNewOverlaps)
{
    CFrameDialog& window = Open();
    textfit::ExpectEveryTextWhole(g_dlgTemplate130, window.m_controls);
    textfit::ExpectNoNewOverlaps(g_dlgTemplate130, window.m_controls);
    const CDialogControls& page = window.m_page.Controls();
    textfit::ExpectEveryTextWhole(g_dlgTemplate139, page);
    textfit::ExpectNoNewOverlaps(g_dlgTemplate139, page);
    EXPECT_FALSE(window.m_controls.Label(CFrameDialog::kInfoLine)->text().isEmpty());

    for (const ValueBox& box : kValueBoxes)
    {
        textfit::ExpectValueWhole(page.Edit(box.nId), QString::fromLatin1(box.pszLow),
                                  std::to_string(box.nId));
        textfit::ExpectValueWhole(page.Edit(box.nId), QString::fromLatin1(box.pszHigh),
                                  std::to_string(box.nId));
    }
}

TEST_P(WindowTexts, PageFitsItsTabAndTheWindowFitsTheScreen)
{
    CFrameDialog& window = Open();
    // Every control of the page lies inside the part of the page the tab control shows.
    const QRect shown = window.m_page.rect();
    for (const QWidget* pWidget : window.m_page.Controls().Widgets())
    {
        EXPECT_TRUE(shown.contains(QRect(pWidget->geometry().topLeft(), QSize(pWidget->width(), 1))))
            << pWidget->objectName().toStdString() << " at " << pWidget->x() << "," << pWidget->y() << " "
            << pWidget->width() << "x" << pWidget->height() << " in " << shown.width() << "x"
            << shown.height();
    }
    EXPECT_LE(window.width(), 1280);
    EXPECT_LE(window.height(), 1024);
}

INSTANTIATE_TEST_SUITE_P(Fonts, WindowTexts, testing::Values("", "Noto Sans CJK JP"));
} // namespace
