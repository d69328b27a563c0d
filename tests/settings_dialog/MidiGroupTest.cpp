// The settings dialog's MIDI group: on its own, the lists it fills from a fixed source list, what it
// shows of stored values (bad ones as their defaults) and what it gives back to be stored; in the
// dialog, what OK stores and puts in force, and the restart a new connection needs.

#include "MidiInputGroup.h"
#include "SettingsFixture.h"

#include "DigitalSettingDialog.h"
#include "FrameDialog.h"
#include "MidiInput.h"
#include "MidiPlaySettings.h"
#include "OfflineDevice.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <ostream>

namespace
{
// CMidiInputGroup is tested on its own here, bound to three widgets that the fixture owns. They
// are declared before m_group, so they are built before it takes their addresses and are destroyed
// after it.
class MidiGroupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetMidiSourceLister(
            [] {
                return std::vector<std::string>{"Keystation 49:Keystation 49 MIDI 1 20:0",
                                                "system:midi_capture_1"};
            });
    }
    // An empty lister is put back, so the fixed source list does not carry into other tests.
    void TearDown() override { SetMidiSourceLister({}); }

    QStringList ConnectEntries() const
    {
        QStringList entries;
        for (int i = 0; i < m_connect.count(); ++i)
            entries << m_connect.itemText(i);
        return entries;
    }

    QComboBox m_connect;
    QComboBox m_splitPoint;
    QCheckBox m_velocity;
    CMidiInputGroup m_group{&m_connect, &m_splitPoint, &m_velocity, nullptr};
};

TEST_F(MidiGroupTest, ListsAllNoneAndTheSources)
{
    // A stored value is connection, split point and velocity; Show fills the lists before
    // selecting.
    m_group.Show({"", 60, 1});
    // Two fixed entries come first, then the sources in lister order, so a listed source sits at
    // index 2 plus its position.
    EXPECT_EQ(ConnectEntries(),
              (QStringList{"All hardware ports", "None", "Keystation 49:Keystation 49 MIDI 1 20:0",
                           "system:midi_capture_1"}));
    EXPECT_EQ(m_splitPoint.count(), 128);
    EXPECT_EQ(m_splitPoint.itemText(0), "C-1 (0)");
    EXPECT_EQ(m_splitPoint.itemText(60), "C4 (60)");
    EXPECT_EQ(m_splitPoint.itemText(69), "A4 (69)");
    // Key k is named by its note and the octave k/12 − 1: 127 = 10·12 + 7 gives G9, and 60 gives
    // C4.
    EXPECT_EQ(m_splitPoint.itemText(127), "G9 (127)");
}

// What is stored, what the group shows of it, and what it gives back unchanged at OK.
struct ShowCase
{
    const char* m_pszName;
    StoredMidiInput m_stored;
    int m_nConnectIndex;
    StoredMidiInput m_chosen;
};

// With this, gtest prints a failing case by its name instead of as raw bytes.
void PrintTo(const ShowCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class MidiGroupShow : public MidiGroupTest, public testing::WithParamInterface<ShowCase>
{
};

TEST_P(MidiGroupShow, ShowsTheStoredValuesAndGivesThemBack)
{
    const ShowCase& c = GetParam();
    m_group.Show(c.m_stored);
    EXPECT_EQ(m_connect.currentIndex(), c.m_nConnectIndex);
    const StoredMidiInput chosen = m_group.Chosen();
    EXPECT_EQ(chosen.m_strConnect, c.m_chosen.m_strConnect);
    EXPECT_EQ(chosen.m_nSplitPoint, c.m_chosen.m_nSplitPoint);
    EXPECT_EQ(chosen.m_bVelocity, c.m_chosen.m_bVelocity);
}

// An empty connection shows "All" at index 0 and comes back as "all". A listed source sits at 2 +
// 1 = 3. An unlisted one is added at index 4, after the two listed sources. A split point outside
// 0 to 127 comes back as 60, and any non-zero velocity comes back as 1.
INSTANTIATE_TEST_SUITE_P(
    Stored, MidiGroupShow,
    testing::Values(ShowCase{"NothingStored", {"", 60, 1}, 0, {"all", 60, 1}},
                    ShowCase{"None", {"none", 48, 0}, 1, {"none", 48, 0}},
                    ShowCase{
                        "ListedSource", {"system:midi_capture_1", 0, 1}, 3, {"system:midi_capture_1", 0, 1}},
                    // A keyboard that is switched off now stays the chosen connection.
                    ShowCase{"SourceNotThereNow", {"Oxygen 25", 127, 1}, 4, {"Oxygen 25", 127, 1}},
                    ShowCase{"SplitPointBelowNotes", {"all", -1, 1}, 0, {"all", 60, 1}},
                    ShowCase{"SplitPointAboveNotes", {"all", 128, 0}, 0, {"all", 60, 0}},
                    ShowCase{"VelocityAnyNonZero", {"all", 60, 7}, 0, {"all", 60, 1}}),
    [](const testing::TestParamInfo<ShowCase>& param) { return std::string(param.param.m_pszName); });

TEST_F(MidiGroupTest, ChoicesComeBackAsTheyAreToBeStored)
{
    m_group.Show({"all", 60, 1});
    // Index 2 is the first listed source; a split-point index equals its note number.
    m_connect.setCurrentIndex(2);
    m_splitPoint.setCurrentIndex(72);
    m_velocity.setChecked(false);
    const StoredMidiInput chosen = m_group.Chosen();
    EXPECT_EQ(chosen.m_strConnect, "Keystation 49:Keystation 49 MIDI 1 20:0");
    EXPECT_EQ(chosen.m_nSplitPoint, 72);
    EXPECT_EQ(chosen.m_bVelocity, 0);
}
} // namespace

