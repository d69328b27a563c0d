/*
 * Checks the settings dialog on its own, opened with Open against the fixture's temporary store.
 * It covers how stored values map to the radio pairs and back on OK, that every way of cancelling
 * saves nothing, Enter, the underrun count and its Reset, the folder picker, Help and the Delete
 * question. Checked reads a radio pair and records a failure when two of its buttons are checked.
 * StoredSettings runs one test body over several StoredCase rows.
 */
#include "SettingsFixture.h"

#include "DataFolder.h"
#include "RadioGroup.h"
#include "Underruns.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <limits>
#include <ostream>

namespace
{

// The box holding the tone folder's text.
QLineEdit* FolderBox(const CDigitalSettingDialog& dialog)
{
    return dialog.Controls().Edit(1079);
}

// The label showing the underrun count.
QString UnderrunText(const CDigitalSettingDialog& dialog)
{
    return dialog.Controls().Label(1083)->text();
}

// The index of the checked button among ids, -1 when none is.
int Checked(const CDigitalSettingDialog& dialog, std::initializer_list<int> ids)
{
    // nIndex is the position in ids; nChecked stays -1 until a checked button is met.
    int nIndex = 0;
    int nChecked = -1;
    for (const int nId : ids)
    {
        if (qobject_cast<QAbstractButton*>(dialog.Item(nId))->isChecked())
        {
            // With two checked, the failure is recorded and the later index is returned.
            EXPECT_EQ(nChecked, -1) << "two buttons checked in one group";
            nChecked = nIndex;
        }
        ++nIndex;
    }
    return nChecked;
}

// One row of the parameterised test: the keys stored before opening, the index each radio pair
// must show, and the values the store must hold after OK.
struct StoredCase
{
    const char* m_pszName;
    std::vector<std::pair<const char*, QVariant>> m_stored;
    int m_nPolyphonyShown;  // index in 1000, 1001
    int m_nSampleFreqShown; // index in 1072, 1073
    int m_nThreadsShown;    // index in 1074, 1075
    // What the store holds after OK without a change.
    QVariant m_polyphonyAfter;
    int m_nSampleFreqAfter;
    int m_nThreadsAfter;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const StoredCase& c, std::ostream* pOut)
{
    *pOut << c.m_pszName;
}

class StoredSettings : public SettingsTest, public testing::WithParamInterface<StoredCase>
{
};

// The dialog shows the stored values; values without a button show no selection, and OK writes back
// what the buttons say: -1 and 0 for the groups without one, and no "Polyphony" at all.
TEST_P(StoredSettings, AreShownAndWrittenBackOnOk)
{
    const StoredCase& c = GetParam();
    Store(c.m_stored);
    auto pDialog = Open();

    // The three radio pairs are 1000/1001, 1072/1073 and 1074/1075.
    EXPECT_EQ(Checked(*pDialog, {1000, 1001}), c.m_nPolyphonyShown);
    EXPECT_EQ(Checked(*pDialog, {1072, 1073}), c.m_nSampleFreqShown);
    EXPECT_EQ(Checked(*pDialog, {1074, 1075}), c.m_nThreadsShown);
    // The box starts with the folder in force, g_strDatFolder.
    EXPECT_EQ(FolderBox(*pDialog)->text(), QString::fromStdString(g_strDatFolder));

    Click(*pDialog, 1);

    EXPECT_EQ(pDialog->result(), QDialog::Accepted);
    EXPECT_FALSE(pDialog->isVisible());
    EXPECT_EQ(Stored("Polyphony"), c.m_polyphonyAfter);
    EXPECT_EQ(Stored("SampleFreq").toInt(), c.m_nSampleFreqAfter);
    EXPECT_EQ(Stored("Threads").toInt(), c.m_nThreadsAfter);
    EXPECT_EQ(Stored("DatFolder").toString(), QString::fromStdString(g_strDatFolder));
}

// NothingStored shows the first button of each pair, and OK writes Polyphony 4, SampleFreq 0 and
// Threads 1, so the first buttons stand for 4, 0 and 1, and Second's for 8, 1 and 2. Out-of-range
// values check no button; OK then keeps Polyphony as stored, writes SampleFreq -1 and writes
// Threads 0. The last argument names each instance after m_pszName.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSettings,
    testing::Values(
        StoredCase{"NothingStored", {}, 0, 0, 0, QVariant(4), 0, 1},
        StoredCase{
            "Second", {{"Polyphony", 8}, {"SampleFreq", 1}, {"Threads", 2}}, 1, 1, 1, QVariant(8), 1, 2},
        StoredCase{"OutsideTheButtons",
                   {{"Polyphony", 6}, {"SampleFreq", 2}, {"Threads", 3}},
                   -1,
                   -1,
                   -1,
                   QVariant(6),
                   -1,
                   0},
        StoredCase{"BelowTheButtons",
                   {{"Polyphony", 0}, {"SampleFreq", -1}, {"Threads", 0}},
                   -1,
                   -1,
                   -1,
                   QVariant(0),
                   -1,
                   0}),
    [](const testing::TestParamInfo<StoredCase>& param) { return std::string(param.param.m_pszName); });

