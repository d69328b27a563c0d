/*
 * Runs the whole program through RunProgram to check what the settings dialog's Delete button and
 * its folder picker do to the main window, the store and the tone files. Before each run, a test
 * scripts the answers or picked folders in m_prompts. Inside the dialog it plays the user by
 * clicking ids, and afterwards it checks the ProgramRun record and the files on disk. OpenLoadList
 * reads the main window's load list, which is only possible while the window is still open after
 * the dialog.
 */
#include "SettingsFixture.h"

#include "DataFolder.h"
#include "FrameDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace
{

using ProgramTest = SettingsTest;

// Opens the popup of combo 1061 and processes events before closing it, so that anything filling
// the list on popup has run, then returns every item text in order.
QStringList OpenLoadList(CFrameDialog& window)
{
    QComboBox* pList = window.m_page.Controls().Combo(1061);
    pList->showPopup();
    QCoreApplication::processEvents();
    pList->hidePopup();
    QStringList entries;
    for (int i = 0; i < pList->count(); ++i)
        entries << pList->itemText(i);
    return entries;
}

// Left-clicks the item nId of the dialog as a button.
void ClickIn(CDigitalSettingDialog& dialog, int nId)
{
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog.Item(nId)), Qt::LeftButton);
}

// Yes closes the settings dialog unsaved and the main window through its cancel; then the tone files
// of the folder in force when the question was asked, that folder (now empty) and the store go.
TEST_F(ProgramTest, DeleteAnsweredYesClosesBothWindowsAndRemovesWhatWasStored)
{
    Store({{"Polyphony", 4}});
    Touch(DataFolder() + "/a.Velmoradat");
    Touch(DataFolder() + "/B.VELMORADAT");
    Touch(Root() + "/other/c.Velmoradat");
    // One scripted answer, Yes, for the single question Delete asks.
    m_prompts.m_answers = {true};

    const ProgramRun run = RunProgram(
        [&](CDigitalSettingDialog& dialog)
        {
            // Choosing 1001 and retyping the folder box before Delete shows that unsaved choices
            // do not steer the deletion: the folder in force goes, and c.Velmoradat under the
            // typed folder survives.
            ClickIn(dialog, 1001);
            dialog.Controls().Edit(1079)->setText(Root() + "/other");
            ClickIn(dialog, 1002);
        });

    EXPECT_TRUE(run.m_bDialogRan);
    EXPECT_EQ(run.m_nDialogResult, QDialog::Rejected);
    EXPECT_FALSE(run.m_bWindowOpenAfterDialog);
    // The application's int flag must be exactly 1.
    EXPECT_EQ(run.m_bDeleteSettings, 1);
    EXPECT_EQ(m_prompts.m_questions.size(), 1u);
    // The folder itself is gone, so B.VELMORADAT with its upper-case name went as well as
    // a.Velmoradat.
    EXPECT_FALSE(QFileInfo::exists(DataFolder()));
    EXPECT_TRUE(QFileInfo::exists(Root() + "/other/c.Velmoradat"));
    EXPECT_FALSE(QFileInfo::exists(StoreFile()));
}

TEST_F(ProgramTest, DeleteAnsweredNoKeepsTheProgramRunning)
{
    Store({{"Polyphony", 4}});
    Touch(DataFolder() + "/a.Velmoradat");
    m_prompts.m_answers = {false};
    bool bStillOpen = false;

    const ProgramRun run = RunProgram(
        [&](CDigitalSettingDialog& dialog)
        {
            // Delete is answered No; the dialog must still be visible right after, and Cancel (2)
            // then closes it.
            ClickIn(dialog, 1002);
            bStillOpen = dialog.isVisible();
            ClickIn(dialog, 2);
        });

    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(run.m_nDialogResult, QDialog::Rejected);
    EXPECT_TRUE(run.m_bWindowOpenAfterDialog);
    EXPECT_EQ(run.m_bDeleteSettings, 0);
    EXPECT_TRUE(QFileInfo::exists(DataFolder() + "/a.Velmoradat"));
    EXPECT_EQ(Stored("Polyphony").toInt(), 4);
}

// A folder picked with Refer... and then OK is the tone library's folder at once; picked and then
// cancelled, it is not.
TEST_F(ProgramTest, APickedFolderServesTheLibraryAfterOkOnly)
{
    Touch(DataFolder() + "/a.Velmoradat");
    Touch(Root() + "/picked/lead.Velmoradat");
    // Two runs with the same picked folder, the first closed by Cancel (2) and the second by OK
    // (1); the first must leave the store untouched, so the second starts from the same state.
    for (const int nClose : {2, 1})
    {
        // The picker returns native separators, and the store is expected to keep that form.
        m_prompts.m_folders = {QDir::toNativeSeparators(Root() + "/picked")};
        QStringList entries;
        RunProgram(
            [&](CDigitalSettingDialog& dialog)
            {
                ClickIn(dialog, 1078);
                ClickIn(dialog, nClose);
            },
            [&](CFrameDialog& window) { entries = OpenLoadList(window); });
        if (nClose == 2)
        {
            // The list holds "*RESET*" and then the tone file names without extension, here only
            // the old folder's a.
            EXPECT_EQ(entries, (QStringList{"*RESET*", "a"}));
            // Invalid means that no DatFolder key was written.
            EXPECT_FALSE(Stored("DatFolder").isValid());
        }
        else
        {
            EXPECT_EQ(entries, (QStringList{"*RESET*", "lead"}));
            EXPECT_EQ(Stored("DatFolder").toString(), QDir::toNativeSeparators(Root() + "/picked"));
        }
    }
}

} // namespace
