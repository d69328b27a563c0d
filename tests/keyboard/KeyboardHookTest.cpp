/*
 * Checks how the page turns key events into note events and which keys it keeps from the widgets.
 * A parameterised suite maps physical keys, by XKB keycode or by Qt key when the keycode is zero,
 * to a note and tone. Further tests cover keys that play nothing, typing against keyboard play,
 * each Shift's own key state, Alt, Escape, Tab and Enter committing an edit box, loss of the
 * keyboard, another window and a shortcut. Every test sends events through the fixture and
 * compares the exact, ordered list from TakeNotes.
 */
#include "KeyboardFixture.h"

#include "VirtualKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QSlider>
#include <QTest>
#include <string>

namespace
{
using std::vector;

// One physical key together with the note it must play.
struct PlayCase
{
    const char* pszName;
    PhysicalKey key;
    int nNote;
    int nTone; // with the keyboard split
};

// Lets gtest print a failing case by its name.
void PrintTo(const PlayCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class PhysicalKeys : public KeyboardTest, public ::testing::WithParamInterface<PlayCase>
{
};

// The place of the key decides the note, whatever character the layout gives it.
TEST_P(PhysicalKeys, PlayTheNoteOfTheirPlace)
{
    const PlayCase& c = GetParam();
    // With the split on, the tone tells the two halves apart: in the cases below Z plays tone 0
    // and Tab plays tone 1.
    m_host.m_bSplit = 1;
    Press(c.key);
    Release(c.key);
    // One press and one release must give exactly one note-on, then one note-off, with the same
    // note and tone.
    EXPECT_EQ(TakeNotes(), (vector<Note>{{c.nNote, c.nTone, kOn}, {c.nNote, c.nTone, kOff}}));
}

// The name generator turns pszName into the test name, so every name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Keys, PhysicalKeys,
    ::testing::Values(PlayCase{"Z", Keys::Z, 2, 0},
                      // A US layout calls the key right of P '['; on the Japanese keyboard it is '@'.
                      PlayCase{"AtSignPlaceOnAUsLayout", {Qt::Key_BracketLeft, 34, 0x5b, "["}, 41, 1},
                      PlayCase{"YenKey", {Qt::Key_yen, 132, 0xa5, "\xc2\xa5"}, 44, 1},
                      PlayCase{"RoKey", {Qt::Key_Backslash, 97, 0x5c, "\\"}, 19, 0},
                      PlayCase{"KeyLeftOfEnterOnAUsLayout", {Qt::Key_Backslash, 51, 0x5c, "\\"}, 20, 0},
                      PlayCase{"Tab", Keys::Tab, 22, 1}, PlayCase{"Enter", Keys::Return, 45, 1},
                      PlayCase{"KeypadEnter", {Qt::Key_Enter, 104, 0xff8d, "\r"}, 45, 1},
                      PlayCase{"Digit1", {Qt::Key_1, 10, 0x31, "1"}, 23, 1},
                      // Events made up without a native code fall back to the Qt key.
                      PlayCase{"MadeUpZ", {Qt::Key_Z, 0, 0, "z"}, 2, 0},
                      PlayCase{"MadeUpComma", {Qt::Key_Comma, 0, 0, ","}, 14, 0}),
    [](const ::testing::TestParamInfo<PlayCase>& caseInfo) { return std::string(caseInfo.param.pszName); });

// The keys go one after another, so an empty queue means no key in the list gave a note-on or a
// note-off.
TEST_F(KeyboardTest, SwallowedKeysAndKeysOutsideTheMapPlayNothing)
{
    const PhysicalKey keys[] = {Keys::D,
                                Keys::Backspace,
                                {Qt::Key_4, 13, 0x34, "4"},
                                {Qt::Key_Space, 65, 0x20, " "},
                                {Qt::Key_F1, 67, 0xffbe, ""},
                                {Qt::Key_Left, 113, 0xff51, ""},
                                // The ISO key left of Z: between the notes of left Shift and Z none fits.
                                {Qt::Key_Less, 94, 0x3c, "<"}};
    for (const PhysicalKey& key : keys)
    {
        Press(key);
        Release(key);
    }
    EXPECT_EQ(TakeNotes(), vector<Note>{});
}

TEST_F(KeyboardTest, WhileKeyboardPlayIsOnTheMapsKeysDoNotReachTheFocusedBox)
{
    Focus(Edit(1063));
    Edit(1063)->setText(QStringLiteral("ab"));
    m_host.m_bKeyPlay = 1; // the box keeps the focus
    for (const PhysicalKey& key : {Keys::D, Keys::Backspace, Keys::Z})
    {
        Press(key);
        Release(key);
    }
    // D and Backspace also failed to edit the box: the page kept them although they play no note.
    EXPECT_EQ(Edit(1063)->text(), "ab");
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}}));
}

