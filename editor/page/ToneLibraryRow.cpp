// The tone library row of the editor page: the Load list (1061), the name box (1063) and "Save"
// (1062). Tones are saved to and loaded from the files of the data folder in force.

#include "VelmoraDialog.h"

#include "DataFolder.h"
#include "LiveTones.h"
#include "LoadList.h"
#include "NoCase.h"
#include "SerializeTone.h"
#include "ToneLibrary.h"
#include "UserPrompts.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int kLoadList = 1061;
constexpr int kSaveButton = 1062;

// The Load list's entry that is no file: choosing it resets the edited tone.
constexpr char kStrReset[] = "*RESET*";
constexpr char kStrNoSaveName[] = "ウィンドウ上部の入力欄でファイル名を指定してください。";
constexpr char kStrOverwrite[] = "上書きしますか？";

// The index of the entry to select again after a rebuild: the one spelled exactly as before, else
// the first that differs only in letter case; -1 when nothing was selected or the name is gone.
int RememberedIndex(const std::vector<std::string>& names, const std::optional<std::string>& remembered)
{
    if (!remembered)
        return -1;
    int nNoCase = -1;
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
    {
        const std::string& strName = names[static_cast<size_t>(i)];
        if (strName == *remembered)
            return i;
        if (nNoCase < 0 && EqualsNoCase(strName, *remembered))
            nNoCase = i;
    }
    return nNoCase;
}

// The file of strName (a list entry when bListed, else a typed name) in the data folder in force;
// nothing when there is no such file name (see ToneLibrary.h).
std::optional<std::filesystem::path> LibraryFilePath(const QString& strName, bool bListed)
{
    const std::string strUtf8 = strName.toStdString();
    return bListed ? ListedToneFilePath(DatFolderPath(), strUtf8)
                   : TypedToneFilePath(DatFolderPath(), strUtf8);
}

// Reads the file of list entry strName into tone, or writes tone to the file of the typed name
// strName (bStore). On failure shows the message of the tone files over pParent and returns false.
bool TransferToneFile(QWidget* pParent, bool bStore, const QString& strName, CTone& tone)
{
    const std::optional<std::filesystem::path> path = LibraryFilePath(strName, !bStore);
    ToneFileError error;
    if (!path)
        error.m_strMessage = kStrFileCannotOpen;
    else if (SerializeTone(bStore, *path, tone, &error))
        return true;
    ShowMessage(pParent, QString::fromStdString(error.m_strMessage));
    return false;
}
} // namespace

void CVelmoraDialog::ConnectLibraryRow()
{
    connect(m_controls.ItemAs<CLoadList>(kLoadList), &CLoadList::DropDown, this,
            &CVelmoraDialog::OnLoadDropDown);
    // Only the user's choices come as activations; entries selected by the page send nothing.
    connect(m_pLoadList, &QComboBox::activated, this, &CVelmoraDialog::OnLoadSelChange);
    connect(m_controls.Button(kSaveButton), &QAbstractButton::clicked, this, &CVelmoraDialog::OnSave);
}

void CVelmoraDialog::OnLoadDropDown()
{
    m_bFillingLoadList = 1;
    std::optional<std::string> remembered;
    if (m_pLoadList->currentIndex() >= 0)
        remembered = m_pLoadList->currentText().toStdString();

    std::vector<std::string> names = ListToneNames(DatFolderPath());
    names.emplace_back(kStrReset);
    SortToneNames(names);

    m_pLoadList->clear();
    for (const std::string& strName : names)
        m_pLoadList->addItem(QString::fromStdString(strName));
    // The first entry added to an empty list became the selected one; the remembered name decides.
    m_pLoadList->setCurrentIndex(RememberedIndex(names, remembered));
    m_bFillingLoadList = 0;
}

void CVelmoraDialog::OnLoadSelChange()
{
    if (m_bFillingLoadList != 0 || m_pLoadList->currentIndex() < 0)
        return;
    const QString strName = m_pLoadList->currentText();
    if (strName == QLatin1String(kStrReset))
    {
        {
            std::lock_guard<std::mutex> lock(g_toneLock);
            *m_pTone = CTone();
        }
        RefreshControls();
        RequestPreview();
        m_pLoadList->setCurrentIndex(-1);
        return;
    }

    // A failed read leaves the edited tone as it was and the entry selected.
    CTone tone;
    if (!TransferToneFile(this, false, strName, tone))
        return;
    {
        std::lock_guard<std::mutex> lock(g_toneLock);
        *m_pTone = tone;
    }
    RequestPreview();
    RefreshControls();
}

void CVelmoraDialog::OnSave()
{
    const QString strName = m_pSaveName->text();
    if (strName.isEmpty())
    {
        ShowMessage(this, QString::fromUtf8(kStrNoSaveName));
        return;
    }
    const std::optional<std::filesystem::path> path = LibraryFilePath(strName, false);
    if (path && PathExists(*path) && !AskYesNo(this, QString::fromUtf8(kStrOverwrite)))
        return;

    CTone tone;
    {
        std::lock_guard<std::mutex> lock(g_toneLock);
        tone = *m_pTone;
    }
    TransferToneFile(this, true, strName, tone);
}
