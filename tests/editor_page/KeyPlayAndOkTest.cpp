/*
 * Checks how the page switches the host's keyboard play as the focus moves. Keyboard play is on
 * after initialisation, off while an edit box has the focus, and on again when the focus leaves
 * the boxes for a slider, another window or an Enter press; each time it comes back on, the host's
 * play button is focused. Enter in a box commits the typed text through that box's scale, rewrites
 * the box, moves its slider and may post one preview. A popup menu over a box leaves keyboard play
 * off. The tests run in the shown, active fixture window, so real focus events arrive.
 */
#include "PageFixture.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cmath>
#include <functional>
#include <ostream>

namespace
{
using KeyPlay = PageFixture;

TEST_F(KeyPlay, InitialisationTurnsKeyboardPlayOnThroughTheHost)
{
    // The fake host starts with keyboard play off and no radio selected.
    EXPECT_EQ(m_frame.m_bKeyPlay, 1);
    ASSERT_FALSE(m_frame.m_radioWrites.empty());
    EXPECT_EQ(m_frame.m_radioWrites.front(), 1);
    EXPECT_EQ(m_frame.m_nRadioIndex, 1);
    EXPECT_GE(m_frame.m_nFocusRequests, 1);
    EXPECT_EQ(QApplication::focusWidget(), m_frame.m_pPlayButton);
}

TEST_F(KeyPlay, AnEditBoxTakingTheFocusTurnsKeyboardPlayOff)
{
    // Turning play off must not ask the host for the focus, since FocusKeyPlayButton would pull it
    // away from the box.
    const int nFocusRequests = m_frame.m_nFocusRequests;
    Focus(Edit(1016));
    EXPECT_EQ(m_frame.m_bKeyPlay, 0);
    EXPECT_EQ(m_frame.m_nRadioIndex, 0);
    EXPECT_EQ(m_frame.m_nFocusRequests, nFocusRequests);
    EXPECT_EQ(QApplication::focusWidget(), Edit(1016));
}

TEST_F(KeyPlay, AnEditBoxLosingTheFocusTurnsKeyboardPlayOnAndFocusesThePlayRadio)
{
    Focus(Edit(1063));
    ASSERT_EQ(m_frame.m_bKeyPlay, 0);
    // A slider is not an edit box, so moving to it counts as leaving the boxes.
    Focus(Slider(1045));
    EXPECT_EQ(m_frame.m_bKeyPlay, 1);
    EXPECT_EQ(m_frame.m_nRadioIndex, 1);
    EXPECT_EQ(QApplication::focusWidget(), m_frame.m_pPlayButton);
}

TEST_F(KeyPlay, MovingFromBoxToBoxKeepsTheFocusInTheChosenBox)
{
    Focus(Edit(1016));
    // Going straight from one box to another leaves play off and keeps the focus in the second
    // box.
    Focus(Edit(1018));
    EXPECT_EQ(QApplication::focusWidget(), Edit(1018));
    EXPECT_EQ(m_frame.m_bKeyPlay, 0);
    EXPECT_EQ(m_frame.m_nRadioIndex, 0);
}

// Another window taking the focus from an edit box: a second top-level window, or a modal box.
struct OtherWindowCase
{
    // Used as the test name suffix.
    const char* m_pszName;
    bool m_bModal;
};

class KeyPlayOtherWindow : public PageFixture, public testing::WithParamInterface<OtherWindowCase>
{
};

TEST_P(KeyPlayOtherWindow, TurnsKeyboardPlayBackOnWithThePlayRadioFocusedInTheWindow)
{
    Focus(Edit(1018));
    ASSERT_EQ(m_frame.m_bKeyPlay, 0);
    QWidget other;
    // In the modal case the other window is ApplicationModal, which blocks input to the page's
    // window.
    other.setWindowModality(GetParam().m_bModal ? Qt::ApplicationModal : Qt::NonModal);
    other.resize(100, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Keyboard play comes back only after activation events have been handled, so the test waits
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame.m_bKeyPlay == 1; }));
    EXPECT_EQ(m_frame.m_nRadioIndex, 1);
    // The frame's own focusWidget is checked, because the frame is no longer active; the focus it
    // keeps for later must be the play button.
    EXPECT_EQ(m_frame.focusWidget(), m_frame.m_pPlayButton);
    other.close();
}

