/*
 * Gives the main-window tests a per-test world. SetUp points the settings store and tone folder at
 * a fresh temporary directory and resets the synth globals and both live tones. Open builds and
 * activates a CFrameDialog, and the helpers find the window's and the page's controls by template
 * number to click, read and fill them. The tone and name comparisons let tests check g_tones and
 * remembered names field by field. TearDown closes the window before destroying it and clears the
 * settings environment so no store carries over into the next test.
 */
#include "MainWindowFixture.h"

#include "DataFolder.h"
#include "Globals.h"
#include "LiveTones.h"
#include "RadioGroup.h"
#include "SettingsEnvironment.h"
#include "VelmoraSettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTabBar>
#include <QTest>

namespace
{
// Page button numbers indexed by algorithm (0..4) and Main waveform (0..5), as EditShownTone and
// ShownAlgorithm use them.
constexpr int kAlgorithmButtons[] = {1065, 1068, 1069, 1070, 1075};
constexpr int kMainWaveButtons[] = {1001, 1002, 1003, 1004, 1005, 1006};

// Exact == on every stage, so two envelopes match only when all four values are identical.
bool SameEnv(const EnvParams& a, const EnvParams& b)
{
    return a.m_dAttack == b.m_dAttack && a.m_dDecay == b.m_dDecay && a.m_dSustain == b.m_dSustain &&
           a.m_dRelease == b.m_dRelease;
}

bool SameOperator(const ToneOperator& a, const ToneOperator& b)
{
    return a.m_nWave == b.m_nWave && a.m_dFreq == b.m_dFreq && a.m_dLevel == b.m_dLevel &&
           a.m_dPhase == b.m_dPhase && a.m_dDuty == b.m_dDuty;
}
} // namespace

// Checks the kOperatorCount operators first, returning at the first differing one, then the
// per-tone fields and both envelopes.
bool SameTone(const CTone& a, const CTone& b)
{
    for (int i = 0; i < kOperatorCount; ++i)
    {
        if (!SameOperator(a.m_op[i], b.m_op[i]))
            return false;
    }
    return a.m_nAlgorithm == b.m_nAlgorithm && a.m_nOctave == b.m_nOctave && a.m_dPitch == b.m_dPitch &&
           a.m_dVolume == b.m_dVolume && a.m_dPan == b.m_dPan && SameEnv(a.m_ampEnv, b.m_ampEnv) &&
           SameEnv(a.m_modEnv, b.m_modEnv) && a.m_dMod1Lv == b.m_dMod1Lv && a.m_dMod2Lv == b.m_dMod2Lv;
}

bool operator==(const ToneNames& a, const ToneNames& b)
{
    return a.m_strLoadName == b.m_strLoadName && a.m_strSaveName == b.m_strSaveName;
}

// Makes a failed EXPECT_EQ on names print as {load, save}.
void PrintTo(const ToneNames& names, std::ostream* pOut)
{
    *pOut << '{' << names.m_strLoadName.toStdString() << ", " << names.m_strSaveName.toStdString() << '}';
}

void MainWindowTest::SetUp()
{
    // Stops SetUp if the temporary directory could not be made, since every path below lies inside
    // it.
    ASSERT_TRUE(m_root.isValid());
    // Puts the settings store file and the other folders inside the temporary root, so
    // CVelmoraSettings and StoredSplit use a file that belongs to this test alone.
    SettingsEnvironment() = {m_root.path() + "/Tessaline/Velmora.conf", m_root.path(), m_root.path(), 4};
    g_nPolyphony = 4;
    SetSampleRate(22050);
    g_nThreads = 1;
    // The tone folder is created before it is named as g_strDatFolder.
    QDir().mkpath(m_root.path() + "/tones");
    g_strDatFolder = (m_root.path() + "/tones").toStdString();
    // g_tones is global, so both slots are reset or they would carry edits from the previous test.
    g_tones[0] = CTone();
    g_tones[1] = CTone();
    OfflineDeviceOptions options;
    options.bClocked = false;
    m_pOutput = std::make_shared<COfflineOutput>(options);
}