// Split is stored but has no control; it must survive OK unchanged. The folder text becomes both
// the stored DatFolder and g_strDatFolder.
TEST_F(SettingsTest, OkWritesTheChosenButtonsAndPutsTheFolderInForce)
{
    Store({{"Polyphony", 6}, {"SampleFreq", 2}, {"Threads", 3}, {"Split", 1}});
    auto pDialog = Open();
    // The second buttons of the three pairs, written as 8, 1 and 2.
    Click(*pDialog, 1001);
    Click(*pDialog, 1073);
    Click(*pDialog, 1075);
    FolderBox(*pDialog)->setText(Root() + "/Tones");

    Click(*pDialog, 1);

    EXPECT_EQ(Stored("Polyphony").toInt(), 8);
    EXPECT_EQ(Stored("SampleFreq").toInt(), 1);
    EXPECT_EQ(Stored("Threads").toInt(), 2);
    EXPECT_EQ(Stored("DatFolder").toString(), Root() + "/Tones");
    EXPECT_EQ(Stored("Split").toInt(), 1);
    EXPECT_EQ(g_strDatFolder, (Root() + "/Tones").toStdString());
    // The folder text is taken as typed: nothing is created.
    EXPECT_FALSE(QFileInfo::exists(Root() + "/Tones"));
}

