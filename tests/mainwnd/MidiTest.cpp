// The main window and MIDI: the reason there is no MIDI input on the information line (in the place of
// the version, while the sound has no problem to say), and MIDI notes following the split.

#include "MainWindowFixture.h"

#include "MidiInput.h"
#include "MidiPlaySettings.h"

#include <QAbstractButton>
#include <QLabel>

#include <cstdlib>

namespace
{
constexpr int kSplit = 1005;

// The program's MIDI input asked for on a JACK server that does not exist; nothing else.
class MainWindowMidiTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setenv("JACK_DEFAULT_SERVER", "velmora-no-such-server", 1);
        g_midiInputOptions = MidiInputOptions{false, true, kMidiConnectAll};
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        g_midiInputOptions.reset();
        unsetenv("JACK_DEFAULT_SERVER");
    }
};

TEST_F(MainWindowMidiTest, NoMidiSystemTakesTheLastLineWhileSoundIsFine)
{
    CFrameDialog& window = Open();
    const QLabel* pInfo = window.m_controls.Label(CFrameDialog::kInfoLine);
    const QStringList lines = pInfo->text().split('\n');
    ASSERT_EQ(lines.size(), 3) << pInfo->text().toStdString();
    EXPECT_EQ(lines[0], "4 Note Polyphonic");
    EXPECT_EQ(lines[2], "No MIDI input: no JACK server");
    EXPECT_EQ(pInfo->toolTip(), "No MIDI input: no JACK server");
}

TEST_F(MainWindowTest, WithoutAMidiInputTheLastLineIsTheVersion)
{
    g_midiInputOptions.reset();
    CFrameDialog& window = Open();
    EXPECT_TRUE(window.m_controls.Label(CFrameDialog::kInfoLine)->text().endsWith("\nVersion 1.0.0.3"));
}

TEST_F(MainWindowTest, MidiNotesFollowTheSplit)
{
    StoreSplit(1);
    Open();
    EXPECT_EQ(g_midiPlay.m_bSplit.load(), 1) << "the stored split at start";
    Click(Button(kSplit));
    EXPECT_EQ(g_midiPlay.m_bSplit.load(), 0);
    Click(Button(kSplit));
    EXPECT_EQ(g_midiPlay.m_bSplit.load(), 1);
    Click(Button(kSplit));
}
} // namespace