TEST_F(KeyboardTest, WhileKeyboardPlayIsOffKeysTypeIntoTheBox)
{
    Focus(Edit(1063));
    // Focusing a box turns keyboard play off, which SetUp had left on.
    ASSERT_EQ(m_host.m_bKeyPlay, 0);
    Edit(1063)->setText(QStringLiteral("ab"));
    for (const PhysicalKey& key : {Keys::D, Keys::Z, Keys::Backspace, Keys::Backspace})
    {
        Press(key);
        Release(key);
    }
    // Worked through: "ab" becomes "abd", then "abdz", and the two Backspaces bring it back to
    // "ab"; the extra Backspace below shows that Backspace really edits.
    EXPECT_EQ(Edit(1063)->text(), "ab");
    Press(Keys::Backspace);
    Release(Keys::Backspace);
    EXPECT_EQ(Edit(1063)->text(), "a");
    EXPECT_EQ(TakeNotes(), vector<Note>{});
}

TEST_F(KeyboardTest, EachShiftPlaysItsOwnNoteByItsOwnState)
{
    // states is a reference, so each check reads the hook's state at that moment.
    const CKeyStateTable& states = Hook().KeyStates();
    Press(Keys::LeftShift);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{0, 0, kOn}}));
    EXPECT_TRUE(states.IsKeyDown(kVkLShift));
    EXPECT_FALSE(states.IsKeyDown(kVkRShift));
    // kVkShift is down while either side is held: after the left release it is still down for the
    // right Shift, and only once both are up does it read false.
    EXPECT_TRUE(states.IsKeyDown(kVkShift));

    // The press carries ShiftModifier because left Shift is already held, as the window system
    // would report it.
    Press(Keys::RightShift, Qt::ShiftModifier);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{21, 0, kOn}}));
    EXPECT_TRUE(states.IsKeyDown(kVkRShift));

    Release(Keys::LeftShift, Qt::ShiftModifier);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{0, 0, kOff}}));
    EXPECT_FALSE(states.IsKeyDown(kVkLShift));
    EXPECT_TRUE(states.IsKeyDown(kVkShift));

    Release(Keys::RightShift);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{21, 0, kOff}}));
    EXPECT_FALSE(states.IsKeyDown(kVkShift));
}

TEST_F(KeyboardTest, APressWithAltHeldPlaysNothing)
{
    Press(Keys::Z, Qt::AltModifier);
    Release(Keys::Z, Qt::AltModifier);
    // The extra release without Alt checks that a key which played nothing gives no note-off, and
    // Z is not left marked down.
    Release(Keys::Z);
    EXPECT_EQ(TakeNotes(), vector<Note>{});
    EXPECT_FALSE(Hook().KeyStates().IsKeyDown('Z'));
}

TEST_F(KeyboardTest, ANoteKeyReleasedWithAltHeldEndsItsNote)
{
    Press(Keys::Z);
    // The note-on came without Alt, so the release ends it even with Alt held; were Z still held,
    // the press below would play nothing.
    Release(Keys::Z, Qt::AltModifier);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}}));
    // Nothing is left sounding: the next press starts the note again.
    Press(Keys::Z);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}}));
}

TEST_F(KeyboardTest, CtrlWithAltIsNoSystemKey)
{
    // Ctrl+Alt is also what AltGr sends; Windows gives such keys as plain key messages.
    Press(Keys::Z, Qt::ControlModifier | Qt::AltModifier);
    Release(Keys::Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}}));
}