// Cancel, Escape and the close box save nothing.
TEST_F(SettingsTest, CancelSavesNothing)
{
    // Kept so the folder in force can be compared after all three closings.
    const std::string strFolder = g_strDatFolder;
    // Three ways to close: the Cancel button 2, the Escape key and close(), as the close box does.
    for (const auto& close :
         std::vector<std::function<void(CDigitalSettingDialog&)>>{
             [](CDigitalSettingDialog& dialog) { Click(dialog, 2); },
             [](CDigitalSettingDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
             [](CDigitalSettingDialog& dialog) { dialog.close(); }})
    {
        // Each pass uses a fresh dialog with the same unsaved changes.
        auto pDialog = Open();
        Click(*pDialog, 1001);
        Click(*pDialog, 1073);
        FolderBox(*pDialog)->setText(Root() + "/Tones");
        close(*pDialog);
        EXPECT_FALSE(pDialog->isVisible());
        EXPECT_EQ(pDialog->result(), QDialog::Rejected);
    }
    // After all three passes, the group Settings holds no key at all.
    EXPECT_TRUE(StoredKeys().isEmpty());
    EXPECT_EQ(g_strDatFolder, strFolder);
}

TEST_F(SettingsTest, EnterIsOk)
{
    auto pDialog = Open();
    Click(*pDialog, 1001);
    // Return with no button clicked first accepts the dialog and saves, as OK does.
    QTest::keyClick(pDialog.get(), Qt::Key_Return);
    EXPECT_EQ(pDialog->result(), QDialog::Accepted);
    EXPECT_EQ(Stored("Polyphony").toInt(), 8);
}

// The count is a snapshot; Reset clears the counter at once, and a cancel does not bring it back.
TEST_F(SettingsTest, ResetClearsTheUnderrunCountEvenWhenCancelled)
{
    // The count is read when the dialog is built; a later change, even after events are processed,
    // leaves the label at 17.
    g_nUnderruns = 17;
    auto pDialog = Open();
    EXPECT_EQ(UnderrunText(*pDialog), QString("17"));
    g_nUnderruns = 18;
    QCoreApplication::processEvents();
    EXPECT_EQ(UnderrunText(*pDialog), QString("17"));

    // Reset (1085) zeroes the global counter and the label at once.
    Click(*pDialog, 1085);
    EXPECT_EQ(g_nUnderruns.load(), 0);
    EXPECT_EQ(UnderrunText(*pDialog), QString("0"));

    Click(*pDialog, 2);
    EXPECT_EQ(g_nUnderruns.load(), 0);
    EXPECT_TRUE(StoredKeys().isEmpty());
}

// Refer... opens the picker at the text in the box and writes the choice there; nothing is saved
// until OK, and a cancelled picker leaves the box alone.
TEST_F(SettingsTest, ReferWritesThePickedFolderIntoTheBoxOnly)
{
    const std::string strFolder = g_strDatFolder;
    auto pDialog = Open();
    FolderBox(*pDialog)->setText(Root() + "/typed");
    // Two scripted picker results: a folder, then an empty QString, which the dialog takes as a
    // cancelled picker.
    m_prompts.m_folders = {Root() + "/picked", QString()};

    Click(*pDialog, 1078);
    EXPECT_EQ(FolderBox(*pDialog)->text(), Root() + "/picked");
    // The cancelled second picker leaves the box at the first choice.
    Click(*pDialog, 1078);
    EXPECT_EQ(FolderBox(*pDialog)->text(), Root() + "/picked");

    // Both pickers get the same title, and each starts at the box's text at the time of the click.
    EXPECT_EQ(m_prompts.m_pickerTitles, (std::vector<QString>(2, "フォルダを選択してください。")));
    EXPECT_EQ(m_prompts.m_pickerStarts, (std::vector<QString>{Root() + "/typed", Root() + "/picked"}));
    EXPECT_EQ(g_strDatFolder, strFolder);
    Click(*pDialog, 2);
    EXPECT_TRUE(StoredKeys().isEmpty());
    EXPECT_EQ(g_strDatFolder, strFolder);
}

// Help (1007) hands exactly one URL to the prompts: the stored HelpAddress extended by a path and
// a ver query. The dialog stays open afterwards.
TEST_F(SettingsTest, HelpOpensThePageUnderTheHelpAddressWithTheVersion)
{
    Store({{"HelpAddress", "https://help.example.org/synth"}});
    auto pDialog = Open();
    Click(*pDialog, 1007);
    ASSERT_EQ(m_prompts.m_urls.size(), 1u);
    const QUrl& url = m_prompts.m_urls.front();
    EXPECT_EQ(url.toString(), QString("https://help.example.org/synth/Velmora/help.html?ver=1.0.0.3"));
    EXPECT_EQ(url.path(), QString("/synth/Velmora/help.html"));
    EXPECT_EQ(url.query(), QString("ver=1.0.0.3"));
    EXPECT_TRUE(pDialog->isVisible());
}

// The question names the folder in force and the extension; No leaves everything as it was.
TEST_F(SettingsTest, DeleteAnsweredNoChangesNothing)
{
    auto pDialog = Open();
    m_prompts.m_answers = {false};
    Click(*pDialog, 1002);

    // The expected question embeds the folder in force, in the form g_strDatFolder has, and must
    // match exactly.
    const QString strQuestion =
        "Velmoraに関する以下のものを削除します。よろしいですか？\n"
        "・レジストリの設定\n"
        "・音色設定ファイル（" +
        QString::fromStdString(g_strDatFolder) +
        "の下の*.Velmoradat)\n\n"
        "「はい」を選ぶとVelmoraが終了しますのでそのあとでVelmora.exeファイルを削除して"
        "ください。";
    EXPECT_EQ(m_prompts.m_questions, std::vector<QString>{strQuestion});
    EXPECT_TRUE(pDialog->isVisible());
    // Answering No leaves m_app's delete flag at 0.
    EXPECT_EQ(m_app.m_bDeleteSettings, 0);
}

} // namespace

// The largest int must appear in full and fit the label's width in its own font.
TEST_F(SettingsTest, UnderrunLabelShowsTheLargestCountWhole)
{
    g_nUnderruns = std::numeric_limits<int>::max();
    const auto pDialog = Open();
    const QLabel* pLabel = pDialog->Controls().Label(1083);
    EXPECT_EQ(pLabel->text(), "2147483647");
    EXPECT_LE(pLabel->fontMetrics().horizontalAdvance(pLabel->text()), pLabel->width());
}
