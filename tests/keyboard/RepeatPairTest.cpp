#include "KeyboardFixture.h"

#include "KeyboardHook.h"

#include <QTest>
#include <chrono>

namespace
{
using std::vector;

// The X server's auto-repeat as the page sees it: a held key comes as releases and presses in pairs
// with equal time stamps, then one last release.
class RepeatPairs : public KeyboardTest
{
protected:
    void SetUp() override
    {
        KeyboardTest::SetUp();
        Hook().SetHoldRepeatReleases(true);
    }

    // The notes queued within a second from now, once the first arrives.
    vector<Note> WaitForNotes()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        vector<Note> notes;
        while (notes.empty() && std::chrono::steady_clock::now() < deadline)
        {
            QTest::qWait(5);
            notes = TakeNotes();
        }
        return notes;
    }

    // Long enough for a held release to have been settled.
    static void OutwaitTheHold() { QTest::qWait(4 * CKeyboardHook::kRepeatPairWaitMs); }
};

TEST_F(KeyboardTest, QtMarkedRepeatsChangeNothing)
{
    EXPECT_FALSE(Hook().HoldsRepeatReleases()); // not on the offscreen platform
    Press(Keys::Z, {}, 1000);
    for (std::uint64_t nTime = 1660; nTime < 1900; nTime += 40)
    {
        Send(QEvent::KeyRelease, Keys::Z, {}, nTime, true);
        Send(QEvent::KeyPress, Keys::Z, {}, nTime, true);
    }
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}}));
    Release(Keys::Z, {}, 1950);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOff}}));
}

TEST_F(RepeatPairs, AReleaseAndPressWithTheSameTimeStampAreARepeat)
{
    Press(Keys::Z, {}, 1000);
    for (std::uint64_t nTime = 1660; nTime < 1900; nTime += 40)
    {
        Release(Keys::Z, {}, nTime);
        Press(Keys::Z, {}, nTime);
    }
    OutwaitTheHold();
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}}));

    // The last release is the physical one: its note-off comes once nothing pairs with it.
    Release(Keys::Z, {}, 1950);
    EXPECT_EQ(WaitForNotes(), (vector<Note>{{2, 0, kOff}}));
    OutwaitTheHold();
    EXPECT_EQ(TakeNotes(), vector<Note>{});
}

TEST_F(RepeatPairs, APressAtAnotherTimeStampStrikesTheKeyAgain)
{
    Press(Keys::Z, {}, 1000);
    Release(Keys::Z, {}, 1100);
    Press(Keys::Z, {}, 1130);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}, {2, 0, kOn}}));
}

TEST_F(RepeatPairs, AnotherKeySettlesTheHeldReleaseFirst)
{
    Press(Keys::Z, {}, 1000);
    Release(Keys::Z, {}, 1100);
    Press(Keys::X, {}, 1100);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}, {4, 0, kOn}}));
}

TEST_F(RepeatPairs, ShiftRepeatsKeepEachShiftsNote)
{
    Press(Keys::LeftShift, {}, 1000);
    Press(Keys::RightShift, Qt::ShiftModifier, 1200);
    Release(Keys::RightShift, Qt::ShiftModifier, 1860);
    Press(Keys::RightShift, Qt::ShiftModifier, 1860);
    Release(Keys::LeftShift, Qt::ShiftModifier, 1900);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{0, 0, kOn}, {21, 0, kOn}}));
    EXPECT_EQ(WaitForNotes(), (vector<Note>{{0, 0, kOff}}));
}

TEST_F(RepeatPairs, MadeUpReleasesAreNeverHeld)
{
    const PhysicalKey madeUpZ{Qt::Key_Z, 0, 0, "z"};
    Press(madeUpZ, {}, 0);
    Release(madeUpZ, {}, 0);
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}}));
}

TEST_F(RepeatPairs, ClosingThePageSettlesAHeldRelease)
{
    Press(Keys::Z, {}, 1000);
    Release(Keys::Z, {}, 1100);
    m_pPage->OnCancel();
    EXPECT_EQ(TakeNotes(), (vector<Note>{{2, 0, kOn}, {2, 0, kOff}}));
}
} // namespace
