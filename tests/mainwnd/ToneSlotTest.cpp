// Start state, split, tab changes, swap and copy, driven through the window's own buttons and tabs.

#include "MainWindowFixture.h"

#include "LiveTones.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabBar>

namespace
{
constexpr int kSwap = 1003;
constexpr int kSplit = 1005;
constexpr int kCopy = 1006;
constexpr int kKeyModeType = 1064;
constexpr int kKeyModePlay = 1072;

// Without a stored split the window opens with one tab, shows live tone 0, plays from the keyboard
// with focus on the play radio, and disables Copy and Swap because there is only one slot.
TEST_F(MainWindowTest, StartsOnTabAllWithTheFirstToneAndKeyboardPlay)
{
    CFrameDialog& window = Open();

    EXPECT_EQ(TabTexts(), QStringList{"All"});
    EXPECT_EQ(window.m_tab->currentIndex(), 0);
    EXPECT_EQ(window.m_page.m_pTone, &g_tones[0]);
    EXPECT_EQ(window.m_bSplit, 0);
    EXPECT_EQ(window.m_bKeyPlay, 1);
    EXPECT_TRUE(Button(kKeyModePlay)->isChecked());
    EXPECT_FALSE(Button(kKeyModeType)->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), Button(kKeyModePlay));
    EXPECT_FALSE(Button(kSplit)->isChecked());
    EXPECT_EQ(Button(kCopy)->text(), "Copy");
    EXPECT_FALSE(Button(kCopy)->isEnabled());
    EXPECT_FALSE(Button(kSwap)->isEnabled());
    EXPECT_TRUE(window.m_page.isVisible());
    // The page sits inside the tab area, under the tab row.
    EXPECT_GT(window.m_page.mapTo(&window, QPoint(0, 0)).y(),
              window.m_tab->mapTo(&window, QPoint(0, window.m_tab->height() - 2)).y());
}

TEST_F(MainWindowTest, TheKeyModeRadiosSetKeyboardPlay)
{
    CFrameDialog& window = Open();

    Click(Button(kKeyModeType));
    EXPECT_EQ(window.m_bKeyPlay, 0);
    EXPECT_FALSE(Button(kKeyModePlay)->isChecked());

    Click(Button(kKeyModePlay));
    EXPECT_EQ(window.m_bKeyPlay, 1);
    EXPECT_FALSE(Button(kKeyModeType)->isChecked());

    int nIndex = 0;
    // With false, ExchangeKeyMode writes nIndex into the radios, and 0 checks Type.
    ASSERT_TRUE(window.ExchangeKeyMode(false, nIndex));
    EXPECT_TRUE(Button(kKeyModeType)->isChecked());
    // Seeded with -5 so that reading back 0 proves the true direction wrote Type's index into
    // nIndex.
    nIndex = -5;
    ASSERT_TRUE(window.ExchangeKeyMode(true, nIndex));
    EXPECT_EQ(nIndex, 0);
}

// Turning split on copies the shown tone and names from slot 0 into slot 1, keeps Lower on show
// and stores the split.
TEST_F(MainWindowTest, SplitOnCopiesTheToneToUpperAndShowsLowerAndUpper)
{
    CFrameDialog& window = Open();
    // Algorithm 3 with Main wave 4 sets the tone apart from the default, so the copy into
    // g_tones[1] can be told from a fresh tone.
    EditShownTone(3, 4);
    ShowNames("bass", "bass2");
    // Snapshot taken before the split and compared with both slots afterwards.
    const CTone shown = g_tones[0];
    ASSERT_EQ(shown.m_nAlgorithm, 3);

    Click(Button(kSplit));

    EXPECT_TRUE(Button(kSplit)->isChecked());
    EXPECT_EQ(window.m_bSplit, 1);
    EXPECT_EQ(TabTexts(), (QStringList{"Lower", "Upper"}));
    EXPECT_EQ(window.m_tab->currentIndex(), 0);
    EXPECT_TRUE(SameTone(g_tones[1], shown));
    EXPECT_TRUE(SameTone(g_tones[0], shown));
    EXPECT_EQ(window.m_page.m_pTone, &g_tones[0]);
    // The names on show for slot 0 are copied into slot 1's remembered names, and slot 0's row
    // still shows them.
    EXPECT_EQ(window.m_toneNames[1], (ToneNames{"bass", "bass2"}));
    EXPECT_EQ(ShownNames(), (ToneNames{"bass", "bass2"}));
    EXPECT_EQ(Button(kCopy)->text(), "Copy to Upper");
    EXPECT_TRUE(Button(kCopy)->isEnabled());
    EXPECT_TRUE(Button(kSwap)->isEnabled());
    // StoredSplit reads the settings file, so a 1 means the toggle was written at once.
    EXPECT_EQ(StoredSplit(), 1);
}