// ---- the group in the settings dialog -----------------------------------------------------------

namespace
{
// Button ids for OK and Cancel, and the control ids of the group's three widgets in the dialog.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kConnectList = 1093;
constexpr int kSplitPointList = 1094;
constexpr int kVelocityBox = 1095;

class MidiSettingsTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        SetMidiSourceLister(
            [] {
                return std::vector<std::string>{"Keystation 49", "system:midi_capture_1"};
            });
        // Split point and velocity are set to known values before each test, because OK writes
        // into these shared atomics.
        g_midiPlay.m_nSplitPoint = MidiPlaySettings::kDefaultSplitPoint;
        g_midiPlay.m_bVelocity = 1;
    }
    void TearDown() override
    {
        SetMidiSourceLister({});
        g_midiInputOptions.reset();
        g_midiPlay.m_nSplitPoint = MidiPlaySettings::kDefaultSplitPoint;
        g_midiPlay.m_bVelocity = 1;
        // This removes the server name that one test sets, so later tests see the environment as
        // it was.
        unsetenv("JACK_DEFAULT_SERVER");
        SettingsTest::TearDown();
    }
};

TEST_F(MidiSettingsTest, ShowsTheStoredValues)
{
    Store({{"MidiConnect", "system:midi_capture_1"}, {"MidiSplitPoint", 55}, {"MidiVelocity", 0}});
    const auto pDialog = Open();
    EXPECT_EQ(pDialog->Controls().Combo(kConnectList)->currentData().toString(), "system:midi_capture_1");
    // Note 55 = 4·12 + 7 is shown as G3.
    EXPECT_EQ(pDialog->Controls().Combo(kSplitPointList)->currentText(), "G3 (55)");
    EXPECT_FALSE(pDialog->Controls().Button(kVelocityBox)->isChecked());
}

TEST_F(MidiSettingsTest, OkStoresTheChoiceAndPutsHowNotesPlayInForceAndCancelWritesNothing)
{
    // g_midiInputOptions must hold a value, because OK writes the connection into it and the check
    // at the end dereferences it.
    g_midiInputOptions.emplace();
    Store({{"MidiSplitPoint", 300}});
    {
        const auto pDialog = Open();
        pDialog->Controls().Combo(kConnectList)->setCurrentIndex(2);
        // Cancel writes nothing: the out-of-range 300 stays stored, and MidiConnect is never
        // created.
        Click(*pDialog, kCancel);
    }
    EXPECT_EQ(Stored("MidiSplitPoint").toInt(), 300);
    EXPECT_FALSE(Stored("MidiConnect").isValid());

    const auto pDialog = Open();
    // The stored 300 is outside 0 to 127, so the list shows the default note 60.
    EXPECT_EQ(pDialog->Controls().Combo(kSplitPointList)->currentIndex(), 60)
        << "a bad stored value shows the default";
    pDialog->Controls().Combo(kConnectList)->setCurrentIndex(2);
    pDialog->Controls().Combo(kSplitPointList)->setCurrentIndex(48);
    pDialog->Controls().Button(kVelocityBox)->setChecked(false);
    Click(*pDialog, kOk);
    EXPECT_EQ(Stored("MidiConnect").toString(), "Keystation 49");
    EXPECT_EQ(Stored("MidiSplitPoint").toInt(), 48);
    EXPECT_EQ(Stored("MidiVelocity").toInt(), 0);
    // OK puts the split point and velocity into g_midiPlay, and the connection into
    // g_midiInputOptions.
    EXPECT_EQ(g_midiPlay.m_nSplitPoint.load(), 48);
    EXPECT_EQ(g_midiPlay.m_bVelocity.load(), 0);
    EXPECT_EQ(g_midiInputOptions->m_strConnect, "Keystation 49");
}

// A new connection opens the MIDI input again with the engine threads (a second device is made); the
// split point alone does not restart anything.
TEST_F(MidiSettingsTest, NewConnectionAtOkRestartsTheEngineThreadsAndTheSplitPointDoesNot)
{
    // The server name points at no existing server, so reopening MIDI input fails; the window's
    // information line reports this.
    setenv("JACK_DEFAULT_SERVER", "velmora-no-such-server", 1);
    for (const bool bNewConnection : {false, true})
    {
        // Each pass starts from the "all" connection, so that picking index 1 is a real change.
        g_midiInputOptions = MidiInputOptions{false, true, kMidiConnectAll};
        auto pMade = std::make_shared<std::atomic<int>>(0);
        const SoundDeviceFactory offline = OnDemandOfflineFactory();
        const ProgramRun run = RunProgram(
            [&](CDigitalSettingDialog& dialog)
            {
                // Both passes change the split point, so only the new connection tells them apart.
                dialog.Controls().Combo(kSplitPointList)->setCurrentIndex(bNewConnection ? 50 : 70);
                if (bNewConnection)
                    dialog.Controls().Combo(kConnectList)->setCurrentIndex(1);
                Click(dialog, kOk);
            },
            [](CFrameDialog& window)
            {
                EXPECT_TRUE(window.m_controls.Label(CFrameDialog::kInfoLine)
                                ->text()
                                .endsWith("No MIDI input: no JACK server"));
            },
            [pMade, offline]
            {
                ++*pMade;
                return offline();
            });
        EXPECT_TRUE(run.m_bWindowOpenAfterDialog);
        // A new connection restarts the engine threads and makes a second device; a split-point
        // change alone makes none.
        EXPECT_EQ(pMade->load(), bNewConnection ? 2 : 1)
            << (bNewConnection ? "new connection" : "split point only");
    }
    EXPECT_EQ(Stored("MidiConnect").toString(), "none");
}
} // namespace
