/*
 * Checks how the page's sliders, radio buttons and edit boxes write the edited tone. A drag stores
 * the scaled value, updates the paired box and may post one preview. Alt, or Ctrl off Windows,
 * turns Freq and Pitch snapping off, and positions the page sets itself write nothing. Further
 * tests cover RefreshControls, which shows a tone and normalises it through its boxes, plus the
 * Center and Zero buttons, reverting a box, and edits that must wait on g_toneLock. Expected
 * positions come from local copies of the scale formulas, so the page is checked against the
 * scales independently of the scale code.
 */
#include "PageFixture.h"

#include "LiveTones.h"
#include "RadioGroup.h"

#include <QTest>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace
{
using ParameterControls = PageFixture;

// Slider positions as the value scales define them, worked out here from their formulas.
int LevelPos(double d)
{
    // Level position is 10000 x (1 - sqrt(level/100)), truncated: 0.333333 gives 1 - 0.057735 =
    // 0.942265, so 9422.
    return static_cast<int>((1.0 - std::sqrt(d / 100.0)) * 10000.0);
}
int FreqPos(double d)
{
    // Freq position from the log scale: 16 gives 0, 1 gives 5000 and 1/16 gives 10000.
    return static_cast<int>((1.0 - (std::log(d) + std::log(16.0)) / (2.0 * std::log(16.0))) * 10000.0);
}

using Field = std::function<double(const CTone&)>;

// One drag: the slider and target position, the paired box (0 for none), its text, the value the
// field should hold, and whether one preview is expected.
struct SliderCase
{
    const char* m_pszName;
    int m_nSlider;
    int m_nPos;
    int m_nEdit;           // 0: no box
    const char* m_pszText; // the box's text afterwards
    double m_dValue;       // the field afterwards
    Field m_field;
    bool m_bPreview;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const SliderCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class SliderMoves : public PageFixture, public ::testing::WithParamInterface<SliderCase>
{
};

TEST_P(SliderMoves, StoreTheirValueShowItAndAskForAPreviewWhenTheWaveformChanges)
{
    const SliderCase& c = GetParam();
    Drag(c.m_nSlider, c.m_nPos);
    EXPECT_NEAR(c.m_field(m_tone), c.m_dValue, 1e-9);
    if (c.m_nEdit != 0)
    {
        EXPECT_EQ(Edit(c.m_nEdit)->text(), c.m_pszText);
    }
    EXPECT_EQ(TakePreviews(), c.m_bPreview ? 1 : 0);
    EXPECT_EQ(Slider(c.m_nSlider)->value(), c.m_nPos); // the thumb stays where it was put, snapped or not
}

// Only rows that change the waveform post a preview: level, freq, phase, pitch and duty. Envelope,
// volume, pan and depth rows do not. PhaseTop stores 1 turn but shows 360 degrees. Sustain,
// release and volume use the Setting scale, so 2500 gives 0.75. Pan 2500 gives -0.5, and depth 0
// and 10000 give 1 and -1.
INSTANTIATE_TEST_SUITE_P(
    Rows, SliderMoves,
    ::testing::Values(SliderCase{"LevelMiddle", 1015, 5000, 1016, "25.000000", 25.0,
                                 [](const CTone& tone) { return tone.m_op[1].m_dLevel; }, true},
                      SliderCase{"LevelTop", 1030, 0, 1031, "100.000000", 100.0,
                                 [](const CTone& tone) { return tone.m_op[3].m_dLevel; }, true},
                      SliderCase{"FreqTop", 1021, 0, 1022, "16.000000", 16.0,
                                 [](const CTone& tone) { return tone.m_op[2].m_dFreq; }, true},
                      SliderCase{"FreqBottom", 1017, 10000, 1018, "0.062500", 0.0625,
                                 [](const CTone& tone) { return tone.m_op[1].m_dFreq; }, true},
                      SliderCase{"FreqSnapsTo2", 1017, 4000, 1018, "2.000000", 2.0,
                                 [](const CTone& tone) { return tone.m_op[1].m_dFreq; }, true},
                      SliderCase{"PhaseTop", 1081, 0, 1082, "360.000000", 1.0,
                                 [](const CTone& tone) { return tone.m_op[1].m_dPhase; }, true},
                      SliderCase{"PitchSnapsDown", 1053, 650, 1054, "0", 0.0,
                                 [](const CTone& tone) { return tone.m_dPitch; }, true},
                      SliderCase{"PitchSnapsUp", 1053, 550, 1054, "100", 100.0,
                                 [](const CTone& tone) { return tone.m_dPitch; }, true},
                      SliderCase{"DutyOfMain", 1007, 3000, 0, "", 0.3,
                                 [](const CTone& tone) { return tone.m_op[0].m_dDuty; }, true},
                      SliderCase{"DutyOfMod3", 1040, 10000, 0, "", 1.0,
                                 [](const CTone& tone) { return tone.m_op[3].m_dDuty; }, true},
                      SliderCase{"AmpSustain", 1043, 2500, 0, "", 0.75,
                                 [](const CTone& tone) { return tone.m_ampEnv.m_dSustain; }, false},
                      SliderCase{"ModRelease", 1059, 10000, 0, "", 0.0,
                                 [](const CTone& tone) { return tone.m_modEnv.m_dRelease; }, false},
                      SliderCase{"Volume", 1045, 2500, 0, "", 0.75,
                                 [](const CTone& tone) { return tone.m_dVolume; }, false},
                      SliderCase{"Panpot", 1064, 2500, 0, "", -0.5,
                                 [](const CTone& tone) { return tone.m_dPan; }, false},
                      SliderCase{"Mod1LvTop", 1067, 0, 1060, "1.000000", 1.0,
                                 [](const CTone& tone) { return tone.m_dMod1Lv; }, false},
                      SliderCase{"Mod2LvBottom", 1073, 10000, 1074, "-1.000000", -1.0,
                                 [](const CTone& tone) { return tone.m_dMod2Lv; }, false}),
    [](const ::testing::TestParamInfo<SliderCase>& caseInfo)
    { return std::string(caseInfo.param.m_pszName); });

// Alt held while dragging turns the snapping of Freq and Pitch off.
TEST_F(ParameterControls, AltHeldAdjustsFreqAndPitchFinely)
{
    // Alt stays held until the keyRelease below, so both drags in between are fine adjustments.
    QTest::keyPress(Slider(1017), Qt::Key_Alt, Qt::AltModifier);
    Drag(1017, 4000);
    EXPECT_EQ(Edit(1018)->text(), "1.741101");
    EXPECT_NEAR(m_tone.m_op[1].m_dFreq, std::pow(16.0, 0.2), 1e-12);
    // Fine pitch at 650 is 600 - 650 = -50 cents, not snapped to 0.
    Drag(1053, 650);
    EXPECT_EQ(Edit(1054)->text(), "-50");
    EXPECT_EQ(m_tone.m_dPitch, -50.0);
    QTest::keyRelease(Slider(1017), Qt::Key_Alt, Qt::NoModifier);

    // With Alt released, the same +50 at 550 snaps up to 100.
    Drag(1053, 550);
    EXPECT_EQ(Edit(1054)->text(), "100");
}

#ifndef Q_OS_WIN
// Where window managers take Alt-drags for themselves, Ctrl fine-adjusts instead.
TEST_F(ParameterControls, CtrlHeldAdjustsFreqAndPitchFinely)
{
    QTest::keyPress(Slider(1017), Qt::Key_Control, Qt::ControlModifier);
    Drag(1017, 4000);
    EXPECT_EQ(Edit(1018)->text(), "1.741101");
    Drag(1053, 550);
    // Fine, 550 gives plain 600 - 550 = 50 cents.
    EXPECT_EQ(Edit(1054)->text(), "50");
    QTest::keyRelease(Slider(1017), Qt::Key_Control, Qt::NoModifier);

    // 4001 rather than 4000, so the slider really moves. Snapped again, 16^0.1998 (about 1.74)
    // goes to 2.
    Drag(1017, 4001);
    EXPECT_EQ(Edit(1018)->text(), "2.000000");
}
#endif

TEST_F(ParameterControls, KeysMoveAVerticalSliderTowardsItsTopWithUp)
{
    // The default tone has volume 0.25, which the Setting scale places at 1 - 0.25 = 0.75 of the
    // range, so 7500.
    ShowTone(CTone());
    ASSERT_EQ(Slider(1045)->value(), 7500); // volume 0.25
    Focus(Slider(1045));
    // Up lowers the position by one step, and 7499 is volume 1 - 0.7499 = 0.2501.
    QTest::keyClick(Slider(1045), Qt::Key_Up);
    EXPECT_EQ(Slider(1045)->value(), 7499);
    EXPECT_DOUBLE_EQ(m_tone.m_dVolume, 0.2501);
}

TEST_F(ParameterControls, PositionsSetByThePageItselfWriteNothing)
{
    m_tone.m_op[1].m_dLevel = 30.0;
    // setValue from code stands for the page positioning its own sliders. None of it may reach the
    // tone or post a preview.
    Slider(1015)->setValue(1234);
    Slider(1053)->setValue(77);
    EXPECT_EQ(m_tone.m_op[1].m_dLevel, 30.0);
    EXPECT_EQ(m_tone.m_dPitch, 0.0);
    EXPECT_EQ(TakePreviews(), 0);
}

TEST_F(ParameterControls, EveryChangeAsksForItsOwnPreview)
{
    // Two drags of one slider count as two previews; previews are not merged.
    Drag(1007, 1000);
    Drag(1007, 2000);
    Drag(1014, 3000);
    EXPECT_EQ(TakePreviews(), 3);
}

// A radio button, the value clicking it stores, and how to read the field it stores into.
struct RadioCase
{
    int m_nButton;
    int m_nValue;
    std::function<int(const CTone&)> m_field;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const RadioCase& c, std::ostream* pOut)
{
    *pOut << c.m_nButton;
}

class RadioClicks : public PageFixture, public ::testing::WithParamInterface<RadioCase>
{
};

TEST_P(RadioClicks, StoreTheButtonsValueAndAskForAPreview)
{
    const RadioCase& c = GetParam();
    QTest::mouseClick(Button(c.m_nButton), Qt::LeftButton);
    EXPECT_EQ(c.m_field(m_tone), c.m_nValue);
    EXPECT_TRUE(Button(c.m_nButton)->isChecked());
    EXPECT_EQ(TakePreviews(), 1);
}

// A waveform button stores its row number, so 1006 in row 5 stores 5. The octave buttons run from
// 6 at High down to -1 at Low.
INSTANTIATE_TEST_SUITE_P(
    Groups, RadioClicks,
    ::testing::Values(RadioCase{1006, 5, [](const CTone& tone) { return tone.m_op[0].m_nWave; }},
                      RadioCase{1009, 1, [](const CTone& tone) { return tone.m_op[1].m_nWave; }},
                      RadioCase{1024, 1, [](const CTone& tone) { return tone.m_op[2].m_nWave; }},
                      RadioCase{1037, 3, [](const CTone& tone) { return tone.m_op[3].m_nWave; }},
                      RadioCase{1070, 3, [](const CTone& tone) { return tone.m_nAlgorithm; }},
                      RadioCase{1075, 4, [](const CTone& tone) { return tone.m_nAlgorithm; }},
                      RadioCase{1046, 6, [](const CTone& tone) { return tone.m_nOctave; }},
                      RadioCase{1076, -1, [](const CTone& tone) { return tone.m_nOctave; }},
                      RadioCase{1049, 3, [](const CTone& tone) { return tone.m_nOctave; }}));

TEST_F(ParameterControls, CenterPutsPanpotInTheMiddleWithoutAPreview)
{
    CTone tone;
    tone.m_dPan = -0.8;
    ShowTone(tone);
    TakePreviews();
    // Pan -0.8 sits at 10000 x (-0.8 + 1) / 2 = 1000.
    ASSERT_EQ(Slider(1064)->value(), 1000);
    QTest::mouseClick(Button(1066), Qt::LeftButton);
    EXPECT_EQ(Slider(1064)->value(), 5000);
    EXPECT_EQ(m_tone.m_dPan, 0.0);
    // Center posts no preview, just as dragging the pan slider posts none.
    EXPECT_EQ(TakePreviews(), 0);
}

TEST_F(ParameterControls, ZeroButtonsClearTheirDepth)
{
    CTone tone;
    tone.m_dMod1Lv = 0.7;
    tone.m_dMod2Lv = -0.4;
    ShowTone(tone);
    TakePreviews();
    // Each Zero button clears only its own depth, showing 0 in its box and 5000 on its slider.
    QTest::mouseClick(Button(1078), Qt::LeftButton);
    EXPECT_EQ(Edit(1060)->text(), "0.000000");
    EXPECT_EQ(Slider(1067)->value(), 5000);
    EXPECT_EQ(m_tone.m_dMod1Lv, 0.0);
    EXPECT_EQ(m_tone.m_dMod2Lv, -0.4);
    QTest::mouseClick(Button(1079), Qt::LeftButton);
    EXPECT_EQ(Edit(1074)->text(), "0.000000");
    EXPECT_EQ(Slider(1073)->value(), 5000);
    EXPECT_EQ(m_tone.m_dMod2Lv, 0.0);
    EXPECT_EQ(TakePreviews(), 0);
}

TEST_F(ParameterControls, ModDepthWithAnotherSelectorStoresNothingButMovesTheSlider)
{
    Edit(1060)->setText(QStringLiteral("1"));
    // Selector 3 matches neither depth, so neither field changes. The slider still follows the
    // box's text, and a depth of 1 is position 0.
    m_pPage->ApplyModDepthEdit(3, 1060, 1067);
    EXPECT_EQ(m_tone.m_dMod1Lv, 0.0);
    EXPECT_EQ(m_tone.m_dMod2Lv, 0.0);
    EXPECT_EQ(Slider(1067)->value(), 0);
}

TEST_F(ParameterControls, RefreshShowsTheDefaultTone)
{
    ShowTone(CTone());
    const struct
    {
        int nEdit;
        const char* pszText;
    } kBoxes[] = {{1016, "0.000000"}, {1020, "0.000000"}, {1031, "0.000000"}, {1018, "1.000000"},
                  {1022, "1.000000"}, {1033, "1.000000"}, {1082, "0.000000"}, {1084, "0.000000"},
                  {1086, "0.000000"}, {1054, "0"},        {1060, "0.000000"}, {1074, "0.000000"}};
    for (const auto& box : kBoxes)
    {
        EXPECT_EQ(Edit(box.nEdit)->text(), box.pszText) << box.nEdit;
    }
    const struct
    {
        int nSlider;
        int nMax;
        int nPos;
    } kSliders[] = {{1015, 10000, 10000}, {1017, 10000, 5000},  {1081, 10000, 10000}, {1007, 10000, 5000},
                    {1053, 1200, 600},    {1041, 10000, 10000}, {1043, 10000, 0},     {1058, 10000, 0},
                    {1067, 10000, 5000},  {1045, 10000, 7500},  {1064, 10000, 5000}};
    for (const auto& slider : kSliders)
    {
        EXPECT_EQ(Slider(slider.nSlider)->minimum(), 0) << slider.nSlider;
        EXPECT_EQ(Slider(slider.nSlider)->maximum(), slider.nMax) << slider.nSlider;
        EXPECT_EQ(Slider(slider.nSlider)->value(), slider.nPos) << slider.nSlider;
    }
    // In the default tone these buttons are checked, and each one's radio group reports that
    // button's index as selected.
    for (const int nSelected : {1065, 1001, 1008, 1023, 1034, 1050})
    {
        EXPECT_TRUE(Button(nSelected)->isChecked()) << nSelected;
        EXPECT_EQ(m_pPage->Controls().RadioGroup(nSelected)->SelectedIndex(),
                  m_pPage->Controls().RadioGroup(nSelected)->IndexOf(Button(nSelected)));
    }
}

TEST_F(ParameterControls, RefreshAsksForOnePreviewPerLevelFreqPhaseAndPitchBox)
{
    m_pPage->RefreshControls();
    // Ten boxes post one preview each: three levels, three freqs, three phases and the pitch. The
    // two depth boxes post none.
    EXPECT_EQ(TakePreviews(), 10);
}

TEST_F(ParameterControls, RefreshNormalisesTheToneThroughItsBoxes)
{
    CTone tone;
    tone.m_dPitch = 12.7;
    tone.m_op[1].m_dLevel = 1.0 / 3.0;
    tone.m_op[2].m_dPhase = 1.25;
    tone.m_op[3].m_dFreq = 40.0;
    tone.m_dMod2Lv = 5.0;
    // Refreshing stores back what each box shows. Pitch 12.7 shows and stores 12, at slider 588.
    // Level 1/3 returns as its six-decimal text 0.333333. Phase 1.25 turns shows 90 degrees and
    // stores 0.25. Freq 40 is clamped to 16. Depth 5 keeps its text but stores 1, at slider 0.
    ShowTone(tone);
    EXPECT_EQ(m_tone.m_dPitch, 12.0);
    EXPECT_EQ(Edit(1054)->text(), "12");
    EXPECT_EQ(Slider(1053)->value(), 588);
    EXPECT_EQ(m_tone.m_op[1].m_dLevel, 0.333333);
    EXPECT_EQ(Slider(1015)->value(), LevelPos(0.333333));
    EXPECT_EQ(Edit(1084)->text(), "90.000000");
    EXPECT_EQ(m_tone.m_op[2].m_dPhase, 0.25);
    EXPECT_EQ(m_tone.m_op[3].m_dFreq, 16.0);
    EXPECT_EQ(Edit(1074)->text(), "5.000000"); // a depth box keeps its text
    EXPECT_EQ(m_tone.m_dMod2Lv, 1.0);
    EXPECT_EQ(Slider(1073)->value(), 0);
}

TEST_F(ParameterControls, RefreshShowsNoButtonForValuesOutsideTheGroups)
{
    CTone tone;
    // Octave 8, algorithm 7 and wave -1 match no button, so each of these groups shows nothing
    // selected. Octave -2 matches none either, while -1 is the Low button.
    tone.m_nOctave = 8;
    tone.m_nAlgorithm = 7;
    tone.m_op[2].m_nWave = -1;
    ShowTone(tone);
    EXPECT_EQ(m_pPage->Controls().RadioGroup(1046)->SelectedIndex(), -1);
    EXPECT_EQ(m_pPage->Controls().RadioGroup(1065)->SelectedIndex(), -1);
    EXPECT_EQ(m_pPage->Controls().RadioGroup(1023)->SelectedIndex(), -1);
    tone.m_nOctave = -2;
    ShowTone(tone);
    EXPECT_EQ(m_pPage->Controls().RadioGroup(1046)->SelectedIndex(), -1);
    tone.m_nOctave = -1;
    ShowTone(tone);
    EXPECT_TRUE(Button(1076)->isChecked());
}

TEST_F(ParameterControls, RevertWritesTheStoredValueBack)
{
    CTone tone;
    tone.m_op[2].m_dFreq = 3.3;
    ShowTone(tone);
    Edit(1022)->setText(QStringLiteral("9"));
    // Reverting discards the typed 9: the stored 3.3 goes back into the box, and the slider is set
    // from it again.
    m_pPage->RevertEdit(1022);
    EXPECT_EQ(Edit(1022)->text(), "3.300000");
    EXPECT_EQ(Slider(1021)->value(), FreqPos(3.3));
    EXPECT_EQ(m_tone.m_op[2].m_dFreq, 3.3);
}

// Whether thread nTid of this process is asleep in the kernel (state S in /proc): a thread of the
// test that blocks on a lock is.
bool ThreadSleeps(long nTid)
{
    // The kernel's per-thread stat file for this process.
    std::ifstream stat("/proc/self/task/" + std::to_string(nTid) + "/stat");
    std::string strStat;
    std::getline(stat, strStat);
    // "tid (name) S ...": the state follows the name, which may itself hold blanks and brackets.
    const std::size_t nClose = strStat.rfind(')');
    // nClose + 2 skips the bracket and the blank after it. A file that cannot be read leaves the
    // string empty, which gives false.
    return nClose != std::string::npos && nClose + 2 < strStat.size() && strStat[nClose + 2] == 'S';
}

// Edits of the live tone hold the tone lock: while another thread holds it, a slider change waits.
// The other thread lets go only once this thread has gone to sleep on the way to its write, and the
// tone must not have changed while it held the lock.
TEST_F(ParameterControls, WritesToTheToneWaitForTheToneLock)
{
    // Kernel thread id of this thread, the one that runs the drag and the page.
    const long nUiThread = static_cast<long>(syscall(SYS_gettid));
    std::atomic<bool> bHolding{false};
    std::atomic<bool> bDragging{false};
    std::atomic<bool> bSawWait{false};
    std::atomic<bool> bReleased{false};
    double dVolumeWhileHeld = -1.0;
    std::thread holder(
        [&]
        {
            // The holder takes g_toneLock first and keeps it until it has seen this thread asleep,
            // so the drag must block on the lock.
            const std::lock_guard<std::mutex> lock(g_toneLock);
            bHolding = true;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Waits until this thread is about to drag. The shared 20 s deadline stops a stuck run
            // from hanging.
            while (!bDragging && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            while (!bSawWait && std::chrono::steady_clock::now() < deadline)
            {
                bSawWait = ThreadSleeps(nUiThread);
                std::this_thread::yield();
            }
            // Read while still holding the lock. A drag that wrote without taking the lock would
            // have changed it already.
            dVolumeWhileHeld = m_tone.m_dVolume;
            bReleased = true;
        });
    while (!bHolding)
        std::this_thread::yield();
    // Read only after the holder has the lock, so it is the value in place while the lock is held.
    const double dBefore = m_tone.m_dVolume;
    bDragging = true;
    // Blocks inside the drag until the holder lets go. Position 1000 on the Setting scale is
    // volume 1 - 0.1 = 0.9.
    Drag(1045, 1000);
    // Joined before the checks, so the holder's results are complete and it no longer uses this
    // stack frame's variables.
    holder.join();
    EXPECT_TRUE(bSawWait.load());
    EXPECT_TRUE(bReleased.load());
    EXPECT_EQ(dVolumeWhileHeld, dBefore);
    EXPECT_DOUBLE_EQ(m_tone.m_dVolume, 0.9);
}
} // namespace