TEST_F(KeyboardTest, ANoteKeyReleasedWhileTypingEndsItsNote)
{
    Press(Keys::Z);
    m_host.m_bKeyPlay = 0; // the user chose typing at the main window while holding Z
    Release(Keys::Z);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}}));
}

// The ids name controls of the page; the stored text, slider position and tone value are taken
// before any edit so the revert can be compared.
TEST_F(KeyboardTest, EscapeRevertsTheFocusedBoxOnPressAndReleaseAndClosesNothing)
{
    const QString strStored = Edit(1060)->text();
    const int nSliderPos = Slider(1067)->value();
    const double dStored = m_tone.m_dMod1Lv;
    Focus(Edit(1060));
    Edit(1060)->setText(QStringLiteral("0.5"));
    Press(Keys::Escape);
    // The revert happens already on the press, and the release reverts the next edit again.
    EXPECT_EQ(Edit(1060)->text(), strStored);
    Edit(1060)->setText(QStringLiteral("-0.25"));
    Release(Keys::Escape);
    EXPECT_EQ(Edit(1060)->text(), strStored);
    EXPECT_EQ(Slider(1067)->value(), nSliderPos);
    // The slider and the tone are unchanged, so neither edited text was ever committed.
    EXPECT_EQ(m_tone.m_dMod1Lv, dStored);
    EXPECT_EQ(m_host.m_bKeyPlay, 0);
    EXPECT_EQ(QApplication::focusWidget(), Edit(1060));
    // The host is a dialog, so staying visible shows that Escape never reached it.
    EXPECT_TRUE(m_host.isVisible());
    EXPECT_EQ(TakeNotes(), vector<Note>{});
}

TEST_F(KeyboardTest, EscapeWithoutARevertChangesNothingAndClosesNothing)
{
    Focus(Edit(1063));
    Edit(1063)->setText(QStringLiteral("abc"));
    Press(Keys::Escape);
    Release(Keys::Escape);
    EXPECT_EQ(Edit(1063)->text(), "abc");
    EXPECT_TRUE(m_host.isVisible());

    // The second half: at the play button, with keyboard play on, Escape plays no note and still
    // closes neither the host nor the page.
    Focus(m_host.m_pPlayButton);
    m_host.m_bKeyPlay = 1;
    Press(Keys::Escape);
    Release(Keys::Escape);
    EXPECT_TRUE(m_host.isVisible());
    EXPECT_TRUE(m_pPage->isVisible());
    EXPECT_EQ(TakeNotes(), vector<Note>{});
}

// One Tab press does two things: it commits the box, with "4" written back as "4.000000" and
// stored in the tone, and it turns keyboard play on and plays Tab's note 22 with tone 1 because
// the split is on.
TEST_F(KeyboardTest, TabInABoxCommitsItAndThenPlaysItsNote)
{
    m_host.m_bSplit = 1;
    Focus(Edit(1022));
    ASSERT_EQ(m_host.m_bKeyPlay, 0);
    Edit(1022)->setText(QStringLiteral("4"));
    Press(Keys::Tab);
    EXPECT_EQ(Edit(1022)->text(), "4.000000");
    EXPECT_EQ(m_tone.m_op[2].m_dFreq, 4.0);
    EXPECT_EQ(m_host.m_bKeyPlay, 1);
    EXPECT_EQ(m_host.m_nRadioIndex, 1);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{22, 1, kOn}}));
    Release(Keys::Tab);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{22, 1, kOff}}));
    // The focus went to the play button and did not move on along the tab chain.
    EXPECT_EQ(QApplication::focusWidget(), m_host.m_pPlayButton);
}

// With keyboard play already on, Tab is only a note key: note 22, tone 0 with the split off, and
// the focus stays put.
TEST_F(KeyboardTest, TabWhileKeyboardPlayIsOnKeepsTheFocus)
{
    Press(Keys::Tab);
    Release(Keys::Tab);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{22, 0, kOn}, {22, 0, kOff}}));
    EXPECT_EQ(QApplication::focusWidget(), m_host.m_pPlayButton);
}

