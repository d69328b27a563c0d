/*
 * Tests how BuildDialog splits a template's radio buttons into CRadioGroup objects and how a group
 * keeps its selection. The parameterised suite compares the groups built from three real templates
 * with expected button numbers, read back from each button's object name. A hand-made template
 * pins down the splitting rules. The OctaveGroup fixture builds template 139 and takes the
 * eight-button group that holds 1046. It then checks programmatic selection, out-of-range values,
 * user clicks and the Clicked signal, which must report only clicks.
 */
#include "RadioGroup.h"
#include "DialogBuilder.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace
{
// Relies on the builder naming each button after its control number. A name that is not a number
// reads as 0 through toInt, so a wrong name shows up as a mismatch.
std::vector<int> GroupIds(const CRadioGroup* pGroup)
{
    std::vector<int> ids;
    for (int i = 0; i < pGroup->Count(); ++i)
    {
        ids.push_back(pGroup->Button(i)->objectName().toInt());
    }
    return ids;
}

// One inner vector per group, in the order RadioGroups() returns them; the comparison with the
// expected lists makes that order matter.
std::vector<std::vector<int>> AllGroupIds(const CDialogControls& controls)
{
    std::vector<std::vector<int>> groups;
    for (const CRadioGroup* pGroup : controls.RadioGroups())
    {
        groups.push_back(GroupIds(pGroup));
    }
    return groups;
}

struct GroupCase
{
    // The template to build; it is a static table, so the pointer stays valid for every
    // instantiation.
    const DialogTemplate* m_pTemplate;
    std::vector<std::vector<int>> m_groups; // button numbers of each group, in index order
};

// Names the case in test names and failure messages instead of dumping its bytes.
void PrintTo(const GroupCase& c, std::ostream* pOut)
{
    *pOut << "template " << c.m_pTemplate->m_nId;
}

class RadioGroupsOfTemplate : public ::testing::TestWithParam<GroupCase>
{
};

// Besides the split itself, every button must lead through RadioGroup(number) to a group where
// IndexOf gives its place in the expected list. For example, 1076 is index 7 of the last group of
// template 139 even though its number is out of sequence.
TEST_P(RadioGroupsOfTemplate, SplitAtTheGroupStarts)
{
    // The host is declared before controls, so it is destroyed after them.
    QWidget host;
    const CDialogControls controls = BuildDialog(*GetParam().m_pTemplate, &host);
    EXPECT_EQ(AllGroupIds(controls), GetParam().m_groups);
    for (const std::vector<int>& group : GetParam().m_groups)
    {
        for (size_t i = 0; i < group.size(); ++i)
        {
            const CRadioGroup* pGroup = controls.RadioGroup(group[i]);
            ASSERT_NE(pGroup, nullptr) << group[i];
            EXPECT_EQ(pGroup->IndexOf(controls.Button(group[i])), static_cast<int>(i));
        }
    }
}

// Index order is not number order: {1065, 1068, 1069, 1070, 1075} and the 1076 after 1052 follow
// the template's sequence of controls.
INSTANTIATE_TEST_SUITE_P(Templates, RadioGroupsOfTemplate,
                         ::testing::Values(GroupCase{&g_dlgTemplate130, {{1064, 1072}}},
                                           GroupCase{&g_dlgTemplate138,
                                                     {{1000, 1001}, {1072, 1073}, {1074, 1075}}},
                                           GroupCase{&g_dlgTemplate139,
                                                     {{1001, 1002, 1003, 1004, 1005, 1006},
                                                      {1065, 1068, 1069, 1070, 1075},
                                                      {1008, 1009, 1010, 1011, 1012, 1013},
                                                      {1023, 1024, 1025, 1026, 1027, 1028},
                                                      {1034, 1035, 1036, 1037, 1038, 1039},
                                                      {1046, 1047, 1048, 1049, 1050, 1051, 1052, 1076}}}));

// Adjacent radios split only at a group start; other controls inside a group neither end it nor
// take an index.
TEST(RadioGroupsOfTemplate, SkipOtherControlsAndSplitOnlyAtGroupStarts)
{
    using namespace DlgStyle;
    // Traced: 1 carries kGroup and starts a group, 2 joins it, slider 3 is skipped and 4 joins,
    // giving {1, 2, 4}. 5 starts {5, 6}. Label 7 carries kGroup and still ends that group, edit 8
    // takes no index, and radio 9 forms {9}.
    constexpr DialogControl kControls[] = {
        {1, DlgKind::RadioButton, "a", 0, 0, 20, 10, kGroup},
        {2, DlgKind::RadioButton, "b", 0, 10, 20, 10, 0},
        {3, DlgKind::Slider, "", 0, 20, 20, 10, 0},
        {4, DlgKind::RadioButton, "c", 0, 30, 20, 10, 0},
        {5, DlgKind::RadioButton, "d", 0, 40, 20, 10, kGroup},
        {6, DlgKind::RadioButton, "e", 0, 50, 20, 10, 0},
        {7, DlgKind::Label, "", 0, 60, 20, 10, kGroup},
        {8, DlgKind::Edit, "", 0, 70, 20, 10, 0},
        {9, DlgKind::RadioButton, "f", 0, 80, 20, 10, 0},
    };
    const DialogTemplate tmpl = {1, nullptr, 9, 100, 100, kControls};
    QWidget host;
    const CDialogControls controls = BuildDialog(tmpl, &host);
    const std::vector<std::vector<int>> expected = {{1, 2, 4}, {5, 6}, {9}};
    EXPECT_EQ(AllGroupIds(controls), expected);
}

class OctaveGroup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // In template 139 the group holding 1046 is 1046 to 1052 plus 1076, eight buttons.
        m_controls = BuildDialog(g_dlgTemplate139, &m_host);
        m_pGroup = m_controls.RadioGroup(1046);
        ASSERT_NE(m_pGroup, nullptr);
        // A fatal failure in SetUp stops gtest from running the test body with a null or wrongly
        // sized group.
        ASSERT_EQ(m_pGroup->Count(), 8);
        // The page is shown after the group is found, so the click tests act on visible buttons.
        m_host.show();
    }

    // Exclusive checking means the result should only ever be 0 or 1.
    int CheckedCount() const
    {
        int nChecked = 0;
        for (int i = 0; i < m_pGroup->Count(); ++i)
        {
            nChecked += m_pGroup->Button(i)->isChecked() ? 1 : 0;
        }
        return nChecked;
    }

    // Declared before m_controls, so members destroy in reverse order and the widgets' parent
    // outlives the controls object.
    QWidget m_host;
    CDialogControls m_controls;
    // Points into m_controls and is set once in SetUp.
    CRadioGroup* m_pGroup = nullptr;
};