const OtherWindowCase kOtherWindowCases[] = {{"AnotherWindow", false}, {"AModalBox", true}};

INSTANTIATE_TEST_SUITE_P(Windows, KeyPlayOtherWindow, testing::ValuesIn(kOtherWindowCases),
                         [](const testing::TestParamInfo<OtherWindowCase>& param)
                         { return std::string(param.param.m_pszName); });

TEST_F(KeyPlay, APopupTakingTheFocusFromABoxKeepsKeyboardPlayOff)
{
    Focus(Edit(1018));
    ASSERT_EQ(m_frame.m_bKeyPlay, 0);
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    // Unlike another window, a popup over the box must not switch keyboard play on. Closing the
    // popup hands the focus back to the box.
    menu.popup(Edit(1018)->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&menu] { return QApplication::activePopupWidget() == &menu; }));
    // Lets any focus events from the popup arrive before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_frame.m_bKeyPlay, 0);
    menu.close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), Edit(1018));
    EXPECT_EQ(m_frame.m_bKeyPlay, 0);
}

using Field = std::function<double(const CTone&)>;

// One Enter commit: the box, the typed text, the text shown afterwards, the paired slider and its
// expected position, the stored value, how to read it, and whether a preview is posted.
struct CommitCase
{
    const char* m_pszName;
    int m_nEdit;
    const char* m_pszTyped;
    const char* m_pszShown; // the box's text after the commit
    int m_nSlider;
    int m_nPos;
    double m_dValue;
    Field m_field;
    // Mod depth boxes post no preview.
    bool m_bPreview;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const CommitCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class EnterCommits : public PageFixture, public ::testing::WithParamInterface<CommitCase>
{
};

// Enter in a box commits it and turns keyboard play on; the page stays open.
TEST_P(EnterCommits, TheFocusedBox)
{
    const CommitCase& c = GetParam();
    Focus(Edit(c.m_nEdit));
    ASSERT_EQ(m_frame.m_bKeyPlay, 0);
    Edit(c.m_nEdit)->setText(QString::fromUtf8(c.m_pszTyped));
    // Drains the previews from focusing and typing, so only the commit's previews are counted.
    TakePreviews();
    QTest::keyClick(Edit(c.m_nEdit), Qt::Key_Return);

    EXPECT_EQ(Edit(c.m_nEdit)->text(), c.m_pszShown);
    EXPECT_EQ(Slider(c.m_nSlider)->value(), c.m_nPos);
    EXPECT_DOUBLE_EQ(c.m_field(m_tone), c.m_dValue);
    EXPECT_EQ(TakePreviews(), c.m_bPreview ? 1 : 0);
    EXPECT_EQ(m_frame.m_bKeyPlay, 1);
    EXPECT_EQ(m_frame.m_nRadioIndex, 1);
    EXPECT_EQ(QApplication::focusWidget(), m_frame.m_pPlayButton);
    EXPECT_TRUE(m_pPage->isVisible());
}

// Repeats the Freq inverse locally, so the expected position for 3.3 (10000 x 0.28469...,
// truncated to 2846) is not taken from the code under test.
int FreqPos(double d)
{
    return static_cast<int>((1.0 - (std::log(d) + std::log(16.0)) / (2.0 * std::log(16.0))) * 10000.0);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, EnterCommits,
    ::testing::Values(CommitCase{"Mod2FreqAboveRange", 1022, "20", "16.000000", 1021, 0, 16.0,
                                 [](const CTone& tone) { return tone.m_op[2].m_dFreq; }, true},
                      CommitCase{"Mod1FreqZero", 1018, "0", "0.062500", 1017, 10000, 0.0625,
                                 [](const CTone& tone) { return tone.m_op[1].m_dFreq; }, true},
                      CommitCase{"Mod3FreqUnsnapped", 1033, "3.3", "3.300000", 1032, FreqPos(3.3), 3.3,
                                 [](const CTone& tone) { return tone.m_op[3].m_dFreq; }, true},
                      CommitCase{"Mod1LevelAboveRange", 1016, "150", "100.000000", 1015, 0, 100.0,
                                 [](const CTone& tone) { return tone.m_op[1].m_dLevel; }, true},
                      CommitCase{"Mod2LevelQuarter", 1020, "25", "25.000000", 1019, 5000, 25.0,
                                 [](const CTone& tone) { return tone.m_op[2].m_dLevel; }, true},
                      CommitCase{"Mod3LevelNotANumber", 1031, "abc", "0.000000", 1030, 10000, 0.0,
                                 [](const CTone& tone) { return tone.m_op[3].m_dLevel; }, true},
                      CommitCase{"Mod1PhaseAboveATurn", 1082, "450", "90.000000", 1081, 7500, 0.25,
                                 [](const CTone& tone) { return tone.m_op[1].m_dPhase; }, true},
                      CommitCase{"Mod2PhaseNegative", 1084, "-90", "270.000000", 1083, 2500, 0.75,
                                 [](const CTone& tone) { return tone.m_op[2].m_dPhase; }, true},
                      CommitCase{"Mod3PhaseFullTurn", 1086, "360", "0.000000", 1085, 10000, 0.0,
                                 [](const CTone& tone) { return tone.m_op[3].m_dPhase; }, true},
                      CommitCase{"PitchAboveRange", 1054, "1000", "600", 1053, 0, 600.0,
                                 [](const CTone& tone) { return tone.m_dPitch; }, true},
                      CommitCase{"Mod1LvKeepsTypedText", 1060, "5", "5", 1067, 0, 1.0,
                                 [](const CTone& tone) { return tone.m_dMod1Lv; }, false},
                      CommitCase{"Mod2LvHalfDown", 1074, "-0.5", "-0.5", 1073, 7500, -0.5,
                                 [](const CTone& tone) { return tone.m_dMod2Lv; }, false}),
    [](const ::testing::TestParamInfo<CommitCase>& caseInfo)
    { return std::string(caseInfo.param.m_pszName); });

TEST_F(KeyPlay, EnterOnASliderCommitsNothingButTurnsKeyboardPlayOn)
{
    Focus(Edit(1016));
    Edit(1016)->setText(QStringLiteral("50"));
    Focus(Slider(1015));
    m_frame.m_bKeyPlay = 0; // the user switched to typing at the main window
    Focus(Slider(1015));
    QTest::keyClick(Slider(1015), Qt::Key_Return);
    // Nothing was committed: neither leaving the box for the slider nor Enter on the slider stored
    // the 50, so the level keeps its default of 0.
    EXPECT_EQ(m_tone.m_op[1].m_dLevel, 0.0);
    EXPECT_EQ(Edit(1016)->text(), "50");
    EXPECT_EQ(m_frame.m_bKeyPlay, 1);
    EXPECT_EQ(QApplication::focusWidget(), m_frame.m_pPlayButton);
}

TEST_F(KeyPlay, OkWithTheFocusOutsideThePageCommitsNothing)
{
    // The typed 4 is never committed, because the focus is on the host's play button, outside the
    // page; Freq keeps its default of 1.
    Edit(1022)->setText(QStringLiteral("4"));
    Focus(m_frame.m_pPlayButton);
    m_pPage->OnOK();
    EXPECT_EQ(m_tone.m_op[2].m_dFreq, 1.0);
    EXPECT_EQ(TakePreviews(), 0);
    EXPECT_EQ(m_frame.m_bKeyPlay, 1);
}
} // namespace
