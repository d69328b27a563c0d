/*
 * Tests the control table that ties each tone field to its slider, edit box, button or radio
 * group, and the conversions between typed text, slider position and stored value. Row and Fields
 * are the shared helpers: Row finds a table row by any of its control numbers, and Fields flattens
 * a tone so that a test can show a write touched one field alone. Refreshed chains EditTextOf into
 * ValueFromEditText, which is the round trip a refresh makes through a box.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ControlMap.h"

namespace
{
const SliderControl& Row(int nControl)
{
    // A missing control is a non-fatal failure reported with its number; falling back to the first
    // row keeps the test running without dereferencing null.
    const SliderControl* control = FindSliderControl(nControl);
    EXPECT_NE(control, nullptr) << nControl;
    return control ? *control : g_sliderControls[0];
}

// Every field of a tone, in a row.
std::vector<double> Fields(const CTone& t)
{
    // Integer fields are widened to double so that the whole tone compares as one vector, in a
    // fixed order that both sides of a comparison share.
    std::vector<double> fields = {double(t.m_nAlgorithm),
                                  double(t.m_nOctave),
                                  t.m_dPitch,
                                  t.m_dVolume,
                                  t.m_dPan,
                                  t.m_dMod1Lv,
                                  t.m_dMod2Lv};
    for (const ToneOperator& op : t.m_op)
        fields.insert(fields.end(), {double(op.m_nWave), op.m_dFreq, op.m_dLevel, op.m_dPhase, op.m_dDuty});
    for (const EnvParams* env : {&t.m_ampEnv, &t.m_modEnv})
        fields.insert(fields.end(), {env->m_dAttack, env->m_dDecay, env->m_dSustain, env->m_dRelease});
    return fields;
}

// The field each slider writes, spelled out independently of the table.
struct FieldCase
{
    // Slider number of the row; the case table is written out by hand rather than copied from
    // g_sliderControls, so a wrong entry in either one shows up.
    int nSlider;
    std::function<double&(CTone&)> field;
    bool bPreview;
    // Edit box of the row, or 0 where the row has none.
    int nEdit;
};

TEST(ControlTable, EverySliderWritesItsOwnField)
{
    const FieldCase cases[] = {
        {1015, [](CTone& t) -> double& { return t.m_op[1].m_dLevel; }, true, 1016},
        {1019, [](CTone& t) -> double& { return t.m_op[2].m_dLevel; }, true, 1020},
        {1030, [](CTone& t) -> double& { return t.m_op[3].m_dLevel; }, true, 1031},
        {1017, [](CTone& t) -> double& { return t.m_op[1].m_dFreq; }, true, 1018},
        {1021, [](CTone& t) -> double& { return t.m_op[2].m_dFreq; }, true, 1022},
        {1032, [](CTone& t) -> double& { return t.m_op[3].m_dFreq; }, true, 1033},
        {1081, [](CTone& t) -> double& { return t.m_op[1].m_dPhase; }, true, 1082},
        {1083, [](CTone& t) -> double& { return t.m_op[2].m_dPhase; }, true, 1084},
        {1085, [](CTone& t) -> double& { return t.m_op[3].m_dPhase; }, true, 1086},
        {1053, [](CTone& t) -> double& { return t.m_dPitch; }, true, 1054},
        {1007, [](CTone& t) -> double& { return t.m_op[0].m_dDuty; }, true, 0},
        {1014, [](CTone& t) -> double& { return t.m_op[1].m_dDuty; }, true, 0},
        {1029, [](CTone& t) -> double& { return t.m_op[2].m_dDuty; }, true, 0},
        {1040, [](CTone& t) -> double& { return t.m_op[3].m_dDuty; }, true, 0},
        {1041, [](CTone& t) -> double& { return t.m_ampEnv.m_dAttack; }, false, 0},
        {1042, [](CTone& t) -> double& { return t.m_ampEnv.m_dDecay; }, false, 0},
        {1043, [](CTone& t) -> double& { return t.m_ampEnv.m_dSustain; }, false, 0},
        {1044, [](CTone& t) -> double& { return t.m_ampEnv.m_dRelease; }, false, 0},
        {1056, [](CTone& t) -> double& { return t.m_modEnv.m_dAttack; }, false, 0},
        {1057, [](CTone& t) -> double& { return t.m_modEnv.m_dDecay; }, false, 0},
        {1058, [](CTone& t) -> double& { return t.m_modEnv.m_dSustain; }, false, 0},
        {1059, [](CTone& t) -> double& { return t.m_modEnv.m_dRelease; }, false, 0},
        {1067, [](CTone& t) -> double& { return t.m_dMod1Lv; }, false, 1060},
        {1073, [](CTone& t) -> double& { return t.m_dMod2Lv; }, false, 1074},
        {1045, [](CTone& t) -> double& { return t.m_dVolume; }, false, 0},
        {1064, [](CTone& t) -> double& { return t.m_dPan; }, false, 0},
    };
    // Equal sizes, together with each case finding its own row, mean every row of the table is
    // checked.
    ASSERT_EQ(std::size(cases), g_sliderControls.size());
    for (const FieldCase& c : cases)
    {
        const SliderControl& row = Row(c.nSlider);
        EXPECT_EQ(row.nSlider, c.nSlider);
        EXPECT_EQ(row.nEdit, c.nEdit) << c.nSlider;
        EXPECT_EQ(row.bPreview, c.bPreview) << c.nSlider;
        CTone tone;
        // Writes a marker value through the table's accessor; it must land in the field this case
        // names.
        ToneField(tone, row) = 1234.5;
        EXPECT_EQ(c.field(tone), 1234.5) << c.nSlider;
        CTone untouched;
        // Resetting the expected field to its default leaves any other field the accessor changed
        // as the only difference from an untouched tone.
        c.field(tone) = c.field(untouched);
        EXPECT_EQ(Fields(tone), Fields(untouched)) << c.nSlider << " wrote another field too";
    }
}

TEST(ControlTable, ControlNumbersAreUniqueAndFound)
{
    std::set<int> numbers;
    for (const SliderControl& row : g_sliderControls)
    {
        // A row carries up to three control numbers, and 0 stands for an absent control and is
        // skipped. Each number that is present must be unique across the table and must lead back
        // to the address of its own row.
        for (int nControl : {row.nSlider, row.nEdit, row.nButton})
        {
            if (nControl == 0)
                continue;
            EXPECT_TRUE(numbers.insert(nControl).second) << nControl;
            EXPECT_EQ(FindSliderControl(nControl), &row) << nControl;
        }
    }
    EXPECT_EQ(FindSliderControl(0), nullptr);
    EXPECT_EQ(FindSliderControl(1063), nullptr);
    // Box and button numbers resolve to the row of their slider, so they share its field.
    EXPECT_EQ(Row(1078).nSlider, 1067);
    EXPECT_EQ(Row(1079).nSlider, 1073);
    EXPECT_EQ(Row(1066).nSlider, 1064);
    // Duties and Panpot are the horizontal sliders; Pitch alone runs to 1200.
    for (const SliderControl& row : g_sliderControls)
    {
        const bool bHorizontal = row.kind == SliderKind::Duty || row.kind == SliderKind::Pan;
        EXPECT_EQ(row.bVertical, !bHorizontal) << row.nSlider;
        // Only the pitch slider has 1200 steps; every other slider has 10000.
        EXPECT_EQ(SliderMaximum(row), row.nSlider == 1053 ? 1200 : 10000) << row.nSlider;
    }
}

TEST(ControlTable, RefreshAsksOnePreviewPerLevelFreqPhaseAndPitchBox)
{
    int nPreviewBoxes = 0;
    for (const SliderControl& row : g_sliderControls)
        nPreviewBoxes += row.nEdit != 0 && row.bPreview;
    // Ten rows have a box and ask for a preview: three levels, three frequencies, three phases and
    // pitch. The depth rows have boxes but no preview.
    EXPECT_EQ(nPreviewBoxes, 10);
}

struct EditCase
{
    int nEdit;
    const char* szTyped;
    double dValue;
    int nPos;
    const char* szShown;
};

TEST(EditApply, ClampsRewritesAndMovesTheSlider)
{
    // Each typed text is clamped and rewritten. Frequency "20" becomes 16 at position 0 and "0"
    // becomes 0.0625 at position 10000, and unreadable text falls to that same low end. Phase is
    // typed in degrees and stored in turns, so "450" wraps to 90 degrees, 0.25 and position 7500.
    // Pitch is shown as a whole number: " -12.7" becomes -12, at position 600 - (-12) = 612.
    const EditCase cases[] = {
        {1022, "20", 16.0, 0, "16.000000"},
        {1018, "0", 0.0625, 10000, "0.062500"},
        {1033, "3.3", 3.3, 2846, "3.300000"},
        {1018, "abc", 0.0625, 10000, "0.062500"},
        {1016, "25", 25.0, 5000, "25.000000"},
        {1020, "150", 100.0, 0, "100.000000"},
        {1031, "", 0.0, 10000, "0.000000"},
        {1082, "450", 0.25, 7500, "90.000000"},
        {1084, "-90", 0.75, 2500, "270.000000"},
        {1086, "360", 0.0, 10000, "0.000000"},
        {1082, "1e20", 280.0 / 360.0, 2223, "280.000000"},
        {1082, "nan", 0.0, 10000, "0.000000"},
        {1054, "1000", 600.0, 0, "600"},
        {1054, " -12.7", -12.0, 612, "-12"},
        {1054, "x", 0.0, 600, "0"},
    };
    for (const EditCase& c : cases)
    {
        const EditChange change = ValueFromEditText(Row(c.nEdit), c.szTyped);
        EXPECT_DOUBLE_EQ(change.dValue, c.dValue) << c.nEdit << " " << c.szTyped;
        EXPECT_EQ(change.nPos, c.nPos) << c.nEdit << " " << c.szTyped;
        EXPECT_EQ(change.strText, c.szShown) << c.nEdit << " " << c.szTyped;
        // Every box in this table rewrites its text; the depth boxes below do not.
        EXPECT_TRUE(change.bRewriteText) << c.nEdit;
    }
}

TEST(EditApply, DepthBoxKeepsTheTypedText)
{
    // Depth 5 is clamped to 1.0 and set at position 0, while the box keeps the typed "5".
    const EditChange change = ValueFromEditText(Row(1060), "5");
    EXPECT_EQ(change.dValue, 1.0);
    EXPECT_EQ(change.nPos, 0);
    EXPECT_FALSE(change.bRewriteText);
    EXPECT_EQ(change.strText, "5");

    // At the other end, -7 is clamped to -1.0 at position 10000.
    const EditChange low = ValueFromEditText(Row(1074), "-7");
    EXPECT_EQ(low.dValue, -1.0);
    EXPECT_EQ(low.nPos, 10000);
}

TEST(EditApply, ZeroButtonCentresTheDepth)
{
    // 1078 leads to the row of slider 1067, so the zero written through its box lands at the
    // slider's centre, 5000.
    const SliderControl& row = Row(1078);
    const std::string text = EditTextOf(row, 0.0);
    EXPECT_EQ(text, "0.000000");
    const EditChange change = ValueFromEditText(row, text);
    EXPECT_EQ(change.dValue, 0.0);
    EXPECT_EQ(change.nPos, 5000);
    EXPECT_FALSE(row.bPreview);
}

TEST(EditApply, CenterButtonCentresThePan)
{
    // 1066 leads to the pan row: pan 0 sits at 5000 and position 2500 gives -0.5.
    const SliderControl& row = Row(1066);
    EXPECT_EQ(SliderPositionOf(row, 0.0), 5000);
    EXPECT_FALSE(row.bPreview);
    EXPECT_EQ(ValueFromSlider(row, 2500, false).dValue, -0.5);
}

struct SliderCase
{
    int nSlider;
    int nPos;
    bool bFine;
    double dValue;
    const char* szShown;
};

TEST(SliderMove, ValueAndBoxText)
{
    // Fine mode halves the pitch step: position 650 gives 0 when coarse but -50 when fine, and 550
    // gives 100 against 50. Rows without a box report empty text.
    const SliderCase cases[] = {
        {1017, 0, false, 16.0, "16.000000"},
        {1021, 5000, false, 1.0, "1.000000"},
        {1032, 10000, false, 0.0625, "0.062500"},
        {1017, 4000, false, 2.0, "2.000000"},
        {1015, 5000, false, 25.0, "25.000000"},
        {1081, 0, false, 1.0, "360.000000"},
        {1083, 7500, false, 0.25, "90.000000"},
        {1053, 650, false, 0.0, "0"},
        {1053, 550, false, 100.0, "100"},
        {1053, 650, true, -50.0, "-50"},
        {1053, 550, true, 50.0, "50"},
        {1067, 0, false, 1.0, "1.000000"},
        {1073, 10000, false, -1.0, "-1.000000"},
        {1007, 2500, false, 0.25, ""},
        {1041, 2500, false, 0.75, ""},
        {1045, 0, false, 1.0, ""},
        {1064, 2500, false, -0.5, ""},
    };
    for (const SliderCase& c : cases)
    {
        const SliderChange change = ValueFromSlider(Row(c.nSlider), c.nPos, c.bFine);
        EXPECT_EQ(change.dValue, c.dValue) << c.nSlider << " at " << c.nPos;
        EXPECT_EQ(change.strText, c.szShown) << c.nSlider << " at " << c.nPos;
    }
    // A fine move on the frequency slider at 4000 gives 1.741101, where the coarse move gives 2.0.
    EXPECT_EQ(ValueFromSlider(Row(1017), 4000, true).strText, "1.741101");
}

// A refresh writes each stored field into its box and applies it, so the tone takes the value the box
// can show.
double Refreshed(int nEdit, double dField, std::string* pShown = nullptr)
{
    // The box text stands in for the stored value, so the value that comes back is whatever the
    // box can hold.
    const SliderControl& row = Row(nEdit);
    const std::string text = EditTextOf(row, dField);
    if (pShown)
        *pShown = text;
    return ValueFromEditText(row, text).dValue;
}

TEST(Refresh, NormalisesThroughTheBoxes)
{
    // 12.7 shows as "12" and reads back as 12, and 1e30 clamps to 600.
    EXPECT_EQ(Refreshed(1054, 12.7), 12.0);
    EXPECT_EQ(Refreshed(1054, -12.7), -12.0);
    EXPECT_EQ(Refreshed(1054, 1e30), 600.0);
    // Six printed decimals turn 1/3 into 0.333333; 40 clamps to 16, and 1.25 turns wrap to 0.25.
    EXPECT_EQ(Refreshed(1016, 1.0 / 3.0), 0.333333);
    EXPECT_EQ(Refreshed(1018, 40.0), 16.0);
    EXPECT_EQ(Refreshed(1082, 1.25), 0.25);
    std::string shown;
    // Depth 5 prints as "5.000000" and is read back clamped to 1.0; because depth boxes keep their
    // text, the box still shows "5.000000".
    EXPECT_EQ(Refreshed(1074, 5.0, &shown), 1.0);
    EXPECT_EQ(shown, "5.000000");
    EXPECT_EQ(ValueFromEditText(Row(1074), shown).strText, "5.000000");
}

TEST(Refresh, PositionsOfRowsWithoutABox)
{
    // The same 0.57 gives 5699 on the duty slider and 4301 on the sustain slider, the two summing
    // to 10000. Volume 0.25 gives 7500, and pan 1.0 gives the far end, 10000.
    EXPECT_EQ(SliderPositionOf(Row(1007), 0.57), 5699);
    EXPECT_EQ(SliderPositionOf(Row(1043), 0.57), 4301);
    EXPECT_EQ(SliderPositionOf(Row(1045), 0.25), 7500);
    EXPECT_EQ(SliderPositionOf(Row(1064), 1.0), 10000);
}

TEST(RadioGroups, ButtonsFieldsAndValues)
{
    int nIndex = -1;
    // FindRadioGroup also sets the button's index within its group; in the octave group index 0
    // stands for 6 and index 7 for -1.
    const RadioGroup* octave = FindRadioGroup(1046, nIndex);
    ASSERT_NE(octave, nullptr);
    EXPECT_EQ(nIndex, 0);
    EXPECT_EQ(RadioValueFromIndex(*octave, nIndex), 6);
    ASSERT_EQ(FindRadioGroup(1076, nIndex), octave);
    EXPECT_EQ(nIndex, 7);
    EXPECT_EQ(RadioValueFromIndex(*octave, nIndex), -1);
    const int nIndexOf8 = RadioIndexFromValue(*octave, 8);
    // A value that no button carries maps to an index outside 0 to nCount - 1.
    EXPECT_TRUE(nIndexOf8 < 0 || nIndexOf8 >= octave->nCount);

    const RadioGroup* algorithm = FindRadioGroup(1070, nIndex);
    ASSERT_NE(algorithm, nullptr);
    EXPECT_EQ(nIndex, 3);
    EXPECT_EQ(RadioValueFromIndex(*algorithm, 3), 3);
    EXPECT_EQ(FindRadioGroup(1075, nIndex), algorithm);
    EXPECT_EQ(nIndex, 4);

    const RadioGroup* mod2Wave = FindRadioGroup(1028, nIndex);
    ASSERT_NE(mod2Wave, nullptr);
    EXPECT_EQ(nIndex, 5);
    // 1007 is a slider, so no radio group owns it.
    EXPECT_EQ(FindRadioGroup(1007, nIndex), nullptr);

    CTone tone;
    // A group's accessor writes only its own field; the neighbouring operator's wave stays 0.
    ToneField(tone, *mod2Wave) = 5;
    ToneField(tone, *algorithm) = 4;
    ToneField(tone, *octave) = -1;
    EXPECT_EQ(tone.m_op[2].m_nWave, 5);
    EXPECT_EQ(tone.m_op[1].m_nWave, 0);
    EXPECT_EQ(tone.m_nAlgorithm, 4);
    EXPECT_EQ(tone.m_nOctave, -1);
    for (const RadioGroup& group : g_radioGroups)
        EXPECT_TRUE(group.bPreview);
}

// The widest texts of each box are those printf writes for the ends of its range.
TEST(ControlTable, BoxRangeTextsAreThoseOfTheRangeEnds)
{
    struct RangeCase
    {
        int nEdit;
        const char* pszLow;
        const char* pszHigh;
    };
    const RangeCase cases[] = {
        {1016, "0.000000", "100.000000"}, {1018, "0.062500", "16.000000"},
        {1082, "0.000000", "360.000000"}, {1054, "-600", "600"},
        {1060, "-1.000000", "1.000000"},  {1074, "-1.000000", "1.000000"},
        {1033, "0.062500", "16.000000"},  {1031, "0.000000", "100.000000"},
    };
    for (const RangeCase& c : cases)
    {
        const SliderControl* pControl = FindSliderControl(c.nEdit);
        ASSERT_NE(pControl, nullptr) << c.nEdit;
        // Returns the low-end text first and the high-end text second.
        const std::array<std::string, 2> texts = EditRangeTexts(*pControl);
        EXPECT_EQ(texts[0], c.pszLow) << c.nEdit;
        EXPECT_EQ(texts[1], c.pszHigh) << c.nEdit;
    }
}
} // namespace