TEST_F(OctaveGroup, SelectsExactlyTheButtonOfAnIndexInsideTheGroup)
{
    // Walks every index from 0 to 7 in turn, so each step must also clear the previous button.
    for (int nIndex = 0; nIndex < m_pGroup->Count(); ++nIndex)
    {
        m_pGroup->SetSelectedIndex(nIndex);
        EXPECT_EQ(m_pGroup->SelectedIndex(), nIndex);
        EXPECT_TRUE(m_pGroup->Button(nIndex)->isChecked());
        EXPECT_EQ(CheckedCount(), 1);
    }
}

TEST_F(OctaveGroup, ShowsNoSelectionForAValueOutsideTheGroup)
{
    for (const int nValue : {-1, 8, 9, -2, 1000})
    {
        // Selecting 3 first makes every out-of-range value clear an existing selection rather than
        // find none. Values just past the end (8, 9) and far off (-2, 1000) must all read back as
        // -1.
        m_pGroup->SetSelectedIndex(3);
        m_pGroup->SetSelectedIndex(nValue);
        EXPECT_EQ(m_pGroup->SelectedIndex(), -1) << nValue;
        EXPECT_EQ(CheckedCount(), 0) << nValue;
    }
}

TEST_F(OctaveGroup, ProgrammaticSelectionReportsNoClick)
{
    // The spy counts every emission of Clicked; programmatic selection must add none.
    QSignalSpy clicks(m_pGroup, &CRadioGroup::Clicked);
    m_pGroup->SetSelectedIndex(2);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(OctaveGroup, UserClickSelectsTheButtonAndDeselectsTheOthers)
{
    QSignalSpy clicks(m_pGroup, &CRadioGroup::Clicked);
    // Starting from index 1 checks that the click also unchecks the previous button. The signal's
    // argument is the clicked index (5), not the control number.
    m_pGroup->SetSelectedIndex(1);
    QTest::mouseClick(m_pGroup->Button(5), Qt::LeftButton);
    EXPECT_EQ(m_pGroup->SelectedIndex(), 5);
    EXPECT_EQ(CheckedCount(), 1);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 5);
}

TEST_F(OctaveGroup, UserClickSelectsFromNoSelection)
{
    // -1 clears the selection, so the click must select from nothing.
    m_pGroup->SetSelectedIndex(-1);
    QTest::mouseClick(m_pGroup->Button(7), Qt::LeftButton);
    EXPECT_EQ(m_pGroup->SelectedIndex(), 7);
    EXPECT_EQ(CheckedCount(), 1);
}

TEST_F(OctaveGroup, ClickOnTheSelectedButtonKeepsItSelectedAndIsReported)
{
    QSignalSpy clicks(m_pGroup, &CRadioGroup::Clicked);
    m_pGroup->SetSelectedIndex(4);
    // Clicking the already selected button still emits Clicked once and leaves the selection
    // unchanged.
    QTest::mouseClick(m_pGroup->Button(4), Qt::LeftButton);
    EXPECT_EQ(m_pGroup->SelectedIndex(), 4);
    EXPECT_EQ(CheckedCount(), 1);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(OctaveGroup, ClickLeavesTheOtherGroupsAlone)
{
    // 1001 heads the first group of template 139, so its selection must be independent of the
    // octave group's click.
    CRadioGroup* pWaves = m_controls.RadioGroup(1001);
    ASSERT_NE(pWaves, nullptr);
    pWaves->SetSelectedIndex(2);
    QTest::mouseClick(m_pGroup->Button(0), Qt::LeftButton);
    EXPECT_EQ(pWaves->SelectedIndex(), 2);
}
} // namespace