void MainWindowTest::TearDown()
{
    // Closing first runs the window's own close handling, which stops the engine threads, before
    // the unique_ptr destroys it.
    if (m_pWindow && m_pWindow->isVisible())
        m_pWindow->close();
    m_pWindow.reset();
    // Runs before m_root is removed, so nothing afterwards keeps pointing at the deleted folder.
    SettingsEnvironment() = {};
}

CFrameDialog& MainWindowTest::Open(SoundDeviceFactory factory)
{
    // An empty factory is replaced by one on m_pOutput, so a test that swaps m_pOutput before Open
    // gets its own device.
    m_pWindow =
        std::make_unique<CFrameDialog>(factory ? std::move(factory) : MakeOfflineDeviceFactory(m_pOutput));
    m_pWindow->show();
    m_pWindow->activateWindow();
    // Records a failure without aborting when the window never becomes active; the focus and key
    // checks rely on it being active.
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_pWindow.get()));
    return *m_pWindow;
}

void MainWindowTest::StoreSplit(int nSplit) const
{
    // Writes through the program's own settings class, so the stored form matches what the window
    // reads at start.
    CVelmoraSettings().WriteProfileInt(kSettingSplit, nSplit);
}

int MainWindowTest::StoredSplit() const
{
    QSettings store(SettingsEnvironment().m_strStoreFile, QSettings::IniFormat);
    // Reads the file directly instead of through the program; -1 marks a missing key.
    return store.value("Settings/Split", -1).toInt();
}

QAbstractButton* MainWindowTest::Button(int nId) const
{
    return m_pWindow->m_controls.Button(nId);
}

QAbstractButton* MainWindowTest::PageButton(int nId) const
{
    return m_pWindow->m_page.Controls().Button(nId);
}

void MainWindowTest::Click(QAbstractButton* pButton) const
{
    ASSERT_NE(pButton, nullptr);
    QTest::mouseClick(pButton, Qt::LeftButton);
}

void MainWindowTest::ClickTab(int nTab) const
{
    QTabBar* pTabBar = m_pWindow->m_tab;
    // Clicks the centre of tab nTab's rectangle as a user would, so the tab bar's own change
    // handling runs.
    QTest::mouseClick(pTabBar, Qt::LeftButton, {}, pTabBar->tabRect(nTab).center());
}

QStringList MainWindowTest::TabTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_pWindow->m_tab->count(); ++i)
        texts << m_pWindow->m_tab->tabText(i);
    return texts;
}

ToneNames MainWindowTest::ShownNames() const
{
    const CDialogControls& controls = m_pWindow->m_page.Controls();
    const QComboBox* pLoad = controls.Combo(1061);
    // A Load list with no current entry reads as an empty name, whatever text the combo holds.
    return {pLoad->currentIndex() >= 0 ? pLoad->currentText() : QString(), controls.Edit(1063)->text()};
}

void MainWindowTest::ShowNames(const QString& strLoadName, const QString& strSaveName) const
{
    const CDialogControls& controls = m_pWindow->m_page.Controls();
    QComboBox* pLoad = controls.Combo(1061);
    // Clearing first leaves the given name as the only entry, at index 0.
    pLoad->clear();
    pLoad->addItem(strLoadName);
    pLoad->setCurrentIndex(0);
    controls.Edit(1063)->setText(strSaveName);
}

void MainWindowTest::EditShownTone(int nAlgorithm, int nMainWave) const
{
    // nAlgorithm must lie in 0..4 and nMainWave in 0..5 to index the tables.
    Click(PageButton(kAlgorithmButtons[nAlgorithm]));
    Click(PageButton(kMainWaveButtons[nMainWave]));
}

int MainWindowTest::ShownAlgorithm() const
{
    // The algorithm radios form one group, reached through its first button, which reports the
    // index of the selected button.
    return m_pWindow->m_page.Controls().RadioGroup(kAlgorithmButtons[0])->SelectedIndex();
}