// Turning split off keeps the tone and names of the tab on show as the one "All" slot.
struct SplitOffCase
{
    const char* m_pszName;
    // The tab on show when split is turned off: 0 is Lower, 1 is Upper.
    int m_nTab;
};

void PrintTo(const SplitOffCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class SplitOff : public MainWindowTest, public testing::WithParamInterface<SplitOffCase>
{
};

TEST_P(SplitOff, KeepsTheToneOnShow)
{
    CFrameDialog& window = Open();
    Click(Button(kSplit));
    // Lower and Upper get different tones (algorithm 1 against 4) and names, so the survivor shows
    // which slot was kept.
    EditShownTone(1, 2);
    ShowNames("lower.load", "lower.save");
    ClickTab(1);
    ASSERT_EQ(window.m_page.m_pTone, &g_tones[1]);
    EditShownTone(4, 5);
    ShowNames("upper.load", "upper.save");
    // Snapshots taken after both edits and indexed by tab, so tones[nTab] and names[nTab] are what
    // should survive.
    const CTone tones[2] = {g_tones[0], g_tones[1]};
    const ToneNames names[2] = {{"lower.load", "lower.save"}, {"upper.load", "upper.save"}};
    const int nTab = GetParam().m_nTab;
    ClickTab(nTab);

    Click(Button(kSplit));

    EXPECT_FALSE(Button(kSplit)->isChecked());
    EXPECT_EQ(window.m_bSplit, 0);
    EXPECT_EQ(TabTexts(), QStringList{"All"});
    EXPECT_EQ(window.m_tab->currentIndex(), 0);
    // The kept tone lands in slot 0 even when it came from Upper, and the page points back at
    // g_tones[0].
    EXPECT_TRUE(SameTone(g_tones[0], tones[nTab]));
    EXPECT_EQ(window.m_page.m_pTone, &g_tones[0]);
    EXPECT_EQ(ShownAlgorithm(), tones[nTab].m_nAlgorithm);
    EXPECT_EQ(ShownNames(), names[nTab]);
    EXPECT_EQ(window.m_toneNames[0], names[nTab]);
    EXPECT_EQ(Button(kCopy)->text(), "Copy");
    EXPECT_FALSE(Button(kCopy)->isEnabled());
    EXPECT_FALSE(Button(kSwap)->isEnabled());
    EXPECT_EQ(StoredSplit(), 0);

    // Edits now go to the surviving slot.
    EditShownTone(0, 0);
    EXPECT_EQ(g_tones[0].m_nAlgorithm, 0);
}

INSTANTIATE_TEST_SUITE_P(Tabs, SplitOff,
                         testing::Values(SplitOffCase{"FromLower", 0}, SplitOffCase{"FromUpper", 1}),
                         [](const testing::TestParamInfo<SplitOffCase>& param)
                         { return std::string(param.param.m_pszName); });

// The stored value brings back only the split: both slots start as the default tone.
TEST_F(MainWindowTest, AStoredSplitOpensSplitWithTwoDefaultTones)
{
    StoreSplit(1);
    CFrameDialog& window = Open();

    EXPECT_TRUE(Button(kSplit)->isChecked());
    EXPECT_EQ(window.m_bSplit, 1);
    EXPECT_EQ(TabTexts(), (QStringList{"Lower", "Upper"}));
    EXPECT_EQ(window.m_tab->currentIndex(), 0);
    EXPECT_TRUE(SameTone(g_tones[0], CTone()));
    EXPECT_TRUE(SameTone(g_tones[1], CTone()));
    EXPECT_EQ(Button(kCopy)->text(), "Copy to Upper");
    EXPECT_TRUE(Button(kSwap)->isEnabled());
    EXPECT_EQ(StoredSplit(), 1);
}

// Each tab change keeps the shown names for the slot being left and loads the next slot's tone and
// names onto the page.
TEST_F(MainWindowTest, TabsBringBackEachSlotsToneAndNames)
{
    CFrameDialog& window = Open();
    Click(Button(kSplit));
    EditShownTone(2, 1);
    ShowNames("lead", "lead copy");
    ClickTab(1);

    EXPECT_EQ(Button(kCopy)->text(), "Copy to Lower");
    EXPECT_EQ(window.m_toneNames[0], (ToneNames{"lead", "lead copy"}));
    // Upper is the copy made when the split went on, before Lower was edited and named.
    EXPECT_EQ(window.m_page.m_pTone, &g_tones[1]);
    // Upper's remembered names are empty because ShowNames ran on Lower only after the split had
    // copied them.
    EXPECT_EQ(ShownNames(), (ToneNames{"", ""}));
    EXPECT_EQ(ShownAlgorithm(), 0);
    ShowNames("", "pad");
    EditShownTone(4, 0);
    // Lower keeps algorithm 2 while Upper is edited, because the page now writes into g_tones[1].
    EXPECT_EQ(g_tones[0].m_nAlgorithm, 2);

    ClickTab(0);
    EXPECT_EQ(window.m_page.m_pTone, &g_tones[0]);
    EXPECT_EQ(ShownAlgorithm(), 2);
    EXPECT_EQ(ShownNames(), (ToneNames{"lead", "lead copy"}));
    EXPECT_EQ(Button(kCopy)->text(), "Copy to Upper");

    ClickTab(1);
    EXPECT_EQ(window.m_page.m_pTone, &g_tones[1]);
    EXPECT_EQ(ShownAlgorithm(), 4);
    // An empty remembered Load name leaves the Load list empty.
    EXPECT_EQ(ShownNames(), (ToneNames{"", "pad"}));
}

// Swap exchanges both slots' tones and names while the tab stays put, so the page re-shows
// whatever its slot now holds.
TEST_F(MainWindowTest, SwapExchangesTonesAndNamesAndTwiceRestores)
{
    CFrameDialog& window = Open();
    Click(Button(kSplit));
    EditShownTone(1, 3);
    ShowNames("low", "low name");
    ClickTab(1);
    EditShownTone(3, 5);
    ShowNames("high", "high name");
    const CTone lower = g_tones[0];
    const CTone upper = g_tones[1];

    Click(Button(kSwap));

    // Swapping from Upper stays on Upper, which now holds the old Lower tone (algorithm 1) and its
    // names.
    EXPECT_EQ(window.m_tab->currentIndex(), 1);
    EXPECT_EQ(window.m_page.m_pTone, &g_tones[1]);
    EXPECT_TRUE(SameTone(g_tones[0], upper));
    EXPECT_TRUE(SameTone(g_tones[1], lower));
    EXPECT_EQ(ShownAlgorithm(), lower.m_nAlgorithm);
    EXPECT_EQ(ShownNames(), (ToneNames{"low", "low name"}));
    // The names on show before the swap went into slot 0, so the swap takes the page's row, not
    // only the stored names.
    EXPECT_EQ(window.m_toneNames[0], (ToneNames{"high", "high name"}));

    Click(Button(kSwap));

    EXPECT_EQ(window.m_tab->currentIndex(), 1);
    EXPECT_TRUE(SameTone(g_tones[0], lower));
    EXPECT_TRUE(SameTone(g_tones[1], upper));
    EXPECT_EQ(ShownAlgorithm(), upper.m_nAlgorithm);
    EXPECT_EQ(ShownNames(), (ToneNames{"high", "high name"}));
    ClickTab(0);
    // After the double swap Lower's names come back intact as well.
    EXPECT_EQ(ShownNames(), (ToneNames{"low", "low name"}));
}

// From Upper, Copy overwrites Lower's tone and names with Upper's while the page stays on Upper.
TEST_F(MainWindowTest, CopyFromUpperOverwritesLowerAndItsNames)
{
    CFrameDialog& window = Open();
    Click(Button(kSplit));
    EditShownTone(1, 1);
    ShowNames("low", "low name");
    ClickTab(1);
    EditShownTone(4, 3);
    ShowNames("high", "high name");
    const CTone upper = g_tones[1];
    // The label names the target slot, so from tab 1 it must read Copy to Lower.
    ASSERT_EQ(Button(kCopy)->text(), "Copy to Lower");

    Click(Button(kCopy));

    EXPECT_TRUE(SameTone(g_tones[0], upper));
    EXPECT_TRUE(SameTone(g_tones[1], upper));
    EXPECT_EQ(window.m_tab->currentIndex(), 1);
    EXPECT_EQ(window.m_page.m_pTone, &g_tones[1]);
    EXPECT_EQ(ShownNames(), (ToneNames{"high", "high name"}));
    // Lower's remembered names take Upper's names as they were shown.
    EXPECT_EQ(window.m_toneNames[0], (ToneNames{"high", "high name"}));

    ClickTab(0);
    EXPECT_EQ(ShownAlgorithm(), 4);
    EXPECT_EQ(ShownNames(), (ToneNames{"high", "high name"}));
    // The copy is a copy: editing Lower leaves Upper alone.
    EditShownTone(0, 0);
    EXPECT_EQ(g_tones[1].m_nAlgorithm, 4);
}

TEST_F(MainWindowTest, SwapAndCopyDoNothingWithoutSplit)
{
    CFrameDialog& window = Open();
    EditShownTone(2, 2);
    const CTone tones[2] = {g_tones[0], g_tones[1]};

    // Called directly because both buttons are disabled without split; neither slot may change.
    window.OnSwapTones();
    window.OnCopyTone();

    EXPECT_TRUE(SameTone(g_tones[0], tones[0]));
    EXPECT_TRUE(SameTone(g_tones[1], tones[1]));
}

} // namespace