TEST_F(KeyboardTest, EnterInABoxCommitsItWithoutPlayingAndThenPlays)
{
    Focus(Edit(1054));
    Edit(1054)->setText(QStringLiteral("100"));
    Press(Keys::Return);
    Release(Keys::Return);
    EXPECT_EQ(m_tone.m_dPitch, 100.0);
    EXPECT_EQ(m_host.m_bKeyPlay, 1);
    EXPECT_EQ(QApplication::focusWidget(), m_host.m_pPlayButton);
    // The commit press and its release give no note; only the second Enter, now a note key, plays
    // note 45.
    EXPECT_EQ(TakeNotes(), vector<Note>{});
    EXPECT_TRUE(m_host.isVisible());

    Press(Keys::Return);
    Release(Keys::Return);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{45, 0, kOn}, {45, 0, kOff}}));
}

// The two ways the program loses the keyboard: another window of it becomes active, or the
// application as a whole goes inactive.
enum class LossOfKeyboard
{
    OtherWindow,
    ApplicationInactive,
};

class KeyboardLoss : public KeyboardTest, public ::testing::WithParamInterface<LossOfKeyboard>
{
};

// The note-offs must come as left Shift's then Z's, the reverse of the presses; the comparison is
// order-sensitive.
TEST_P(KeyboardLoss, EndsEverySoundingNoteAndForgetsTheHeldKeys)
{
    Press(Keys::Z);
    Press(Keys::LeftShift, Qt::ShiftModifier);
    ASSERT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {0, 0, kOn}}));

    // other is declared outside the branch so it lives until it is hidden; in the inactive case it
    // is never shown.
    QWidget other;
    if (GetParam() == LossOfKeyboard::OtherWindow)
    {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    else
    {
        // Sending this straight to qApp makes the application inactive without any other window
        // becoming active.
        QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
        QCoreApplication::sendEvent(qApp, &inactive);
    }
    EXPECT_EQ(TakeNotes(), (vector<Note>{{0, 0, kOff}, {2, 0, kOff}}));
    EXPECT_FALSE(Hook().KeyStates().IsKeyDown('Z'));
    EXPECT_FALSE(Hook().KeyStates().IsKeyDown(kVkLShift));

    other.hide();
    // The host is made active again and the play button refocused, since the loss of activation
    // moved the focus.
    m_host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
    Focus(m_host.m_pPlayButton);
    // The releases went elsewhere; a fresh press plays again.
    Press(Keys::Z);
    Release(Keys::Z);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}}));
}

INSTANTIATE_TEST_SUITE_P(Ways, KeyboardLoss,
                         ::testing::Values(LossOfKeyboard::OtherWindow, LossOfKeyboard::ApplicationInactive),
                         [](const ::testing::TestParamInfo<LossOfKeyboard>& caseInfo)
                         {
                             return std::string(caseInfo.param == LossOfKeyboard::OtherWindow
                                                    ? "OtherWindow"
                                                    : "ApplicationInactive");
                         });

// The Z typed into the other window's box shows the key reached it, and the page played nothing
// for it.
TEST_F(KeyboardTest, KeysOfAnotherWindowAreLeftToIt)
{
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &other);
    Press(Keys::Z);
    Release(Keys::Z);
    EXPECT_EQ(other.text(), "z");
    EXPECT_EQ(TakeNotes(), vector<Note>{});
}

// The shortcut sits on the host, which would take a key press before the focused widget; here it
// must never fire while keyboard play is on.
TEST_F(KeyboardTest, AShortcutDoesNotTakeANoteKey)
{
    int nShortcuts = 0;
    QShortcut shortcut(QKeySequence(Qt::Key_Z), &m_host);
    QObject::connect(&shortcut, &QShortcut::activated, [&nShortcuts] { ++nShortcuts; });

    // QTest::keyPress sends no native keycode, so the note comes from the Qt key fallback.
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Z);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Z);
    EXPECT_EQ(nShortcuts, 0);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}}));

    // While typing, the same key reaches the shortcut: the test's shortcut is live.
    m_host.m_bKeyPlay = 0;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
    EXPECT_EQ(nShortcuts, 1);
}
} // namespace
